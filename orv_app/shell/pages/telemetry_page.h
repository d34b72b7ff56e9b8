#pragma once

#include "shell/page_callbacks.h"

#include <QString>

#include <cstddef>

class QWidget;

namespace orv {

class AppState;

// The callback key of the card at `index`: "telemetry_card_{index}_select".
QString telemetry_card_select_key(std::size_t index);

// The "Telemetry" page: one live graph card per card of the telemetry state,
// the last one showing an effect output. Each card's name calls
// `telemetry_card_{index}_select` with the chosen item; in developer mode the
// header also offers "Inject Test Packet" (`inject_test_packet`).
// The state is read only: an output card holding a name that is no output
// item shows the default output item, and the window puts the state right
// before building (MainWindow::_reset_stale_output_card).
QWidget* build_telemetry_page(const PageCallbacks& callbacks, const AppState& state, bool developer_mode);

// Hands every card of a page built by build_telemetry_page its current value
// and samples. False, with nothing changed, when the page must be rebuilt
// instead: it is no telemetry page, its cards no longer match the state's in
// number or names, or the output card's name is no output item.
bool refresh_telemetry_page(QWidget* page, const AppState& state);

}  // namespace orv
