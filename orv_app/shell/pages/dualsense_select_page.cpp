/*
 * Builds the page where the player picks, tests and saves the DualSense audio device. The page is
 * one panel filled from top to bottom: heading, device lists, notice, status text, action buttons
 * and, if asked for, a developer row. Data flows one way: texts and names are read from the state
 * while building, and clicks leave through the functions in DualSensePageOperations. Nothing here
 * changes the state or watches it, so the page must be built again to show a change.
 */
#include "shell/pages/dualsense_select_page.h"

#include "common/qt_text.h"
#include "shell/interface_languages.h"
#include "shell/pages/dualsense_device_lists.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/theme.h"
#include "state/app_state.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr int PAGE_SPACING = 10;
constexpr int PANEL_STRETCH = 14;
constexpr int SELECT_PAGE_PANEL_MARGIN_X = 14;
constexpr int SELECT_PAGE_PANEL_MARGIN_Y = 12;
constexpr int SELECT_PAGE_PANEL_SPACING = 9;
constexpr int ACTION_ROW_SPACING = 6;

QLabel* page_label(const QString& text, const char* object_name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    // Device names and runtime messages reach these labels: plain text, so a
    // name holding "<" is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A long unbroken name must not widen the whole window.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// A null object_name leaves the button unnamed, as for Refresh, so style rules tied to an object
// name do not apply to it.
QPushButton* action_button(const QString& text, const char* object_name, const QString& tooltip,
                           const std::function<void()>& on_click)
{
    auto* button = new QPushButton(text);
    if (object_name != nullptr) {
        button->setObjectName(QString::fromLatin1(object_name));
    }
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    // An operation that was not supplied leaves a button that can be pressed but does nothing;
    // connecting an empty std::function would throw at the first click.
    if (on_click) {
        // The connection stores its own copy of the function, so the operations struct need not
        // outlive the build.
        QObject::connect(button, &QPushButton::clicked, button, on_click);
    }
    return button;
}

// Title and subtitle share the tooltip looked up under the page's navigation id, so the help text
// is kept in one place.
void add_heading(QVBoxLayout* panel, const InterfaceLanguages& languages)
{
    const QString tooltip = nav_tooltip(QStringLiteral("select_dualsense"), languages.tooltip);
    QLabel* title = page_label(ui_text(QStringLiteral("Select DualSense Audio Device"), languages.main), "PanelTitle");
    title->setToolTip(tooltip);
    QLabel* subtitle = page_label(
        ui_text(QStringLiteral("Choose the DualSense audio device used for haptic output. USB is recommended. "
                               "Select a device, test haptics, then save it."),
                languages.main),
        "DualSenseSubtitle");
    // The colour is read from the palette once, at build time; a different palette shows after the
    // page is built again.
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 9px; font-weight: 800;")
                                .arg(palette_hex(QStringLiteral("muted"))));
    subtitle->setToolTip(tooltip);
    panel->addWidget(title);
    panel->addWidget(subtitle);
}

// Gives two lines. With "Pad A" saved and a last result of "OK", the English text is "Saved
// device: Pad A" above "Last test: OK". A name of spaces counts as no saved device, in step with
// the registered box in the lists. The test result is inserted as stored, without a translation
// lookup here.
QString status_text(const AppState& state, const QString& language)
{
    const DualSenseDeviceState& device = state.dualsense_device;
    const QString registered = qt_text(device.selected_device).trimmed();
    return ui_text(QStringLiteral("Saved device"), language) + QStringLiteral(": ") +
           (registered.isEmpty() ? ui_text(QStringLiteral("No saved device"), language) : registered) +
           QStringLiteral("\n") + ui_text(QStringLiteral("Last test"), language) + QStringLiteral(": ") +
           qt_text(device.last_test_result);
}

