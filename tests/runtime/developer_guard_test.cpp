/*
 * Checks how environment variables and a package marker decide whether real output tests may run.
 * Each case builds a GuardEnvironment from a plain map and a flag, then puts the same environment
 * through the public-build check, the developer-mode check and the output guard. The real process
 * environment is not read, so the results do not depend on the machine running the tests.
 */
#include "runtime/developer_guard.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orv {
namespace {

// Both callables capture by value, so the returned environment stays valid after the arguments are
// gone.
GuardEnvironment fake_environment(std::map<std::string, std::string> variables, bool marker)
{
    return GuardEnvironment{
        [variables](std::string_view name) -> std::optional<std::string> {
            const auto it = variables.find(std::string(name));
            // Keeps an unset variable (nullopt) apart from one set to an empty string, which the
            // cases below test separately.
            return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        [marker] { return marker; }};
}

// The name, variables and marker are the input; the remaining fields are the expected answers. The
// marker is also the expected result of public_release_build.
struct GuardCase {
    const char* name;
    std::map<std::string, std::string> variables;
    bool marker;
    bool developer_mode;
    bool allowed;
    std::string message;
    std::string details;
};

const std::string PUBLIC_MESSAGE = "Real output test execution is unavailable in public builds.";
const std::string PUBLIC_DETAILS = "The PUBLIC_RELEASE package marker disables developer-only output tests.";
const std::string DISABLED_MESSAGE = "Real output test execution is disabled.";
const std::string DISABLED_DETAILS =
    "Set ORV_ENABLE_REAL_OUTPUT_TEST=1 for this process only when intentionally testing a package-local DualSense "
    "output runtime.";
const std::string ENABLED_MESSAGE = "Real output test execution enabled.";

TEST(DeveloperGuardTest, DecidesFromEnvironmentAndMarker)
{
    // The marker wins over both variables and turns developer mode off too. Without it, the two
    // variables act independently: developer mode alone does not allow output, and the output
    // variable alone does not switch on developer mode. On success the details show the value
    // trimmed and in lower case, so "  TRUE \t" is reported as "true".
    const GuardCase cases[] = {
        {"nothing set", {}, false, false, false, DISABLED_MESSAGE, DISABLED_DETAILS},
        {"marker beats both variables",
         {{"ORV_DEVELOPER_MODE", "yes"}, {"ORV_ENABLE_REAL_OUTPUT_TEST", "1"}},
         true, false, false, PUBLIC_MESSAGE, PUBLIC_DETAILS},
        {"capitals and blanks are truthy",
         {{"ORV_ENABLE_REAL_OUTPUT_TEST", "  TRUE \t"}},
         false, false, true, ENABLED_MESSAGE, "ORV_ENABLE_REAL_OUTPUT_TEST=true"},
        {"developer mode alone does not allow output", {{"ORV_DEVELOPER_MODE", "on"}}, false, true, false,
         DISABLED_MESSAGE, DISABLED_DETAILS},
        {"2 is not truthy", {{"ORV_DEVELOPER_MODE", "2"}, {"ORV_ENABLE_REAL_OUTPUT_TEST", "2"}}, false, false,
         false, DISABLED_MESSAGE, DISABLED_DETAILS},
        {"empty value is off", {{"ORV_DEVELOPER_MODE", ""}, {"ORV_ENABLE_REAL_OUTPUT_TEST", ""}}, false, false,
         false, DISABLED_MESSAGE, DISABLED_DETAILS},
        {"enabled word", {{"ORV_DEVELOPER_MODE", "Enabled"}, {"ORV_ENABLE_REAL_OUTPUT_TEST", "Enabled"}}, false,
         true, true, ENABLED_MESSAGE, "ORV_ENABLE_REAL_OUTPUT_TEST=enabled"},
    };
    for (const GuardCase& c : cases) {
        // Names the failing row, since the rows share the same assertions.
        SCOPED_TRACE(c.name);
        const GuardEnvironment environment = fake_environment(c.variables, c.marker);
        EXPECT_EQ(public_release_build(environment), c.marker);
        EXPECT_EQ(developer_mode_enabled(environment), c.developer_mode);
        const RuntimeExecutionGuardResult guard = check_real_output_execution_guard(environment);
        EXPECT_EQ(guard.allowed, c.allowed);
        EXPECT_EQ(guard.message, c.message);
        EXPECT_EQ(guard.details, c.details);
    }
}

TEST(DeveloperGuardTest, TruthyValues)
{
    for (const char* value : {"enabled", "1", "on", "true", "yes", " YES ", "On"}) {
        EXPECT_TRUE(is_truthy_setting(value)) << value;
    }
    // The whole trimmed value must match an accepted word: "truee" and "1 1" contain one but do
    // not count, and neither does a nonzero number such as 2.
    for (const char* value : {"", "0", "2", "off", "no", "y", "truee", "1 1"}) {
        EXPECT_FALSE(is_truthy_setting(value)) << value;
    }
}

TEST(DeveloperGuardTest, EmptyEnvironmentCountsAsDeveloperBuildWithEverythingOff)
{
    // Neither callable is supplied here, and the checks must still answer false instead of
    // failing.
    const GuardEnvironment nothing{};
    EXPECT_FALSE(public_release_build(nothing));
    EXPECT_FALSE(developer_mode_enabled(nothing));
    EXPECT_FALSE(check_real_output_execution_guard(nothing).allowed);
}

}  // namespace
}  // namespace orv
