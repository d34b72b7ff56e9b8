/*
 * Assembles the main window and brings the application up. The constructor loads presets and
 * settings into the shared `state`, builds the engine bridge, the sound-to-haptic runtime and the
 * HUD windows, then picks the first page, builds the shell and starts the receivers and timers;
 * later stages read what earlier ones left, so the order matters. From then on datagrams and timer
 * ticks are handled on the window's thread, and the strip, sidebar and footer are refreshed in
 * place through stored widget references. Page content works differently: a render discards the
 * old page's widgets and builds new ones for `current_page`, carrying the scroll positions across.
 */
#include "shell/main_window.h"

#include "common/platform_paths.h"
#include "persistence/preset_loader.h"
#include "runtime/developer_guard.h"
#include "shell/nav_button.h"
#include "shell/page_ids.h"
#include "shell/pages/haptic_panels.h"
#include "shell/pages/trigger_panels.h"
#include "shell/pages/dualsense_select_page.h"
#include "shell/pages/hud_dashboard_page.h"
#include "shell/pages/options_page.h"
#include "shell/pages/telemetry_page.h"
#include "shell/pages/sound_to_haptic_page.h"
#include "shell/settings_dialogs.h"
#include "shell/theme.h"
#include "shell/title_bar.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLayoutItem>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace orv {

namespace {

constexpr int CONTENT_BODY_MARGIN = 8;
constexpr int CONTENT_BODY_SPACING = 6;
constexpr int TWO_PANEL_SPACING = 8;

// Whitespace counts as blank: a device name of three spaces trims to nothing and is treated like
// an empty one.
bool is_blank_text(const std::string& text)
{
    return QString::fromStdString(text).trimmed().isEmpty();
}

// Stands in for a page whose widgets are built elsewhere: an empty body that
// still carries its page id.
QWidget* placeholder_panel(const QString& page_id)
{
    auto* panel = new QWidget();
    panel->setObjectName(QStringLiteral("PageBody"));
    panel->setProperty("page_id", page_id);
    return panel;
}

// The effect pages: the effect list and the selected effect's advanced
// panel side by side, in equal widths.
void add_two_panels(QVBoxLayout& layout, QWidget* effects, QWidget* advanced)
{
    auto* panels = new QHBoxLayout();
    panels->setSpacing(TWO_PANEL_SPACING);
    panels->addWidget(effects, 1);
    panels->addWidget(advanced, 1);
    layout.addLayout(panels, 1);
}

// Removes every item, recursing into nested layouts; widgets leave the window
// at once (so later scans of the window skip them) and are deleted later.
void clear_layout(QLayout& layout)
{
    // Index 0 is taken each time because the remaining items move up; takeAt answers nullptr once
    // the layout is empty, which ends the loop.
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A widget without a parent is a top-level window, so it is hidden before it is
            // detached.
            widget->hide();
            widget->setParent(nullptr);
            // Deletion waits for the event loop, so a widget whose own signal led to this render
            // still exists when its handler returns.
            widget->deleteLater();
        } else if (QLayout* nested = item->layout()) {
            // Deleting a layout does not delete the widgets it arranges, so the nested one has to
            // be emptied before its item goes.
            clear_layout(*nested);
        }
        // takeAt hands the item over to the caller. For a nested layout the item is the layout
        // itself, so this frees it too.
        delete item;
    }
}

// Releases the footer's held notice at the first mouse press or key press
// in the main window. A message box over the window (the notice's own
// warning among them) is a window of its own and does not count; neither do
// the HUD windows.
class FooterNoticeReleaseOnInput final : public QObject {
public:
    // The filter sits on the application because presses go to the child widget under the cursor
    // or with the focus, and a filter on the window alone would miss those. The window is its
    // QObject parent and so owns it.
    FooterNoticeReleaseOnInput(QWidget& window, FooterStatus& footer) : QObject(&window), window_(window), footer_(footer)
    {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // deleteLater leaves the filter installed until the event loop gets to it, and one
        // unhandled press can be offered to several parent widgets in turn. The flag keeps the
        // release to a single call.
        if (!released_ && is_user_input(event->type()) && belongs_to_window(watched)) {
            released_ = true;
            footer_.release_notice();
            deleteLater();
        }
        // The base class answers false, so the press that releases the notice still reaches its
        // target and does its normal work.
        return QObject::eventFilter(watched, event);
    }

private:
    // Qt delivers the second press of a double-click as MouseButtonDblClick instead of
    // MouseButtonPress, so both types are listed.
    static bool is_user_input(QEvent::Type type)
    {
        return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress;
    }

