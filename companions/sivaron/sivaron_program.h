#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orv::sivaron {

// The whole program: parses `arguments` (without the program name) and runs
// the chosen mode. Exit codes: 0 done (or ended on request), 1 a start-up or
// run-time failure (one line on `err`), 2 a bad command line.
// Threading: main thread; the capture mode needs a QCoreApplication and runs
// its event loop until SIGTERM/SIGINT (or a close request on Windows).
int run_sivaron(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace orv::sivaron
