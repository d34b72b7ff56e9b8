/*
 * Builds the page of live graph cards and later feeds new values into the same widgets. Building
 * and refreshing both take their values from live_data_for, so a card shows the same kind of text
 * and samples either way. The panel keeps its cards in the order of the state, and a refresh
 * relies on that order to pair widget and state by index. A refresh first checks that widgets and
 * state still match and otherwise returns false without touching a card, which tells the caller to
 * rebuild. The last card of the state is always treated as the effect output card.
 */
#include "shell/pages/telemetry_page.h"

#include "common/qt_text.h"
#include "shell/interface_languages.h"
#include "shell/pages/panel_frame.h"
#include "shell/theme.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/compact_scroll_area.h"
#include "shell/widgets/telemetry_card.h"
#include "state/app_state.h"
#include "state/telemetry_items.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstddef>
#include <string>
#include <vector>

namespace orv {

namespace {

constexpr int TELEMETRY_PANEL_MARGIN_X = 14;
constexpr int TELEMETRY_PANEL_MARGIN_Y = 12;
constexpr int TELEMETRY_PANEL_SPACING = 8;
constexpr int TELEMETRY_TITLE_NOTE_GAP = 8;
constexpr int TELEMETRY_CANVAS_RIGHT_MARGIN = 5;
constexpr int TELEMETRY_CARD_SPACING = 4;
// The output card uses this fixed colour, and its stored color_key is not consulted.
const QColor OUTPUT_CARD_COLOR(0xf5, 0xf7, 0xfa);

// The page's panel, which remembers its cards so that a telemetry tick can
// update them without rebuilding the page.
class TelemetryPagePanel : public QFrame {
public:
    void add_card(TelemetryCard* card) { cards_.emplace_back(card); }
    const std::vector<QPointer<TelemetryCard>>& cards() const { return cards_; }

private:
    // The widget tree owns the cards. A QPointer turns null when its card is destroyed, so a
    // refresh can notice a lost card instead of following a dangling pointer.
    std::vector<QPointer<TelemetryCard>> cards_;
};

bool is_output_card(const AppState& state, std::size_t index)
{
    // With four cards only index 3 is the output card. Adding 1 to the index rather than
    // subtracting 1 from the size avoids an unsigned wrap to a huge number when there are no
    // cards.
    return index + 1 == state.telemetry.cards.size();
}

// The name a card shows: an output card whose stored name is no output item
// shows the default one until the window has put the state right.
std::string shown_card_name(const AppState& state, std::size_t index)
{
    const std::string& stored = state.telemetry.cards[index].name;
    if (is_output_card(state, index) && !is_output_graph_item(stored)) {
        return std::string(default_output_graph_item());
    }
    return stored;
}

struct LiveData {
    QString value_text;
    std::vector<double> samples;
};

// Reads the samples by name, but lets the index decide how the value text is made. For the last
// card the name must therefore be an output item, which shown_card_name or cards_match_state
// ensures before the call.
LiveData live_data_for(const AppState& state, std::size_t index, const std::string& name)
{
    const std::vector<float> recorded = state.telemetry.samples_for(name);
    // Widens the recorded float samples to the double values that a card takes.
    LiveData data{{}, std::vector<double>(recorded.begin(), recorded.end())};
    if (is_output_card(state, index)) {
        // The output value is asked for as of the present moment, read from the telemetry state's
        // own clock so that both use the same time base.
        const double now = state.telemetry.clock().now_seconds();
        data.value_text = qt_text(state.output_graph_display_value_for(name, now));
    } else {
        data.value_text = qt_text(state.telemetry.display_value_for(name));
    }
    return data;
}

// The parameter is a template so that the output items and the items of a game can both be passed,
// whatever their container type.
QStringList qt_item_list(const auto& names)
{
    QStringList items;
    for (const auto& name : names) {
        items.append(qt_text(name));
    }
    return items;
}

// A colour role outside the palette (a hand-edited settings file) falls back
// to the first card's colour rather than painting an invalid colour.
QColor card_color(const std::string& color_key)
{
    const QColor color = palette_color(qt_text(color_key));
    return color.isValid() ? color : palette_color(QStringLiteral("accent_2"));
}

std::function<void(const QString&)> card_select_action(const PageCallbacks& callbacks, std::size_t index)
{
    // Uses the same key function that is declared for other code, so a callback registered under
    // any other spelling is not found. The card then gets an empty function.
    const auto found = callbacks.find(telemetry_card_select_key(index));
    if (found == callbacks.end() || !found->second) {
        return {};
    }
    return [callback = found->second](const QString& item) { callback(item); };
}

TelemetryCard* build_card(const PageCallbacks& callbacks, const AppState& state, std::size_t index,
                          const InterfaceLanguages& languages)
{
    const TelemetryCardState& card = state.telemetry.cards[index];
    // The corrected name is used for the title, the samples and the value alike, so a card never
    // shows one item's title above another item's graph.
    const std::string name = shown_card_name(state, index);
    const QString shown = qt_text(name);
    const LiveData live = live_data_for(state, index, name);
    const QString value_tooltip = action_tooltip(QStringLiteral("telemetry_current_value"), languages.tooltip);
    // The output card offers the effect outputs whatever the game is. The other cards offer the
    // items of the current game mode, so their choices are fixed until the next build.
    if (is_output_card(state, index)) {
        return new TelemetryCard(shown, card.pattern, OUTPUT_CARD_COLOR, card_select_action(callbacks, index),
                                 qt_item_list(output_graph_items()), live.value_text, live.samples,
                                 action_tooltip(QStringLiteral("telemetry_output_graph"), languages.tooltip),
                                 ui_text(QStringLiteral("click name to choose output effect"), languages.main),
                                 value_tooltip);
    }
    return new TelemetryCard(shown, card.pattern, card_color(card.color_key), card_select_action(callbacks, index),
                             qt_item_list(telemetry_items_for_game(state.game_mode)), live.value_text, live.samples,
                             telemetry_tooltip(shown, languages.tooltip),
                             ui_text(QStringLiteral("click name to change telemetry"), languages.main),
                             value_tooltip);
}

QPushButton* inject_test_packet_button(const PageCallbacks& callbacks, const QString& tooltip_language)
{
    // A developer tool: its text stays English in every interface language.
    auto* button = new QPushButton(QStringLiteral("Inject Test Packet"));
    button->setObjectName(QStringLiteral("DangerButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(action_tooltip(QStringLiteral("inject_test_packet"), tooltip_language));
    if (const std::function<void()> inject = page_action(callbacks, QStringLiteral("inject_test_packet"))) {
        QObject::connect(button, &QPushButton::clicked, button, inject);
    }
    return button;
}

QHBoxLayout* page_header(const PageCallbacks& callbacks, const InterfaceLanguages& languages, bool developer_mode)
{
    auto* header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(ui_text(QStringLiteral("Telemetry"), languages.main));
    title->setObjectName(QStringLiteral("PanelTitle"));
    title->setToolTip(telemetry_tooltip(QStringLiteral("Telemetry"), languages.tooltip));
    header->addWidget(title);
    header->addSpacing(TELEMETRY_TITLE_NOTE_GAP);
    auto* note = new QLabel(
        ui_text(QStringLiteral("Click a graph title to choose telemetry fields for the selected game."), languages.main));
    note->setObjectName(QStringLiteral("TelemetryHint"));
    note->setToolTip(action_tooltip(QStringLiteral("telemetry_note"), languages.tooltip));
    // Wraps rather than widening the window in the longer Spanish wording.
    note->setWordWrap(true);
    // The stretch lets the note take the free width, which also pushes the developer button, if
    // there is one, to the right end.
    header->addWidget(note, 1);
    if (developer_mode) {
        header->addWidget(inject_test_packet_button(callbacks, languages.tooltip));
    }
    return header;
}

// Builds the scrolling column of cards and registers each card with the panel as it goes. The
// panel must be the one that ends up holding the scroll area, since refresh_telemetry_page finds
// the cards through it.
CompactScrollArea* cards_scroll(const PageCallbacks& callbacks, const AppState& state,
                                const InterfaceLanguages& languages, TelemetryPagePanel& panel)
{
    auto* scroll = new CompactScrollArea();
    scroll->setObjectName(QStringLiteral("PanelScroll"));
    scroll->setProperty("scroll_key", QStringLiteral("telemetry_cards"));
    scroll->viewport()->setObjectName(QStringLiteral("PanelViewport"));
    auto* canvas = new QWidget();
    canvas->setObjectName(QStringLiteral("PanelCanvas"));
    auto* column = new QVBoxLayout(canvas);
    column->setContentsMargins(0, 0, TELEMETRY_CANVAS_RIGHT_MARGIN, 0);
    column->setSpacing(TELEMETRY_CARD_SPACING);
    for (std::size_t index = 0; index < state.telemetry.cards.size(); ++index) {
        TelemetryCard* card = build_card(callbacks, state, index, languages);
        column->addWidget(card, 1);
        // Registered in state order. Skipping or reordering a card here would make every later
        // refresh fail the match or pair the wrong widgets.
        panel.add_card(card);
    }
    // Called only once the canvas has its layout, because QScrollArea does not show a widget whose
    // layout is added afterwards. The scroll area takes ownership of the canvas.
    scroll->setWidget(canvas);
    return scroll;
}

// Whether every card widget still shows what the state holds, in the same
// order, so that only the live values need updating.
bool cards_match_state(const std::vector<QPointer<TelemetryCard>>& cards, const AppState& state)
{
    const std::vector<TelemetryCardState>& stored = state.telemetry.cards;
    // Has to come first, as the loop below uses one index for both lists.
    if (cards.size() != stored.size()) {
        return false;
    }
    // A refresh passes the stored names on as they are, without the default that shown_card_name
    // puts in, so the last one has to be a real output item.
    if (!stored.empty() && !is_output_graph_item(stored.back().name)) {
        return false;
    }
    for (std::size_t index = 0; index < cards.size(); ++index) {
        // The null test must stay ahead of the name test, which follows the pointer. Only names
        // are compared, so a changed pattern, colour or language does not by itself lead to a
        // rebuild.
        if (cards[index].isNull() || cards[index]->telemetry_name != qt_text(stored[index].name)) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString telemetry_card_select_key(std::size_t index)
{
    return QStringLiteral("telemetry_card_%1_select").arg(index);
}

QWidget* build_telemetry_page(const PageCallbacks& callbacks, const AppState& state, bool developer_mode)
{
    const InterfaceLanguages languages = interface_languages(state);
    // The concrete type matters: refresh_telemetry_page recognises the page by it, so the panel
    // must be returned itself and not wrapped in another widget.
    auto* panel = new TelemetryPagePanel();
    panel->setObjectName(QStringLiteral("Panel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(TELEMETRY_PANEL_MARGIN_X, TELEMETRY_PANEL_MARGIN_Y, TELEMETRY_PANEL_MARGIN_X,
                               TELEMETRY_PANEL_MARGIN_Y);
    layout->setSpacing(TELEMETRY_PANEL_SPACING);
    layout->addLayout(page_header(callbacks, languages, developer_mode));
    layout->addWidget(cards_scroll(callbacks, state, languages, *panel), 1);
    return panel;
}

bool refresh_telemetry_page(QWidget* page, const AppState& state)
{
    // A null page also ends up as nullptr here and gives false. The panel class has no Q_OBJECT
    // macro, so the check uses dynamic_cast rather than qobject_cast.
    const auto* panel = dynamic_cast<const TelemetryPagePanel*>(page);
    if (panel == nullptr || !cards_match_state(panel->cards(), state)) {
        return false;
    }
    // From here on the sizes are equal and no card is null, so indexing both lists and calling
    // each card needs no further check.
    for (std::size_t index = 0; index < panel->cards().size(); ++index) {
        const LiveData live = live_data_for(state, index, state.telemetry.cards[index].name);
        panel->cards()[index]->update_live_data(live.value_text, live.samples);
    }
    return true;
}

}  // namespace orv
