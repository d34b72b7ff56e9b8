/*
 * Builds the HUD dashboard from the HUD state: a title, the toolbar, two cards side by side and a
 * grid with one framed row per HUD. The grid also collects the toggles of the regular HUDs, and
 * the page connects them to the toolbar's all-HUD switch once both exist. From then on the switch
 * follows those toggles by itself, without another look at the state. Debug HUDs are left out of
 * that link even when their rows are shown.
 */
#include "shell/pages/hud_dashboard_page.h"

#include "common/qt_text.h"
#include "shell/interface_languages.h"
#include "shell/pages/hud_dashboard_cards.h"
#include "shell/pages/hud_dashboard_controls.h"
#include "shell/pages/hud_dashboard_toolbar.h"
#include "shell/pages/row_keys.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/hud_row.h"
#include "shell/widgets/toggle_button.h"
#include "state/app_state.h"
#include "state/state_tables.h"

#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace orv {

namespace {

constexpr int DASHBOARD_PANEL_SPACING = 8;
constexpr int DASHBOARD_CARD_SPACING = 10;
constexpr int GRID_COLUMNS = 2;
constexpr int GRID_SPACING_ACROSS = 12;
constexpr int GRID_SPACING_DOWN = 8;

struct RowTooltipKey {
    const char* control;
    const char* action;
};

// Pairs the name under which a row looks up a control's tooltip with the key of its text. The size
// is written out, so it has to grow with the list; a size larger than the list would leave null
// pointers at the end.
constexpr std::array<RowTooltipKey, 8> ROW_TOOLTIP_KEYS = {{
    {"toggle", "hud_row_toggle"},
    {"scale", "hud_row_scale"},
    {"scale_down", "hud_row_scale_down"},
    {"scale_up", "hud_row_scale_up"},
    {"opacity", "hud_row_opacity"},
    {"opacity_value", "hud_row_opacity_value"},
    {"opacity_down", "hud_row_opacity_down"},
    {"opacity_up", "hud_row_opacity_up"},
}};

// Controls without a text of their own keep the row's default text.
QHash<QString, QString> row_control_tooltips(const QString& language)
{
    QHash<QString, QString> tooltips;
    for (const RowTooltipKey& key : ROW_TOOLTIP_KEYS) {
        const QString text = action_tooltip(QString::fromLatin1(key.action), language);
        if (!text.isEmpty()) {
            tooltips.insert(QString::fromLatin1(key.control), text);
        }
    }
    return tooltips;
}

QString percent_text(std::int64_t value)
{
    // Only "%1" is a place marker and the last "%" stays as it is, so 85 gives "85%".
    return QStringLiteral("%1%").arg(value);
}

HudRow* hud_row(const PageCallbacks& callbacks, const std::string& name, const HudItemState& item,
                const QString& tooltip_language, const QHash<QString, QString>& control_tooltips)
{
    // The lambda holds references to the parameters, which is enough because it is used only
    // within this call; the row receives the finished actions, not the lambda.
    const auto action = [&callbacks, &name](const char* suffix) {
        return dashboard_action(callbacks, row_callback_key(name, suffix));
    };
    return new HudRow(qt_text(name), percent_text(item.scale), item.enabled, action("toggle"), action("scale_down"),
                      action("scale_up"), percent_text(item.opacity), action("opacity_down"), action("opacity_up"),
                      hud_tooltip(qt_text(name), tooltip_language), control_tooltips);
}

QFrame* row_panel(HudRow* row)
{
    auto* panel = new QFrame();
    panel->setObjectName(QStringLiteral("SubPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(7, 6, 7, 6);
    layout->addWidget(row);
    return panel;
}

// A single HUD's toggle changes the state without a rebuild, so the all-HUD
// switch follows the regular rows' toggles in place. Every regular HUD has a
// row, which makes the toggles the same answer as the state.
void keep_all_hud_switch_current(QPushButton* all_hud_button, std::vector<ToggleButton*> regular_toggles,
                                 const QString& main_language)
{
    // Each connection outlives this function, so the lambda holds its own copies of the toggle
    // list and the language. One toggle that is off is enough to show the switch as off.
    const auto show_current = [all_hud_button, regular_toggles, main_language] {
        bool all_on = true;
        for (const ToggleButton* toggle : regular_toggles) {
            all_on = all_on && toggle->isChecked();
        }
        show_all_hud_state(*all_hud_button, all_on, main_language);
    };
    for (ToggleButton* toggle : regular_toggles) {
        // `toggled` fires on every change of the checked state, also one made by code, and after
        // the change, so isChecked() already gives the new value. With the button as context, the
        // connection ends when the button is destroyed. Nothing is shown until a toggle first
        // changes.
        QObject::connect(toggle, &QPushButton::toggled, all_hud_button, show_current);
    }
}

QGridLayout* hud_grid(const PageCallbacks& callbacks, const HudState& hud, bool developer_mode,
                      const InterfaceLanguages& languages, std::vector<ToggleButton*>& regular_toggles)
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(GRID_SPACING_ACROSS);
    grid->setVerticalSpacing(GRID_SPACING_DOWN);
    const QHash<QString, QString> control_tooltips = row_control_tooltips(languages.tooltip);
    int index = 0;
    for (const auto& [name, item] : hud.items) {
        const bool debug = contains_name(DEBUG_HUD_NAMES, name);
        if (debug && !developer_mode) {
            // Skipping before `index` advances leaves no hole in the grid: with a hidden debug HUD
            // between two regular ones, the second still gets index 1, the right half of the first
            // line.
            continue;
        }
        HudRow* row = hud_row(callbacks, name, item, languages.tooltip, control_tooltips);
        if (!debug) {
            regular_toggles.push_back(row->toggle);
        }
        // The index fills the grid line by line: index 3 lands in row 1, column 1, and index 4 in
        // row 2, column 0.
        grid->addWidget(row_panel(row), index / GRID_COLUMNS, index % GRID_COLUMNS);
        ++index;
    }
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        // Equal stretch keeps both columns the same width whatever their rows contain.
        grid->setColumnStretch(column, 1);
    }
    return grid;
}

QHBoxLayout* card_row(const PageCallbacks& callbacks, const HudState& hud, const InterfaceLanguages& languages)
{
    QHBoxLayout* row = control_row(DASHBOARD_CARD_SPACING);
    row->addWidget(build_hud_global_card(callbacks, languages), 1);
    row->addWidget(build_hud_units_card(callbacks, hud, languages), 1);
    return row;
}

QLabel* dashboard_labelled(const QString& text, const char* object_name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    return label;
}

}  // namespace