    bool belongs_to_window(QObject* watched) const
    {
        // Qt also sends input to the native QWindow behind the widgets. That is not a QWidget, so
        // the cast gives nullptr and the event does not count.
        const auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && widget->window() == &window_;
    }

    QWidget& window_;
    FooterStatus& footer_;
    bool released_ = false;
};

}  // namespace

// `options` is moved into `options_`, so the initializer of `package_dir_` reads the member, not
// the parameter. This relies on `options_` being declared before `package_dir_` in the class,
// since members are initialized in declaration order.
MainWindow::MainWindow(const MonotonicClock& clock, const WallClock& wall_clock, MainWindowOptions options,
                       std::int64_t startup_main_ui_scale, QWidget* parent)
    : QMainWindow(parent),
      clock_(clock),
      wall_clock_(wall_clock),
      options_(std::move(options)),
      package_dir_(options_.package_dir.value_or(package_directory())),
      state(clock)
{
    setWindowTitle(QString::fromLatin1(APP_TITLE));
    const QString icon_path = QString::fromStdString(package_dir_) + QStringLiteral("/Resource/icon_ORV.ico");
    if (QFileInfo::exists(icon_path)) {
        setWindowIcon(QIcon(icon_path));
    }
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    setMinimumSize(MINIMUM_WIDTH, MINIMUM_HEIGHT);

    state.startup_main_ui_scale = startup_main_ui_scale;
    load_builtin_presets_into_state(state, package_dir_ + "/config_presets");

    // The window creates its own dialogs only when none were supplied, so of the supplied pointer
    // and the owned one exactly one is set and the choice below always has an object to refer to.
    if (!options_.settings_dialogs) {
        own_settings_dialogs_ = std::make_unique<WidgetSettingsDialogs>(this);
    }
    if (!options_.window_dialogs) {
        own_window_dialogs_ = std::make_unique<WidgetWindowDialogs>(this);
    }
    SettingsDialogs& dialogs = options_.settings_dialogs ? *options_.settings_dialogs : *own_settings_dialogs_;
    settings_flows_ = std::make_unique<SettingsFlows>(state, dialogs, wall_clock_,
                                                      SettingsFlowsOptions{options_.settings_path});
    _load_initial_settings();
    _first_start_hint_pending = settings_flows_->settings_file_missing();
    if (settings_flows_->settings_load_failed()) {
        // The player's own settings were replaced by defaults: the footer
        // keeps saying so until the player acts, whatever the receiver or a
        // timer reports meanwhile.
        state.footer.hold_notice();
        new FooterNoticeReleaseOnInput(*this, state.footer);
    }

    // No navigation button or HUD window exists yet, so at this point the call just sets the
    // accent and the application's style sheet, ahead of the shell's widgets.
    _apply_game_theme();
    _restore_main_window_geometry();
    // Needed before the HUD factory, the page builders and the start of the debug timer, which all
    // read it further down.
    developer_mode = developer_mode_enabled(options_.bridge.guard);

    if (!options_.sleeper) {
        own_sleeper_ = std::make_unique<SystemSleeper>();
    }
    // Works on a copy, so `options_` keeps what the caller passed; the package directory fills in
    // only an absent output root.
    EngineBridgeOptions bridge_options = options_.bridge;
    if (!bridge_options.output.app_root) {
        bridge_options.output.app_root = package_dir_;
    }
    engine = std::make_unique<EngineBridge>(state, clock_, wall_clock_,
                                            options_.sleeper ? *options_.sleeper : *own_sleeper_, bridge_options);
    SoundToHapticRuntimeConfig sound_to_haptic_config = options_.sound_to_haptic;
    if (sound_to_haptic_config.base_dir.empty()) {
        sound_to_haptic_config.base_dir = package_dir_;
    }
    sound_to_haptic_runtime = std::make_unique<SoundToHapticRuntime>(clock_, std::move(sound_to_haptic_config));

    if (options_.hud_factory) {
        hud_overlays = options_.hud_factory(state, developer_mode);
    }
    // `hud_overlays` owns the windows, while the four groups hold plain pointers to them. Removing
    // a window from the owning list would leave its group pointing at a destroyed object.
    HudWindowGroups groups = group_hud_windows(hud_overlays);
    fast_hud_overlays = std::move(groups.fast);
    normal_hud_overlays = std::move(groups.normal);
    debug_hud_overlays = std::move(groups.debug);
    event_hud_overlays = std::move(groups.event);

    // Created here without being started; start_receivers_and_timers does that once the shell is
    // there to show the results.
    telemetry_receiver = std::make_unique<TelemetryReceiver>(static_cast<int>(state.udp_port));
    dualsense_input_receiver = std::make_unique<DualSenseInputReceiver>(options_.dualsense_input_port);
    create_timers();

    // Has to precede build_shell, which passes `current_page` to the sidebar and renders that
    // page.
    choose_first_page();
    build_shell();
    start_receivers_and_timers();
    // build_shell refreshed the shell with HUD syncing off, so the HUD windows get their first
    // state here.
    for (const std::unique_ptr<HudWindowHandle>& hud : hud_overlays) {
        hud->sync_to_state();
    }
    // The first page is rendered without going through _set_page, which normally schedules the
    // scan. The sound-to-haptic scan needs no such call, as choose_first_page does not pick that
    // page.
    schedule_dualsense_auto_refresh();

    // A zero delay runs this at the first pass of the event loop, after the constructor has
    // returned. With `this` as context, both calls are dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { _show_pending_settings_notice(); });
    QTimer::singleShot(OUTPUT_SERVICE_STARTUP_DELAY_MS, this, [this] { _request_output_service_startup(); });
}

