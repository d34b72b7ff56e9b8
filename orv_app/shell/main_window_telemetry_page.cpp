// The telemetry page's operations: the cards' item choices, the live refresh
// in place and the developer's test packet.
#include "shell/main_window.h"

#include "shell/page_ids.h"
#include "shell/pages/telemetry_page.h"
#include "shell/pages/telemetry_page_test_packet.h"
#include "state/telemetry_items.h"

#include <QLayoutItem>
#include <QVBoxLayout>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

PageCallbacks MainWindow::_telemetry_callbacks()
{
    PageCallbacks callbacks;
    for (std::size_t index = 0; index < state.telemetry.cards.size(); ++index) {
        callbacks[telemetry_card_select_key(index)] = [this, index](const QVariant& item) {
            state.set_telemetry_card(static_cast<std::int64_t>(index), item.toString().toStdString());
            _render_content();
            refresh_shell_state();
        };
    }
    if (developer_mode) {
        callbacks[QStringLiteral("inject_test_packet")] = [this](const QVariant&) { _inject_test_telemetry_packet(); };
    }
    return callbacks;
}

void MainWindow::_reset_stale_output_card()
{
    // Not a user change: the settings loader accepts any telemetry item for
    // the last card, and the page can only follow an output, so the state is
    // put right silently instead of marking the settings unsaved.
    std::vector<TelemetryCardState>& cards = state.telemetry.cards;
    if (!cards.empty() && !is_output_graph_item(cards.back().name)) {
        cards.back().name = std::string(default_output_graph_item());
    }
}

void MainWindow::refresh_telemetry_page_in_place()
{
    if (current_page != QLatin1String(PAGE_TELEMETRY) || !content_layout) {
        return;
    }
    QLayoutItem* only_item = content_layout->count() == 1 ? content_layout->itemAt(0) : nullptr;
    QWidget* page = only_item ? only_item->widget() : nullptr;
    if (!refresh_telemetry_page(page, state)) {
        _render_content();
    }
}

void MainWindow::_inject_test_telemetry_packet()
{
    // The button exists only in developer mode; the check keeps a stale
    // callback map from feeding made-up telemetry into a normal session.
    if (!developer_mode) {
        return;
    }
    telemetry_receiver->push_test_packet(test_telemetry_datagram(state.game_mode, _test_packet_tick));
    ++_test_packet_tick;
    _poll_telemetry_receiver();
    refresh_shell_state();
}

}  // namespace orv
