#pragma once

#include <utility>

class QLabel;
class QWidget;

namespace orv {

class AppState;

// The footer's three lines: the live trigger status, then the message and
// details of the last action.
struct FooterRefs {
    QLabel* primary;
    QLabel* message;
    QLabel* details;
};

std::pair<QWidget*, FooterRefs> build_footer_bar(const AppState& state);

void apply_footer_state(const FooterRefs& refs, const AppState& state);

}  // namespace orv