MainWindow::~MainWindow() = default;

// Sets intervals and connections but starts nothing. The polling and fast HUD timers are precise
// because coarse timers may drift by about 5 percent of the interval, which the slower HUD groups
// can tolerate.
void MainWindow::create_timers()
{
    const auto repeating = [this](QTimer& timer, int interval_ms, Qt::TimerType type, void (MainWindow::*tick)()) {
        timer.setInterval(interval_ms);
        timer.setTimerType(type);
        connect(&timer, &QTimer::timeout, this, tick);
    };
    repeating(telemetry_poll_timer, POLL_INTERVAL_MS, Qt::PreciseTimer, &MainWindow::_poll_telemetry_receiver);
    repeating(dualsense_input_poll_timer, POLL_INTERVAL_MS, Qt::PreciseTimer,
              &MainWindow::_poll_dualsense_input_receiver);
    repeating(fast_hud_timer, FAST_HUD_INTERVAL_MS, Qt::PreciseTimer, &MainWindow::_sync_fast_hud_overlays);
    repeating(normal_hud_timer, NORMAL_HUD_INTERVAL_MS, Qt::CoarseTimer, &MainWindow::_sync_normal_hud_overlays);
    repeating(debug_hud_timer, DEBUG_HUD_INTERVAL_MS, Qt::CoarseTimer, &MainWindow::_sync_debug_hud_overlays);
    // Fires once per start. No interval is set here, and QTimer's default of 0 would fire at the
    // next event loop pass.
    _gamepad_shortcut_capture_timer.setSingleShot(true);
    connect(&_gamepad_shortcut_capture_timer, &QTimer::timeout, this, [this] { _finish_gamepad_shortcut_capture(); });
    _last_packet_event_at = 0.0;
    _last_telemetry_page_render_at = 0.0;
    _last_shell_state_render_at = 0.0;
    _test_packet_tick = 0;
}

