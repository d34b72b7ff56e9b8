/*
 * Turns the device names held in the application state into two framed, scrolling lists of
 * clickable entries. Both sides describe their list in a NameListSpec and hand it to name_list,
 * which makes the buttons, marks the highlighted name and falls back to an empty text. A click in
 * either list goes to the same select_candidate operation with the name as shown. The widgets are
 * a picture of the state at build time and do not follow it, so a changed selection shows once the
 * lists are built again.
 */
#include "shell/pages/dualsense_device_lists.h"

#include "common/qt_text.h"
#include "shell/pages/dualsense_name_button.h"
#include "shell/pages/dualsense_name_label.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/compact_scroll_area.h"
#include "state/app_state.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace orv {

namespace {

constexpr int LISTS_SPACING = 8;
constexpr int DEVICE_LIST_MINIMUM_HEIGHT = 196;
constexpr int CANDIDATES_STRETCH = 7;
constexpr int DEVICE_REGISTERED_STRETCH = 3;
constexpr int LIST_INNER_MARGIN = 6;
constexpr int ENTRY_SPACING = 2;

// What a list shows and where a click on an entry goes.
struct NameListSpec {
    // Borrowed, and must not be null: name_list reads through it without a check. It is needed
    // only during the build, since the buttons hold their own copies of the names.
    const std::vector<std::string>* names = nullptr;
    // Compared with the whole name as shown. Both lists get the same value, so a name present in
    // both is marked in both.
    QString highlighted;
    QString idle_object_name;
    QString tooltip;
    QString empty_text;
    // Must differ between the lists, since it is what tells their scroll areas apart.
    QString scroll_key;
};

// The label has no parent yet; the layout it is added to passes it to its own widget, which then
// owns it.
QLabel* plain_label(const QString& text, const char* object_name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The layout belongs to the frame, and callers fetch it back with layout(). registered_list relies
// on it being a QVBoxLayout.
QFrame* device_list_frame()
{
    auto* frame = new QFrame();
    frame->setObjectName(QStringLiteral("DeviceList"));
    frame->setMinimumHeight(DEVICE_LIST_MINIMUM_HEIGHT);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return frame;
}

// Spaces alone count as blank, so such a name gives neither an empty button nor an empty
// registered box.
bool is_blank(const std::string& name)
{
    return qt_text(name).trimmed().isEmpty();
}

// The entries, or the list's empty text when no name is left, in a scroll
// area that keeps its position when the page is rebuilt after a click.
CompactScrollArea* name_list(const NameListSpec& spec, const std::function<void(const QString&)>& on_select)
{
    auto* scroll = new CompactScrollArea();
    scroll->setObjectName(QStringLiteral("DeviceListScroll"));
    scroll->setProperty("scroll_key", spec.scroll_key);
    scroll->viewport()->setObjectName(QStringLiteral("DeviceListViewport"));
    auto* canvas = new QWidget();
    canvas->setObjectName(QStringLiteral("DeviceListCanvas"));
    auto* layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(LIST_INNER_MARGIN, 0, LIST_INNER_MARGIN, LIST_INNER_MARGIN);
    layout->setSpacing(ENTRY_SPACING);
    for (const std::string& name : *spec.names) {
        if (is_blank(name)) {
            continue;
        }
        const QString shown = qt_text(name);
        auto* button = new DeviceNameButton(shown, spec.tooltip);
        button->setObjectName(shown == spec.highlighted ? QStringLiteral("DeviceCandidateSelected")
                                                        : spec.idle_object_name);
        // Without an operation the button stays unconnected; calling an empty std::function on a
        // click would throw.
        if (on_select) {
            // The operation and the name are captured by value, because the references they come
            // from need not outlive the build. With the button as context, the connection ends
            // when the button is destroyed.
            QObject::connect(button, &QPushButton::clicked, button, [on_select, shown] { on_select(shown); });
        }
        layout->addWidget(button);
    }
    // Counting the layout's items rather than the names also covers a list of blank names only.
    // The test must come before addStretch, as the stretch is an item too and would make the count
    // 1.
    if (layout->count() == 0) {
        layout->addWidget(plain_label(spec.empty_text, "DeviceEmpty"));
    }
    // The stretch takes the spare height below, so a short list stays at the top instead of
    // spreading out.
    layout->addStretch(1);
    scroll->setWidget(canvas);
    return scroll;
}

QWidget* candidates_list(const DualSensePageOperations& operations, const AppState& state,
                         const InterfaceLanguages& languages)
{
    const DualSenseDeviceState& device = state.dualsense_device;
    // Before the first scan an empty list only means nobody has looked yet.
    const QString empty_text = device.refresh_attempted
                                   ? QStringLiteral("No current DualSense candidate found.")
                                   : QStringLiteral("No current DualSense candidate has been confirmed yet.");
    QFrame* frame = device_list_frame();
    frame->layout()->addWidget(
        plain_label(ui_text(QStringLiteral("Current candidates"), languages.main), "DeviceSectionLabel"));
    frame->layout()->addWidget(name_list({&device.candidates, qt_text(device.highlighted_device),
                                          QStringLiteral("DeviceCandidate"),
                                          action_tooltip(QStringLiteral("device_current_candidate"), languages.tooltip),
                                          ui_text(empty_text, languages.main), QStringLiteral("dualsense_candidates")},
                                         operations.select_candidate));
    return frame;
}

// The same blank test as in the lists decides between the name and the "No saved device" text.
// Trimming affects only what is displayed, not the stored name.
QWidget* registered_device_box(const AppState& state, const InterfaceLanguages& languages)
{
    const std::string& registered = state.dualsense_device.selected_device;
    if (is_blank(registered)) {
        return plain_label(ui_text(QStringLiteral("No saved device"), languages.main), "DeviceEmpty");
    }
    auto* box = new DeviceNameLabel(qt_text(registered).trimmed(),
                                    action_tooltip(QStringLiteral("saved_device"), languages.tooltip));
    box->setObjectName(QStringLiteral("DeviceSavedBox"));
    return box;
}

QWidget* registered_list(const DualSensePageOperations& operations, const AppState& state,
                         const InterfaceLanguages& languages)
{
    const DualSenseDeviceState& device = state.dualsense_device;
    QFrame* frame = device_list_frame();
    // The cast holds because device_list_frame installs a QVBoxLayout. The box type is needed for
    // addLayout and the stretch argument, which QLayout does not offer.
    auto* layout = static_cast<QVBoxLayout*>(frame->layout());
    layout->addWidget(
        plain_label(ui_text(QStringLiteral("Registered device"), languages.main), "DeviceSectionLabel"));
    // This row exists for its side margins: they line the registered device up with the entries of
    // the history list below.
    auto* box_row = new QHBoxLayout();
    box_row->setContentsMargins(LIST_INNER_MARGIN, 0, LIST_INNER_MARGIN, 0);
    box_row->addWidget(registered_device_box(state, languages));
    layout->addLayout(box_row);
    layout->addWidget(plain_label(ui_text(QStringLiteral("Saved history"), languages.main), "DeviceSectionLabel"));
    // The stretch of 1 is the only one in this frame, so spare height goes to the history while
    // the headings and the registered device keep theirs.
    layout->addWidget(name_list({&device.registered_candidates, qt_text(device.highlighted_device),
                                 QStringLiteral("DeviceCandidateRegistered"),
                                 action_tooltip(QStringLiteral("device_registered_candidate"), languages.tooltip),
                                 ui_text(QStringLiteral("No registered device history yet."), languages.main),
                                 QStringLiteral("dualsense_history")},
                                operations.select_candidate),
                      1);
    return frame;
}

}  // namespace

QWidget* build_dualsense_device_lists(const DualSensePageOperations& operations, const AppState& state,
                                      const InterfaceLanguages& languages)
{
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(LISTS_SPACING);
    // The stretches share the width left after the spacing: in a row of 1000 pixels, 992 remain,
    // about 694 for the candidates and 298 for the registered side, as far as minimum widths
    // allow.
    layout->addWidget(candidates_list(operations, state, languages), CANDIDATES_STRETCH);
    layout->addWidget(registered_list(operations, state, languages), DEVICE_REGISTERED_STRETCH);
    return row;
}

}  // namespace orv