QWidget* build_hud_dashboard_page(const PageCallbacks& callbacks, const AppState& state, bool developer_mode)
{
    const InterfaceLanguages languages = interface_languages(state);
    auto* panel = new QFrame();
    panel->setObjectName(QStringLiteral("Panel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(DASHBOARD_PANEL_SPACING);

    layout->addWidget(dashboard_labelled(ui_text(QStringLiteral("HUD Dashboard"), languages.main), "PanelTitle"));
    const HudDashboardToolbar toolbar = build_hud_dashboard_toolbar(callbacks, state.hud, languages);
    layout->addWidget(toolbar.widget);
    layout->addLayout(card_row(callbacks, state.hud, languages));
    layout->addWidget(dashboard_labelled(ui_text(QStringLiteral("Active HUD"), languages.main), "TriggerGroup"));
    std::vector<ToggleButton*> regular_toggles;
    layout->addLayout(hud_grid(callbacks, state.hud, developer_mode, languages, regular_toggles));
    layout->addStretch(1);
    // This has to come after hud_grid(), which fills the list; an empty list would connect nothing
    // and leave the switch as the toolbar built it.
    keep_all_hud_switch_current(toolbar.all_hud_button, std::move(regular_toggles), languages.main);
    return panel;
}

}  // namespace orv