// With a blank device name the window opens on the DualSense selection page and the status becomes
// NOT_SELECTED; with any other name it opens on the haptic page and the status stays as it was.
// The constructor calls this after loading the settings.
void MainWindow::choose_first_page()
{
    if (is_blank_text(state.dualsense_device.selected_device)) {
        current_page = QString::fromLatin1(PAGE_SELECT_DUALSENSE);
        state.dualsense_status = DualSenseStatus::NOT_SELECTED;
    } else {
        current_page = QString::fromLatin1(PAGE_HAPTIC);
    }
}

void MainWindow::start_receivers_and_timers()
{
    // The wake-ups are installed before either receiver starts, so the first datagram can already
    // use them instead of waiting for a timer tick.
    wake_on_received_events();
    telemetry_receiver->start(static_cast<int>(state.udp_port));
    telemetry_poll_timer.start();
    fast_hud_timer.start();
    normal_hud_timer.start();
    if (developer_mode) {
        debug_hud_timer.start();
    }
    dualsense_input_receiver->start();
    dualsense_input_poll_timer.start();
}

void MainWindow::wake_on_received_events()
{
    // A datagram is handled when it arrives, not at the next tick: the
    // receiving thread posts the tick itself to this window whenever its queue
    // stops being empty. The timers stay, for the rest of a burst beyond one
    // tick's share and for the checks that need no datagram. A receiver
    // withdraws its wake-up when it stops, before this window can be gone.
    telemetry_receiver->set_wake([this] {
        // This lambda runs on the receiving thread. The queued connection moves the poll to the
        // window's thread; a direct call would touch `state` and widgets from the wrong one.
        QMetaObject::invokeMethod(this, &MainWindow::_poll_telemetry_receiver, Qt::QueuedConnection);
    });
    dualsense_input_receiver->set_wake([this] {
        QMetaObject::invokeMethod(this, &MainWindow::_poll_dualsense_input_receiver, Qt::QueuedConnection);
    });
}

// Stacks the title bar, the status strip, the row of sidebar and content, and the footer. The
// reference structs and `content_layout` are filled along the way, and the closing calls depend on
// them: marking needs the buttons, rendering needs the layout, and the refresh skips any part
// whose references are unset.
void MainWindow::build_shell()
{
    auto* shell = new QFrame(this);
    shell->setObjectName(QStringLiteral("WindowShell"));
    auto* layout = new QVBoxLayout(shell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new TitleBar(this));

    auto [status_strip, strip_refs] = build_status_strip(state, [this](QPushButton*) { _show_udp_port_dialog(); });
    status_refs = strip_refs;
    layout->addWidget(status_strip);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    SidebarBuild sidebar = build_sidebar(
        current_page, [this](const QString& page_id) { _set_page(page_id); }, state,
        [this](QPushButton* button) { _show_game_menu(button); },
        [this](QPushButton* button) { _show_preset_menu(button); },
        [this](QPushButton* button) { _show_load_preset_menu(button); }, [this] { _request_save(); },
        [this] { _request_load_backup(); });
    nav_buttons = std::move(sidebar.nav_buttons);
    sidebar_refs = sidebar.refs;
    row->addWidget(sidebar.sidebar);
    row->addWidget(build_content_area(), 1);
    layout->addLayout(row, 1);

    auto [footer, refs] = build_footer_bar(state);
    footer_refs = refs;
    layout->addWidget(footer);

    setCentralWidget(shell);
    mark_nav_buttons();
    _render_content();
    // HUD syncing is left out because the constructor does it once the receivers and timers have
    // been started.
    refresh_shell_state(false);
}

// The body and its `content_layout` are created once and survive page changes; a render replaces
// just the items inside the layout.
QWidget* MainWindow::build_content_area()
{
    auto* content = new QWidget();
    auto* content_outer = new QVBoxLayout(content);
    content_outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(content);
    content_layout = new QVBoxLayout(body);
    content_layout->setContentsMargins(CONTENT_BODY_MARGIN, CONTENT_BODY_MARGIN, CONTENT_BODY_MARGIN,
                                       CONTENT_BODY_MARGIN);
    content_layout->setSpacing(CONTENT_BODY_SPACING);
    content_outer->addWidget(body);
    return content;
}

