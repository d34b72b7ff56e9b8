#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orv::sim {

// Runs korvane-sim with its arguments (without the program name). Returns the
// exit code: 0 on success, 1 when writing or sending fails, 2 for bad options.
int run_sim(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace orv::sim
