// The release service's answer to the update check: the bytes as the body
// of a successful reply, then as the reason of each kind of failed one (an
// HTTP status picked from the size). Versions compare as an order: none is
// newer than itself, and of two versions at most one is newer.
#include "common/app_version.h"
#include "fuzz_finding.h"
#include "fuzz_input.h"
#include "runtime/release_version.h"
#include "runtime/update_check.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using orv::ReleaseReply;
using orv::fuzz::expect;

void check_order(std::string_view a, std::string_view b)
{
    expect(!orv::version_greater(a, a), "a version is newer than itself", std::string(a));
    expect(!(orv::version_greater(a, b) && orv::version_greater(b, a)), "two versions are newer than each other",
           std::string(a) + " / " + std::string(b));
}

void check_answer(std::string_view body)
{
    const orv::UpdateCheckResult result =
        orv::update_check_result(orv::APP_VERSION, ReleaseReply{ReleaseReply::Outcome::ANSWERED, 200, {}, std::string(body)});
    expect(result.ok == result.error.empty(), "a result is both a success and a failure, or neither");
    if (result.ok) {
        expect(!result.latest_version.empty() && !result.release_name.empty(), "a success names no release");
        expect(result.update_available == orv::version_greater(result.latest_version, result.current_version),
               "the update flag disagrees with the versions");
        check_order(result.latest_version, result.current_version);
    }
}

void check_failures(std::string_view reason, std::size_t size)
{
    constexpr std::array<ReleaseReply::Outcome, 3> FAILED = {
        ReleaseReply::Outcome::HTTP_ERROR, ReleaseReply::Outcome::NETWORK_ERROR, ReleaseReply::Outcome::OTHER_ERROR};
    const int status = 400 + static_cast<int>(size % 200);
    for (const ReleaseReply::Outcome outcome : FAILED) {
        const orv::UpdateCheckResult result =
            orv::update_check_result(orv::APP_VERSION, ReleaseReply{outcome, status, std::string(reason), {}});
        expect(!result.ok && !result.update_available && result.latest_version.empty(), "a failed reply succeeded");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = orv::fuzz::input_text(data, size);
    check_answer(text);
    check_failures(text, size);
    check_order(text, orv::APP_VERSION);
    return 0;
}
