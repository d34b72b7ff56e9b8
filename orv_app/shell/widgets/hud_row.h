#pragma once

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace orv {

class ToggleButton;

// One HUD window's line on the HUD dashboard: the name, an ON/OFF toggle, the
// scale text with "-" and "+" and, when an opacity text is given, "Opacity"
// with its text and "-" and "+".
// Callbacks (each may be empty): on_toggle(), on_scale_down(), on_scale_up(),
// on_opacity_down(), on_opacity_up(), each on its button's click.
// `control_tooltips` may override the controls' own tooltip texts under the
// keys toggle, scale, scale_down, scale_up, opacity, opacity_value,
// opacity_down and opacity_up.
class HudRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int TOGGLE_WIDTH = 24;
    static constexpr int SCALE_WIDTH = 30;
    static constexpr int OPACITY_WIDTH = 34;
    static constexpr int STEP_WIDTH = 18;

    HudRow(const QString& name, const QString& scale, bool enabled, std::function<void()> on_toggle = {},
           std::function<void()> on_scale_down = {}, std::function<void()> on_scale_up = {},
           const QString& opacity = {}, std::function<void()> on_opacity_down = {},
           std::function<void()> on_opacity_up = {}, const QString& tooltip_text = {},
           const QHash<QString, QString>& control_tooltips = {}, QWidget* parent = nullptr);

    // The default tooltip of a control key; empty for an unknown key.
    static QString default_control_tooltip(const QString& key);

    QLabel* name_label = nullptr;
    ToggleButton* toggle = nullptr;
    QLabel* scale_label = nullptr;
    QPushButton* scale_down = nullptr;
    QPushButton* scale_up = nullptr;
    QLabel* opacity_caption = nullptr;
    QLabel* opacity_label = nullptr;
    QPushButton* opacity_down = nullptr;
    QPushButton* opacity_up = nullptr;

private:
    void add_opacity_controls(QHBoxLayout* line, const QString& opacity, std::function<void()> on_opacity_down,
                              std::function<void()> on_opacity_up);
    void apply_tooltips(const QString& tooltip_text, const QHash<QString, QString>& control_tooltips);
};

}  // namespace orv
