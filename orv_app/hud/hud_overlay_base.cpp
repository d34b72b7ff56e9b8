#include "hud/hud_overlay_base.h"

#include "hud/hud_geometry.h"
#include "state/app_state.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orv {

namespace {

constexpr std::int64_t MIN_SCALE_PERCENT = 50;
constexpr std::int64_t MAX_SCALE_PERCENT = 200;
constexpr std::int64_t MIN_OPACITY_PERCENT = 10;
constexpr std::int64_t MAX_OPACITY_PERCENT = 100;
// Well below the 0.01 between two whole percentages, so a change of one percent still gets
// through.
constexpr double OPACITY_TOLERANCE = 0.001;

// The screens the running application sees, for HUD placement.
std::vector<HudScreenArea> hud_screen_areas_now()
{
    std::vector<HudScreenArea> areas;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        areas.push_back({screen->geometry(), screen->availableGeometry()});
    }
    return areas;
}

// A stored coordinate as a canonical pixel a QPoint can hold.
int canonical_coordinate(std::int64_t stored)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(stored, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

HudOverlayBase::HudOverlayBase(AppState& state, const HudSpec& spec)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      state_(state),
      spec_(spec),
      scale_factor_(normalized_main_ui_scale_factor(state.startup_main_ui_scale))
{
    setWindowTitle(QString::fromUtf8(spec.title));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    apply_geometry_from_state(true);
    watch_screens();
}

// A monitor plugged in, unplugged or resized may leave the window on no
// screen, or bring back the one its stored position is on.
void HudOverlayBase::watch_screens()
{
    const auto place_again_soon = [this] {
        // Queued: while a screen is being removed the list still changes.
        QMetaObject::invokeMethod(this, [this] { place_again_on_screens(); }, Qt::QueuedConnection);
    };
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, place_again_soon](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, place_again_soon);
        place_again_soon();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, place_again_soon);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        connect(screen, &QScreen::geometryChanged, this, place_again_soon);
    }
}

void HudOverlayBase::place_again_on_screens()
{
    applied_.reset();
    if (isVisible() && !closed_for_good_) {
        apply_geometry_from_state(false);
    }
}

QString HudOverlayBase::hud_name() const
{
    return QString::fromUtf8(spec_.name);
}

QSize HudOverlayBase::base_size() const
{
    return {spec_.width, spec_.height};
}

void HudOverlayBase::paint_hud(QPainter&, const QSizeF&) {}

bool HudOverlayBase::should_show() const
{
    const HudState& hud = state_.hud;
    const auto item = hud.items.find(spec_.name);
    // A HUD without an entry in the state stays hidden, and the shortcut hides even an enabled
    // one.
    if (item == hud.items.end() || !item->second.enabled || hud.shortcut_hidden) {
        return false;
    }
    // Standby hide keeps the HUDs off the menus and the replays: they show
    // only while driving telemetry arrives.
    return !hud.standby_hide ||
           (state_.packet_status == PacketStatus::RECEIVING && state_.telemetry.has_active_hud_telemetry());
}

void HudOverlayBase::sync_to_state()
{
    // Once closed for good nothing shows the window again: a refresh or a
    // timer tick still queued behind the main window's close would otherwise
    // map it anew and keep the process alive without a window to close.
    const bool wanted = !closed_for_good_ && should_show();
    if (!wanted) {
        if (isVisible()) {
            hide();
        }
        return;
    }
    if (!isVisible()) {
        apply_geometry_from_state(true);
        show();
    }
    apply_geometry_from_state(false);
    update();
}

bool HudOverlayBase::is_shown() const
{
    return isVisible();
}

QPoint HudOverlayBase::canonical_position() const
{
    // Where the state put the window, as long as it stands there: a window
    // pulled onto a screen is not a window the player moved.
    if (placement_ && !drag_offset_ && pos() == placement_->logical) {
        return placement_->canonical;
    }
    return {hud_canonical_value(pos().x(), scale_factor_), hud_canonical_value(pos().y(), scale_factor_)};
}

QPoint HudOverlayBase::default_position() const
{
    return {spec_.default_x, spec_.default_y};
}

void HudOverlayBase::repaint_window()
{
    update();
}

void HudOverlayBase::close_window()
{
    closed_for_good_ = true;
    close();
}