// The returned layout has no parent, so the caller must add it to the panel's layout, which also
// makes the panel the owner of the buttons.
QHBoxLayout* action_row(const DualSensePageOperations& operations, const InterfaceLanguages& languages)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(ACTION_ROW_SPACING);
    row->addWidget(action_button(ui_text(QStringLiteral("Test Haptic"), languages.main), "PrimaryButton",
                                 action_tooltip(QStringLiteral("test_haptic"), languages.tooltip),
                                 operations.test_haptic));
    // The stretch keeps the test at the left edge and pushes Refresh and Save Device to the right.
    row->addStretch(1);
    row->addWidget(action_button(ui_text(QStringLiteral("Refresh"), languages.main), nullptr,
                                 action_tooltip(QStringLiteral("refresh_devices"), languages.tooltip),
                                 operations.refresh));
    row->addWidget(action_button(ui_text(QStringLiteral("Save Device"), languages.main), "PrimaryButton",
                                 action_tooltip(QStringLiteral("save_device"), languages.tooltip),
                                 operations.save_device));
    return row;
}

// Adds to a layout that select_panel has already filled, so the notice and its buttons end up
// below the normal actions. Whether the row appears is decided by the caller; there is no check
// here.
void add_developer_row(QVBoxLayout* panel, const DualSensePageOperations& operations,
                       const InterfaceLanguages& languages)
{
    panel->addWidget(page_label(
        ui_text(QStringLiteral("Developer real-output test mode is enabled for this process."), languages.main),
        "DeveloperNotice"));
    auto* row = new QHBoxLayout();
    row->setSpacing(ACTION_ROW_SPACING);
    row->addWidget(action_button(ui_text(QStringLiteral("Real Output Test"), languages.main), "DangerButton",
                                 action_tooltip(QStringLiteral("real_output_test"), languages.tooltip),
                                 operations.real_output_test));
    row->addWidget(action_button(ui_text(QStringLiteral("Stop Test"), languages.main), "SecondaryButton",
                                 action_tooltip(QStringLiteral("real_output_stop"), languages.tooltip),
                                 operations.real_output_test_stop));
    // A trailing stretch keeps both buttons together on the left at their own width.
    row->addStretch(1);
    panel->addLayout(row);
}

QFrame* select_panel(const DualSensePageOperations& operations, const AppState& state, bool developer_row)
{
    // Resolved once and handed down, so the whole panel uses the same pair: main for visible text
    // and tooltip for the hover help.
    const InterfaceLanguages languages = interface_languages(state);
    auto* panel = new QFrame();
    panel->setObjectName(QStringLiteral("Panel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(SELECT_PAGE_PANEL_MARGIN_X, SELECT_PAGE_PANEL_MARGIN_Y, SELECT_PAGE_PANEL_MARGIN_X,
                               SELECT_PAGE_PANEL_MARGIN_Y);
    layout->setSpacing(SELECT_PAGE_PANEL_SPACING);
    add_heading(layout, languages);
    // The only stretched item in the panel: extra height goes to the lists, while labels and
    // button rows keep the height they need.
    layout->addWidget(build_dualsense_device_lists(operations, state, languages), 1);
    layout->addWidget(page_label(ui_text(QStringLiteral("Current candidates are refreshed from Windows. Registered "
                                                        "device is the saved output target."),
                                         languages.main),
                                 "DeviceNotice"));
    layout->addWidget(page_label(status_text(state, languages.main), "TelemetryHint"));
    layout->addLayout(action_row(operations, languages));
    // Without the flag the row is not created at all, rather than hidden, so the real-output
    // buttons do not exist on a normal page.
    if (developer_row) {
        add_developer_row(layout, operations, languages);
    }
    return panel;
}

}  // namespace

QWidget* build_dualsense_select_page(const DualSensePageOperations& operations, const AppState& state,
                                     bool developer_row)
{
    // Created without a parent, so the page belongs to the caller until it is placed in a layout
    // or given a parent.
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("PageBody"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(PAGE_SPACING);
    // With 14 parts for the panel and 1 for the empty stretch after it, a page 1500 pixels wide
    // gives the panel about 1400 and leaves about 100 free on the right.
    layout->addWidget(select_panel(operations, state, developer_row), PANEL_STRETCH);
    layout->addStretch(1);
    return page;
}

}  // namespace orv
