#pragma once

#include <ostream>
#include <span>
#include <string>

namespace orv::ondrel {

// Threading: call once, on the main thread.
// The whole program after the Qt application object exists: options, then
// --help, --list-output-devices or the server. Bad options print the reason
// and a hint on `err` and give exit code 2.
int run_ondrel(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace orv::ondrel