void MainWindow::refresh_shell_state(bool sync_hud)
{
    if (status_refs) {
        apply_status_strip_state(*status_refs, state);
    }
    if (sidebar_refs) {
        apply_sidebar_state(*sidebar_refs, state);
    }
    if (footer_refs) {
        // Comes before the footer is drawn, so a message written to the state while a notice is
        // held does not take its place on screen.
        state.footer.restore_held_notice();
        apply_footer_state(*footer_refs, state);
    }
    if (sync_hud) {
        for (const std::unique_ptr<HudWindowHandle>& hud : hud_overlays) {
            hud->sync_to_state();
        }
    }
}

// Changes the state alone. The text appears at the next refresh_shell_state, so callers that want
// it shown at once must refresh as well.
void MainWindow::_apply_bridge_result(const BridgeResult& result)
{
    state.footer.message = result.message;
    state.footer.details = result.details;
}

void MainWindow::_apply_game_theme()
{
    // stylesheet() takes no argument, so the accent has to be set first for the new sheet to carry
    // the game's colours.
    apply_game_accent(QString::fromUtf8(game_mode_value(state.game_mode)));
    if (qApp) {
        qApp->setStyleSheet(stylesheet());
    }
    mark_nav_buttons();
    update();
    // update() repaints this window alone; the HUD windows are separate and are repainted one by
    // one.
    for (const std::unique_ptr<HudWindowHandle>& hud : hud_overlays) {
        hud->repaint_window();
    }
}

// Goes over every button, so the previous page's mark is cleared in the same pass. Before the
// sidebar is built the map is empty and nothing happens.
void MainWindow::mark_nav_buttons()
{
    for (const auto& [page_id, button] : nav_buttons) {
        button->set_active(page_id == current_page);
    }
}

// Pages.

void MainWindow::_set_page(const QString& page_id)
{
    // Choosing the page already shown does not rebuild it. Code that has changed the page's data
    // must call _render_content itself.
    if (page_id == current_page) {
        return;
    }
    // Set before the calls below, which all read it. The two scan schedulers check the page
    // themselves, so at most one of them acts.
    current_page = page_id;
    mark_nav_buttons();
    _render_content();
    schedule_dualsense_auto_refresh();
    schedule_sound_to_haptic_auto_refresh();
}

void MainWindow::_render_content()
{
    if (!content_layout) {
        return;
    }
    // Positions must be read while the old page's widgets are still in the window; after
    // clear_content_area they can no longer be found.
    remember_scroll_positions();
    // Copied so that nothing done while the page is torn down and rebuilt can alter what gets
    // restored.
    const ScrollPositions positions = _scroll_positions;
    clear_content_area();
    add_page_to_content(current_page);
    schedule_scroll_restore(positions);
}

void MainWindow::remember_scroll_positions()
{
    capture_scroll_positions(*this, _scroll_positions);
}

void MainWindow::clear_content_area()
{
    clear_layout(*content_layout);
}