QPoint HudOverlayBase::stored_canonical_position() const
{
    const auto item = state_.hud.items.find(spec_.name);
    if (item != state_.hud.items.end() && item->second.x && item->second.y) {
        return {canonical_coordinate(*item->second.x), canonical_coordinate(*item->second.y)};
    }
    return default_position();
}

void HudOverlayBase::apply_geometry_from_state(bool force)
{
    const auto item = state_.hud.items.find(spec_.name);
    const bool has_item = item != state_.hud.items.end();
    const double scale =
        has_item ? static_cast<double>(std::clamp(item->second.scale, MIN_SCALE_PERCENT, MAX_SCALE_PERCENT)) / 100.0
                 : 1.0;
    const int opacity_percent =
        has_item ? static_cast<int>(std::clamp(item->second.opacity, MIN_OPACITY_PERCENT, MAX_OPACITY_PERCENT))
                 : 100;
    const QSize base = base_size();
    const QSize size(hud_logical_value(base.width() * scale, scale_factor_),
                     hud_logical_value(base.height() * scale, scale_factor_));
    const QPoint canonical = stored_canonical_position();
    const QPoint position = drag_offset_ ? pos()
                                         : QPoint(hud_logical_value(canonical.x(), scale_factor_),
                                                  hud_logical_value(canonical.y(), scale_factor_));
    const GeometrySignature signature{size.width(), size.height(), position.x(), position.y(), opacity_percent};
    if (!force && applied_ == signature) {
        return;
    }
    const double opacity = opacity_percent / 100.0;
    if (force || std::abs(windowOpacity() - opacity) > OPACITY_TOLERANCE) {
        setWindowOpacity(opacity);
    }
    if (force || this->size() != size) {
        setFixedSize(size);
    }
    if (!drag_offset_) {
        // What is stored stays: the pulled-in place is only where it shows.
        const QPoint placed = hud_position_on_screens(position, size, hud_screen_areas_now());
        if (force || pos() != placed) {
            move(placed);
        }
        placement_ = Placement{placed, canonical};
    }
    applied_ = signature;
}

QPoint HudOverlayBase::snapped_position(QPoint logical) const
{
    const HudState& hud = state_.hud;
    if (!hud.snap_enabled || hud.snap_pixel <= 1) {
        return logical;
    }
    return {snapped_logical_value(logical.x(), scale_factor_, hud.snap_pixel),
            snapped_logical_value(logical.y(), scale_factor_, hud.snap_pixel)};
}

void HudOverlayBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Remembers where inside the window it was grabbed. A set offset also marks the drag as
    // running for the move and release handlers and for apply_geometry_from_state.
    drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void HudOverlayBase::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !drag_offset_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Computed from the pointer and the fixed offset, not from the current window position, so
    // snapping errors do not add up and a slow drag can still reach the next grid step.
    move(snapped_position(event->globalPosition().toPoint() - *drag_offset_));
    event->accept();
}

void HudOverlayBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drag_offset_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    drag_offset_.reset();
    const QPoint snapped = snapped_position(pos());
    if (snapped != pos()) {
        move(snapped);
    }
    // Taken from the window after the final snap, so the state stores the place where it really
    // ended up.
    const QPoint canonical = canonical_position();
    state_.set_hud_position(spec_.name, canonical.x(), canonical.y());
    // Syncs during the drag recorded live positions as applied. Clearing them makes the next sync
    // compare the window with the state in full, including whether it was dropped outside the
    // screens.
    applied_.reset();
    event->accept();
}

void HudOverlayBase::paint_into(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    paint_hud(painter, QSizeF(size()));
}

void HudOverlayBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint_into(painter);
}

QImage HudOverlayBase::render_image()
{
    // The size may still be the one the base chose at construction, before a
    // subclass's own base size could count (a constructor cannot call the
    // subclass's override): a hidden window is sized from the state first.
    apply_geometry_from_state(false);
    // In device pixels, as the window appears on screen at the UI scale.
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    // Lets the painter keep working in logical pixels: at a ratio of 1.5 a 68 by 160 window fills
    // a 102 by 240 image. It must be set before the painter is opened.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialized pixels, which would show wherever the HUD paints nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint_into(painter);
    return image;
}

}  // namespace orv
