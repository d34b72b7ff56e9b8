/*
 * Lays out one HUD line from left to right and forwards its button clicks to the caller. Scale and
 * opacity arrive as finished texts, and the code here neither computes nor updates them after a
 * click. The opacity group is built only when its text is not empty; otherwise its pointers stay
 * null, which the tooltip step uses to tell the two shapes apart. Tooltips come last because they
 * are set on controls that must already exist.
 */
#include "shell/widgets/hud_row.h"

#include "shell/theme.h"
#include "shell/widgets/row_parts.h"
#include "shell/widgets/toggle_button.h"

#include <QHBoxLayout>

#include <array>
#include <utility>

namespace orv {
namespace {

struct ControlTooltip {
    const char* key;
    const char* text;
};

// These keys must match the ones apply_tooltips asks for and callers use in their overrides. A key
// absent from both places ends up as an empty text.
constexpr std::array<ControlTooltip, 8> DEFAULT_CONTROL_TOOLTIPS = {{
    {"toggle", "Toggle this HUD on or off."},
    {"scale", "Current HUD scale."},
    {"scale_down", "Decrease this HUD scale."},
    {"scale_up", "Increase this HUD scale."},
    {"opacity", "Opacity controls how transparent the HUD appears."},
    {"opacity_value", "Current HUD opacity."},
    {"opacity_down", "Decrease this HUD opacity."},
    {"opacity_up", "Increase this HUD opacity."},
}};

// An empty callback leaves the button unconnected, because calling an empty std::function throws.
// `context` ties the connection to the row's lifetime, and the inner lambda drops the checked flag
// that clicked carries. The button has no parent until it is added to the row's layout.
QPushButton* step_button(const QString& text, const std::function<void()>& on_click, QWidget* context)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("HudStepButton"));
    button->setFixedWidth(HudRow::STEP_WIDTH);
    if (on_click) {
        QObject::connect(button, &QPushButton::clicked, context, [on_click] { on_click(); });
    }
    return button;
}

// The 2 pixels come on top of the layout's own spacing of 4, so the buttons stand 6 apart.
void add_row_step_pair(QHBoxLayout* line, QPushButton* down, QPushButton* up)
{
    line->addWidget(down);
    line->addSpacing(2);
    line->addWidget(up);
}

// The row tooltip above the control's own text, or the control's text alone.
QString combined_tooltip(const QString& row_tooltip, const QString& control_text)
{
    return row_tooltip.isEmpty() ? control_text : row_tooltip + QStringLiteral("\n") + control_text;
}

}  // namespace

HudRow::HudRow(const QString& name, const QString& scale, bool enabled, std::function<void()> on_toggle,
               std::function<void()> on_scale_down, std::function<void()> on_scale_up, const QString& opacity,
               std::function<void()> on_opacity_down, std::function<void()> on_opacity_up,
               const QString& tooltip_text, const QHash<QString, QString>& control_tooltips, QWidget* parent)
    : QWidget(parent)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);

    name_label = new QLabel(name);
    // The colour is written into the style sheet once, at construction. That is enough for `text`,
    // whose colour does not follow the selected game.
    name_label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 8px; font-weight: 900;").arg(palette_hex(QStringLiteral("text"))));
    // The stretch of 1 gives spare width to the name, which pushes the controls to the right edge.
    line->addWidget(name_label, 1);
    line->addSpacing(10);

    toggle = new ToggleButton(enabled);
    toggle->setFixedWidth(TOGGLE_WIDTH);
    if (on_toggle) {
        connect(toggle, &QPushButton::clicked, this, [on_toggle] { on_toggle(); });
    }
    line->addWidget(toggle);
    line->addSpacing(8);

    scale_label = value_badge_label(scale, QStringLiteral("ValueBadge"), SCALE_WIDTH);
    line->addWidget(scale_label);
    line->addSpacing(2);
    scale_down = step_button(QStringLiteral("-"), on_scale_down, this);
    scale_up = step_button(QStringLiteral("+"), on_scale_up, this);
    add_row_step_pair(line, scale_down, scale_up);

    // An empty text leaves all four opacity members null, so code using them from outside must
    // check first.
    if (!opacity.isEmpty()) {
        add_opacity_controls(line, opacity, std::move(on_opacity_down), std::move(on_opacity_up));
    }
    apply_tooltips(tooltip_text, control_tooltips);
}

QString HudRow::default_control_tooltip(const QString& key)
{
    for (const ControlTooltip& entry : DEFAULT_CONTROL_TOOLTIPS) {
        if (key == QLatin1String(entry.key)) {
            return QString::fromUtf8(entry.text);
        }
    }
    return {};
}

// Sets the four opacity members together, so a test of any one of them answers for the whole
// group.
void HudRow::add_opacity_controls(QHBoxLayout* line, const QString& opacity, std::function<void()> on_opacity_down,
                                  std::function<void()> on_opacity_up)
{
    line->addSpacing(12);
    opacity_caption = new QLabel(QStringLiteral("Opacity"));
    opacity_caption->setStyleSheet(
        QStringLiteral("color: %1; font-size: 7px; font-weight: 900;").arg(palette_hex(QStringLiteral("muted"))));
    line->addWidget(opacity_caption);
    line->addSpacing(2);
    opacity_label = value_badge_label(opacity, QStringLiteral("ValueBadge"), OPACITY_WIDTH);
    line->addWidget(opacity_label);
    line->addSpacing(2);
    opacity_down = step_button(QStringLiteral("-"), on_opacity_down, this);
    opacity_up = step_button(QStringLiteral("+"), on_opacity_up, this);
    add_row_step_pair(line, opacity_down, opacity_up);
}

void HudRow::apply_tooltips(const QString& tooltip_text, const QHash<QString, QString>& control_tooltips)
{
    // The default applies only when the caller's hash lacks the key; an override that is present
    // but empty replaces it.
    const auto control_text = [&control_tooltips](const char* key) {
        const QString name = QString::fromUtf8(key);
        return control_tooltips.value(name, default_control_tooltip(name));
    };
    setToolTip(tooltip_text);
    name_label->setToolTip(tooltip_text);
    // With a row tooltip "Speed", the toggle shows "Speed" and its own text on the next line,
    // while the "-" and "+" buttons below show only their own text.
    toggle->setToolTip(combined_tooltip(tooltip_text, control_text("toggle")));
    scale_label->setToolTip(combined_tooltip(tooltip_text, control_text("scale")));
    scale_down->setToolTip(control_text("scale_down"));
    scale_up->setToolTip(control_text("scale_up"));
    // Without the opacity group the remaining pointers are null, so the function must stop here.
    if (opacity_label == nullptr) {
        return;
    }
    opacity_caption->setToolTip(combined_tooltip(tooltip_text, control_text("opacity")));
    opacity_label->setToolTip(combined_tooltip(tooltip_text, control_text("opacity_value")));
    opacity_down->setToolTip(control_text("opacity_down"));
    opacity_up->setToolTip(control_text("opacity_up"));
}

}  // namespace orv
