#pragma once

#include "shell/page_callbacks.h"

#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace orv {

// The look of one dashboard button: its style rule (empty for the plain
// button rule) and its fixed width.
struct DashboardButtonStyle {
    QString object_name;
    int width = 0;
};

// A dashboard button with a pointing-hand cursor and the tooltip; a click
// runs `on_click`, and without it the button stays unconnected.
QPushButton* dashboard_button(const QString& text, const DashboardButtonStyle& style, const QString& tooltip,
                              const std::function<void()>& on_click);

// The operation under `key` with `argument`, as a plain click action; empty
// when the page has no such key.
std::function<void()> dashboard_action(const PageCallbacks& callbacks, const QString& key,
                                       const QVariant& argument = {});

// A "-" and "+" pair of `HudStepButton`s of `width`, calling `down_key` and
// `up_key`, added to `line` with the given tooltips.
struct StepPairKeys {
    QString down_key;
    QString up_key;
    QString down_tooltip;
    QString up_tooltip;
};
void add_step_pair(QHBoxLayout* line, const PageCallbacks& callbacks, const StepPairKeys& keys, int width);

// A label of the cards (`OptionLabel`).
QLabel* option_label(const QString& text);

// A horizontal line without margins for a row of controls.
QHBoxLayout* control_row(int spacing);

}  // namespace orv
