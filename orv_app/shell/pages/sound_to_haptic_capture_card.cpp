/*
 * Builds the capture card afresh from the sound-to-haptic state as a tree of plain widgets.
 * Nothing here updates a card in place, so a change of state shows only once the card is built
 * again. State flows one way into labels and buttons. Clicks go back through handlers that are
 * looked up by key while the card is built, and a control without a handler is still drawn but
 * does nothing. Widgets are created without a parent and get their owner when their layout joins
 * the card.
 */
#include "shell/pages/sound_to_haptic_capture_card.h"

#include "common/qt_text.h"
#include "shell/pages/dualsense_name_button.h"
#include "shell/pages/dualsense_name_label.h"
#include "shell/pages/panel_frame.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/theme.h"
#include "state/app_state.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <string>

namespace orv {

namespace {

// Given to both list frames, so the row keeps its height even when neither list has entries.
constexpr int CAPTURE_LIST_MINIMUM_HEIGHT = 202;
constexpr int LIST_SPACING = 8;
// Shares the row's width 7 to 3 with the registered list: of 600 free pixels about 420 go to the
// candidates and 180 to the saved device, as far as the minimum widths allow.
constexpr int CANDIDATE_STRETCH = 7;
constexpr int CAPTURE_REGISTERED_STRETCH = 3;
constexpr int BUTTON_SPACING = 6;

// The object name is what style sheet rules select on, so changing it changes how the label looks.
QLabel* named_label(const QString& text, const char* object_name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    return label;
}

void add_capture_heading(QVBoxLayout* layout, const InterfaceLanguages& languages)
{
    const QString tooltip = nav_tooltip(QStringLiteral("sound_to_haptic"), languages.tooltip);
    QLabel* title = named_label(ui_text(QStringLiteral("Sound To Haptic"), languages.main), "PanelTitle");
    title->setToolTip(tooltip);
    auto* subtitle = new QLabel(ui_text(
        QStringLiteral("Convert a selected Windows playback stream into DualSense channels 3/4 haptics."),
        languages.main));
    // The colour is written into the label's own style as a fixed hex value, so a later palette
    // change reaches it only when the card is rebuilt.
    subtitle->setStyleSheet(
        QStringLiteral("color: %1; font-size: 9px; font-weight: 800;").arg(palette_hex(QStringLiteral("muted"))));
    // The Spanish subtitle is wider than the card of a narrow window.
    subtitle->setWordWrap(true);
    subtitle->setToolTip(tooltip);
    layout->addWidget(title);
    layout->addWidget(subtitle);
}

// A `DeviceList` frame opening with its section label; the caller adds the
// entries and closes it with a stretch.
QFrame* device_list(const QString& section)
{
    auto* frame = new QFrame();
    frame->setObjectName(QStringLiteral("DeviceList"));
    frame->setMinimumHeight(CAPTURE_LIST_MINIMUM_HEIGHT);
    // Installed on the frame here, which is why candidate_list and registered_list may cast
    // frame->layout() back to QVBoxLayout. Another layout type would make those static casts
    // invalid.
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(named_label(section, "DeviceSectionLabel"));
    return frame;
}

QLabel* empty_text(const QString& text)
{
    QLabel* label = named_label(text, "DeviceEmpty");
    label->setWordWrap(true);
    return label;
}

// Returns an empty function when the key is missing or holds no callable, so the caller can test
// it before connecting. Calling an empty std::function would throw.
std::function<void(const QString&)> name_action(const PageCallbacks& callbacks, const QString& key)
{
    const auto found = callbacks.find(key);
    if (found == callbacks.end() || !found->second) {
        return {};
    }
    // Copies the callback out of the map, so a click does not depend on the PageCallbacks object
    // still being alive.
    return [callback = found->second](const QString& name) { callback(name); };
}

QPushButton* candidate_button(const QString& name, bool highlighted, const std::function<void(const QString&)>& select,
                              const QString& tooltip)
{
    auto* button = new DeviceNameButton(name, tooltip);
    // The highlight is only a different object name, fixed at build time. Moving it to another
    // candidate therefore takes a rebuild.
    button->setObjectName(highlighted ? QStringLiteral("DeviceCandidateSelected") : QStringLiteral("DeviceCandidate"));
    if (select) {
        // The click re-renders the page; the button is only deleted later.
        QObject::connect(button, &QPushButton::clicked, button, [select, name] { select(name); });
    }
    return button;
}

QFrame* candidate_list(const PageCallbacks& callbacks, const SoundToHapticState& sound,
                       const InterfaceLanguages& languages)
{
    QFrame* frame = device_list(ui_text(QStringLiteral("Current playback candidates"), languages.main));
    auto* layout = static_cast<QVBoxLayout*>(frame->layout());
    if (sound.capture_candidates.empty()) {
        // An empty list has two meanings, told apart by refresh_attempted: a scan ran and found
        // nothing, or no scan has been tried yet.
        const QString empty = sound.refresh_attempted ? QStringLiteral("No playback candidates found.")
                                                      : QStringLiteral("No playback candidates have been refreshed yet.");
        layout->addWidget(empty_text(ui_text(empty, languages.main)));
    }
    const std::function<void(const QString&)> select = name_action(callbacks, QStringLiteral("select_capture"));
    const QString tooltip = action_tooltip(QStringLiteral("sound_haptic_capture_device"), languages.tooltip);
    for (const std::string& name : sound.capture_candidates) {
        // The match is by name alone. If two candidates had the same name, both would be drawn as
        // highlighted and both would send that name.
        layout->addWidget(
            candidate_button(qt_text(name), name == sound.highlighted_capture_device, select, tooltip));
    }
    // Takes up the spare height below the entries so that they stay together at the top.
    layout->addStretch(1);
    return frame;
}

// Shows capture_device, the saved source, which is separate from the highlighted_capture_device
// marked among the candidates. The two can differ.
QFrame* registered_list(const SoundToHapticState& sound, const InterfaceLanguages& languages)
{
    QFrame* frame = device_list(ui_text(QStringLiteral("Registered capture"), languages.main));
    auto* layout = static_cast<QVBoxLayout*>(frame->layout());
    if (sound.capture_device.empty()) {
        layout->addWidget(empty_text(ui_text(QStringLiteral("No saved capture device"), languages.main)));
    } else {
        auto* saved = new DeviceNameLabel(qt_text(sound.capture_device), {});
        saved->setObjectName(QStringLiteral("DeviceSavedBox"));
        layout->addWidget(saved);
    }
    layout->addStretch(1);
    return frame;
}

QLabel* status_line(const SoundToHapticState& sound, const InterfaceLanguages& languages)
{
    // Only the fallback text goes through the translation. A result from the bridge is shown in
    // whatever wording it arrived in.
    const QString text = sound.last_result.empty() ? ui_text(QStringLiteral("Sound to Haptic is off."), languages.main)
                                                   : qt_text(sound.last_result);
    QLabel* status = named_label(text, "TelemetryHint");
    // The bridge's messages are shown as written, never read as markup.
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true);
    // The bridge's own messages can hold a long device name without spaces;
    // the page keeps its width and the line is cut instead.
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return status;
}

QPushButton* action_button(const QString& text, const QString& tooltip, std::function<void()> action)
{
    auto* button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    if (action) {
        // The button is also the context object of the connection, so the handler is dropped
        // together with the button. The action is taken by value and moved, as it is not needed
        // again.
        QObject::connect(button, &QPushButton::clicked, button, std::move(action));
    }
    return button;
}

QHBoxLayout* capture_buttons(const PageCallbacks& callbacks, const InterfaceLanguages& languages)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(BUTTON_SPACING);
    // A stretch ahead of the buttons pushes both to the right edge.
    row->addStretch(1);
    row->addWidget(action_button(ui_text(QStringLiteral("Refresh Capture"), languages.main),
                                 action_tooltip(QStringLiteral("sound_haptic_refresh"), languages.tooltip),
                                 page_action(callbacks, QStringLiteral("refresh"))));
    QPushButton* save = action_button(ui_text(QStringLiteral("Save Capture"), languages.main),
                                      action_tooltip(QStringLiteral("sound_haptic_save_capture"), languages.tooltip),
                                      page_action(callbacks, QStringLiteral("save_capture")));
    save->setObjectName(QStringLiteral("PrimaryButton"));
    row->addWidget(save);
    return row;
}

}  // namespace

QWidget* build_sound_to_haptic_capture_card(const PageCallbacks& callbacks, const AppState& state,
                                            const InterfaceLanguages& languages)
{
    const SoundToHapticState& sound = state.sound_to_haptic;
    auto* card = new QFrame();
    card->setObjectName(QStringLiteral("Panel"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(9);
    add_capture_heading(layout, languages);

    auto* lists = new QHBoxLayout();
    lists->setSpacing(LIST_SPACING);
    // Both lists are built in the same pass from the same state, so they cannot show different
    // moments of it.
    lists->addWidget(candidate_list(callbacks, sound, languages), CANDIDATE_STRETCH);
    lists->addWidget(registered_list(sound, languages), CAPTURE_REGISTERED_STRETCH);
    // The stretch gives any extra height of the card to the lists, while the heading, status line
    // and buttons keep theirs.
    layout->addLayout(lists, 1);

    layout->addWidget(status_line(sound, languages));
    layout->addLayout(capture_buttons(callbacks, languages));
    return card;
}

}  // namespace orv
