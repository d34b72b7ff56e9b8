/*
 * Assembles the options page once per call from a snapshot of the state and hands back a panel
 * without a parent, which the caller has to place. A fixed title line sits above a scroll area;
 * the cards live on a grid inside it, so only they scroll. The callbacks and state pass unchanged
 * through the local helpers to the card builders, which do the wiring. Nothing is kept between
 * calls, so a changed setting shows up only when the page is built again.
 */
#include "shell/pages/options_page.h"

#include "shell/interface_languages.h"
#include "shell/pages/options_output_cards.h"
#include "shell/pages/options_preference_cards.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/compact_scroll_area.h"
#include "state/app_state.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr int OPTIONS_PANEL_MARGIN_X = 14;
constexpr int OPTIONS_PANEL_MARGIN_Y = 12;
constexpr int OPTIONS_PANEL_SPACING = 8;
constexpr int OPTIONS_TITLE_NOTE_GAP = 8;
constexpr int OPTIONS_CANVAS_RIGHT_MARGIN = 5;
constexpr int OPTIONS_CARD_SPACING = 8;
constexpr int RELAY_CARD_PARTS = 65;
constexpr int DSX_CARD_PARTS = 85;
constexpr int ALL_PARTS = 100;

// Row indexes of the card grid, from top to bottom; reordering the names moves the cards.
// STRETCH_ROW has to stay last: it holds no card and only takes the spare height.
enum GridRow { PREFERENCES_ROW, RELAY_ROW, DSX_ROW, VERSION_ROW, STRETCH_ROW };

// The note gets the stretch, so it wraps within the width the title leaves over.
QHBoxLayout* header(const QString& language)
{
    auto* title = new QLabel(ui_text(QStringLiteral("Options"), language));
    title->setObjectName(QStringLiteral("PanelTitle"));
    auto* note = new QLabel(ui_text(
        QStringLiteral("Settings are grouped as compact cards for quick review and release-ready configuration."),
        language));
    note->setObjectName(QStringLiteral("TelemetryHint"));
    note->setWordWrap(true);
    auto* line = new QHBoxLayout();
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(title);
    line->addSpacing(OPTIONS_TITLE_NOTE_GAP);
    line->addWidget(note, 1);
    return line;
}

// A card that takes `parts` of a hundred of the row's width, the rest empty.
QHBoxLayout* partial_width(QWidget* card, int parts)
{
    auto* line = new QHBoxLayout();
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(card, parts);
    // Both stretch factors add up to ALL_PARTS, so `parts` reads as a percentage: 65 gives the
    // card 65 and the gap 35, 85 leaves 15. Values above 100 would make the stretch negative.
    line->addStretch(ALL_PARTS - parts);
    return line;
}

// Stacks two short cards in one grid cell, so together they stand beside the taller shortcut card.
QVBoxLayout* left_column(const PageCallbacks& callbacks, const AppState& state)
{
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OPTIONS_CARD_SPACING);
    column->addWidget(window_scale_card(callbacks, state));
    column->addWidget(language_card(callbacks, state));
    return column;
}

QWidget* card_canvas(const PageCallbacks& callbacks, const AppState& state)
{
    auto* canvas = new QWidget();
    canvas->setObjectName(QStringLiteral("OptionsCanvas"));
    auto* grid = new QGridLayout(canvas);
    grid->setContentsMargins(0, 0, OPTIONS_CANVAS_RIGHT_MARGIN, 0);
    grid->setHorizontalSpacing(OPTIONS_CARD_SPACING);
    grid->setVerticalSpacing(OPTIONS_CARD_SPACING);
    grid->addLayout(left_column(callbacks, state), PREFERENCES_ROW, 0);
    grid->addWidget(gamepad_shortcut_card(callbacks, state), PREFERENCES_ROW, 1);
    grid->addLayout(partial_width(telemetry_relay_card(callbacks, state), RELAY_CARD_PARTS), RELAY_ROW, 0, 1, 2);
    grid->addLayout(partial_width(dsx_output_card(callbacks, state), DSX_CARD_PARTS), DSX_ROW, 0, 1, 2);
    grid->addWidget(app_version_card(callbacks, state), VERSION_ROW, 0, 1, 2);
    // Equal stretch shares the width between both columns; the later rows span the two, so their
    // percentages refer to the full canvas width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Without a stretching empty row, spare height in a tall window would be spread among the card
    // rows.
    grid->setRowStretch(STRETCH_ROW, 1);
    return canvas;
}

}  // namespace

QWidget* build_options_page(const PageCallbacks& callbacks, const AppState& state)
{
    auto* panel = new QFrame();
    panel->setObjectName(QStringLiteral("Panel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(OPTIONS_PANEL_MARGIN_X, OPTIONS_PANEL_MARGIN_Y, OPTIONS_PANEL_MARGIN_X,
                               OPTIONS_PANEL_MARGIN_Y);
    layout->setSpacing(OPTIONS_PANEL_SPACING);
    layout->addLayout(header(interface_languages(state).main));

    // No scroll key: every render shows the options from the top.
    auto* scroll = new CompactScrollArea();
    scroll->setObjectName(QStringLiteral("OptionsScroll"));
    scroll->viewport()->setObjectName(QStringLiteral("OptionsViewport"));
    scroll->setWidget(card_canvas(callbacks, state));
    layout->addWidget(scroll, 1);
    return panel;
}

}  // namespace orv
