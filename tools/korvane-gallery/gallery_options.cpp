#include "korvane-gallery/gallery_options.h"

#include "korvane-sim/scenarios.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace orv::gallery {

namespace {

// Each option with the values it takes; an empty list takes any value that
// the option's own check accepts.
struct OptionSpec {
    std::string_view name;
    std::vector<std::string_view> values;
};

const std::array<OptionSpec, 5>& option_specs()
{
    static const std::array<OptionSpec, 5> specs = {{
        {"--game", {"horizon", "motorsport"}},
        {"--ui-language", {"EN", "ES"}},
        {"--tooltip-language", {"EN", "KR", "CN", "ES"}},
        {"--scale", {"90", "100", "110", "125"}},
        {"--scenario", {}},
    }};
    return specs;
}

// Points into the static table, so the result stays valid; null for an unknown name.
const OptionSpec* find_spec(std::string_view name)
{
    const auto& specs = option_specs();
    const auto found = std::find_if(specs.begin(), specs.end(), [name](const OptionSpec& spec) { return spec.name == name; });
    return found == specs.end() ? nullptr : &*found;
}

std::string check_value(const OptionSpec& spec, const std::string& value)
{
    // An empty list is taken to mean a scenario name. A second option with an empty list would be
    // checked as a scenario too, and needs its own branch here.
    if (spec.values.empty()) {
        const bool known = value == sim::ALL_SCENARIOS || sim::find_scenario(value) != nullptr;
        return known ? std::string() : "unknown scenario: " + value;
    }
    // The match is exact: "en" is refused where "EN" is listed.
    const bool listed = std::find(spec.values.begin(), spec.values.end(), value) != spec.values.end();
    return listed ? std::string() : "bad value for " + std::string(spec.name) + ": " + value;
}

// Splits the arguments into the one folder and the `--name value` pairs.
std::string collect(const std::vector<std::string>& arguments, std::vector<std::string>& folders,
                    std::map<std::string, std::string>& values)
{
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Anything with a leading dash is an option, so that a mistyped one
        // never becomes a folder named after it.
        if (!argument.starts_with("-")) {
            folders.push_back(argument);
            continue;
        }
        const OptionSpec* spec = find_spec(argument);
        if (spec == nullptr) {
            return "unknown option: " + argument;
        }
        if (index + 1 >= arguments.size()) {
            return "missing value for " + argument;
        }
        if (!values.emplace(argument, arguments[++index]).second) {
            return "option given twice: " + argument;
        }
        if (std::string error = check_value(*spec, values.at(argument)); !error.empty()) {
            return error;
        }
    }
    if (folders.size() != 1 || folders.front().empty()) {
        return "give exactly one OUT_DIR";
    }
    return {};
}

GalleryOptions to_options(const std::string& out_dir, const std::map<std::string, std::string>& values)
{
    const auto value_of = [&values](const char* name, const std::string& fallback) {
        const auto found = values.find(name);
        return found == values.end() ? fallback : found->second;
    };
    GalleryOptions options;
    options.out_dir = out_dir;
    options.game = game_mode_from_value(value_of("--game", "horizon")).value_or(GameMode::HORIZON);
    options.ui_language = value_of("--ui-language", options.ui_language);
    options.tooltip_language = value_of("--tooltip-language", options.tooltip_language);
    // Cannot throw for checked arguments: the table lists only whole numbers, and "125" becomes
    // 125.
    options.scale_percent = std::stoll(value_of("--scale", "100"));
    options.scenario = value_of("--scenario", options.scenario);
    return options;
}

bool asks_for_usage(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& argument) { return argument == "--help" || argument == "-h"; });
}

}  // namespace

GalleryOptionsResult parse_gallery_options(const std::vector<std::string>& arguments)
{
    if (asks_for_usage(arguments)) {
        return {{}, {}, true};
    }
    std::vector<std::string> folders;
    std::map<std::string, std::string> values;
    if (std::string error = collect(arguments, folders, values); !error.empty()) {
        return {{}, error};
    }
    return {to_options(folders.front(), values), {}};
}

std::string gallery_usage()
{
    return "usage: korvane-gallery OUT_DIR [--game horizon|motorsport] [--ui-language EN|ES]\n"
           "                       [--tooltip-language EN|KR|CN|ES] [--scale 90|100|110|125]\n"
           "                       [--scenario NAME|all]\n"
           "       korvane-gallery --help | -h\n"
           "Renders every page, dialog, menu and HUD of the window, after the scenario's\n"
           "telemetry, into OUT_DIR as page-<id>.png, dialog-<name>.png, menu-<name>.png\n"
           "and hud-<name>.png, and prints each file it writes. --help or -h prints this\n"
           "and renders nothing.\n";
}

}  // namespace orv::gallery
