#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orv::fuzz {

// A promise of the code under test was broken (an export that does not come
// back the same, an event the output server would refuse). libFuzzer keeps
// the input of any run that aborts, and the corpus replay fails, so a broken
// promise is reported the same way as a crash.
[[noreturn]] inline void report_finding(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz finding: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void expect(bool holds, const char* what, const std::string& detail = {})
{
    if (!holds) {
        report_finding(what, detail);
    }
}

}  // namespace orv::fuzz