// A widget from the supplied page builder takes precedence. Otherwise an id that is_known_page
// rejects falls back to the haptic page, and a known id with no branch here gets the placeholder
// panel.
void MainWindow::add_page_to_content(const QString& page_id)
{
    if (QWidget* page = build_page_widget(page_id)) {
        content_layout->addWidget(page, 1);
        return;
    }
    const bool known = is_known_page(page_id);
    const QString shown = known ? page_id : QString::fromLatin1(PAGE_HAPTIC);
    if (shown == QLatin1String(PAGE_HAPTIC)) {
        const PageCallbacks callbacks = _haptic_callbacks();
        // C++ does not fix the order in which these two arguments are evaluated, so neither
        // panel's builder may count on the other having run first.
        add_two_panels(*content_layout, build_haptic_panel(callbacks, state), build_advanced_panel(callbacks, state));
        return;
    }
    if (shown == QLatin1String(PAGE_TRIGGER)) {
        const PageCallbacks callbacks = _trigger_callbacks();
        add_two_panels(*content_layout, build_trigger_panel(callbacks, state),
                       build_trigger_advanced_panel(callbacks, state));
        return;
    }
    if (shown == QLatin1String(PAGE_SELECT_DUALSENSE)) {
        content_layout->addWidget(
            build_dualsense_select_page(_dualsense_page_operations(), state, real_output_row_allowed()), 1);
        return;
    }
    if (shown == QLatin1String(PAGE_HUD)) {
        content_layout->addWidget(build_hud_dashboard_page(_hud_callbacks(), state, developer_mode), 1);
        return;
    }
    if (shown == QLatin1String(PAGE_TELEMETRY)) {
        // Corrects the state before the build, because the page is built from that state.
        _reset_stale_output_card();
        content_layout->addWidget(build_telemetry_page(_telemetry_callbacks(), state, developer_mode), 1);
        return;
    }
    if (shown == QLatin1String(PAGE_OPTIONS)) {
        content_layout->addWidget(build_options_page(_option_callbacks(), state), 1);
        return;
    }
    if (shown == QLatin1String(PAGE_SOUND_TO_HAPTIC)) {
        content_layout->addWidget(build_sound_to_haptic_page(_sound_to_haptic_callbacks(), state), 1);
        return;
    }
    content_layout->addWidget(placeholder_panel(shown), 1);
}

// Valid once the constructor has created its own dialogs, which it does whenever none were
// supplied.
WindowDialogs& MainWindow::dialogs()
{
    return options_.window_dialogs ? *options_.window_dialogs : *own_window_dialogs_;
}

QWidget* MainWindow::build_page_widget(const QString& page_id)
{
    return options_.page_builder ? options_.page_builder(page_id) : nullptr;
}

void MainWindow::schedule_scroll_restore(const ScrollPositions& positions)
{
    if (positions.empty()) {
        return;
    }
    // Once at the first pass of the event loop and again after the page's
    // layout has settled, since a range can grow only after the layout ran.
    const auto restore = [this, positions] { restore_scroll_positions(*this, positions); };
    QTimer::singleShot(0, this, restore);
    QTimer::singleShot(SCROLL_RESTORE_RETRY_MS, this, restore);
}

// Automatic device scans: each list is scanned once, the first time its page shows.

void MainWindow::schedule_dualsense_auto_refresh()
{
    if (current_page != QLatin1String(PAGE_SELECT_DUALSENSE) || state.dualsense_device.refresh_attempted ||
        _dualsense_auto_refresh_scheduled) {
        return;
    }
    // Between scheduling and running, further calls are turned away. Leaving the page and coming
    // back before the event loop runs therefore queues one scan, not two.
    _dualsense_auto_refresh_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the check, so if the page has been left by now, a later visit can
        // schedule the scan again.
        _dualsense_auto_refresh_scheduled = false;
        // Both conditions are tested again because the user may have changed page, or a scan may
        // have been attempted, since the call was queued.
        if (current_page == QLatin1String(PAGE_SELECT_DUALSENSE) && !state.dualsense_device.refresh_attempted) {
            _request_dualsense_refresh();
        }
    });
}

// Follows the same steps as the DualSense scan but with its own flag and attempt marker, so a
// pending scan of one list does not hold back the other.
void MainWindow::schedule_sound_to_haptic_auto_refresh()
{
    if (current_page != QLatin1String(PAGE_SOUND_TO_HAPTIC) || state.sound_to_haptic.refresh_attempted ||
        _sound_to_haptic_auto_refresh_scheduled) {
        return;
    }
    _sound_to_haptic_auto_refresh_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        _sound_to_haptic_auto_refresh_scheduled = false;
        if (current_page == QLatin1String(PAGE_SOUND_TO_HAPTIC) && !state.sound_to_haptic.refresh_attempted) {
            _request_sound_to_haptic_refresh();
        }
    });
}

}  // namespace orv
