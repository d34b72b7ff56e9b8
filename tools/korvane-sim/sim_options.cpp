/*
 * Checks the command line and turns it into SimOptions in two passes: one splits the arguments
 * into unique name and value pairs, the other validates the values and copies them over the
 * defaults. Each pass returns an empty string on success or the message for the user, and the
 * first error stops the work. Options may be partly filled by then, so callers must test the error
 * before using them.
 */
#include "korvane-sim/sim_options.h"

#include "korvane-sim/scenarios.h"

#include <QHostAddress>
#include <QString>

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <optional>

namespace orv::sim {

namespace {

constexpr double MAX_RATE_HZ = 1000.0;

// Succeeds only when the whole text is one number in range: "60x" stops before the end and fails,
// and 70000 overflows a 16-bit port. from_chars ignores the locale and skips no leading spaces.
template <typename Number>
std::optional<Number> parse_number(const std::string& text)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || last != end) {
        return std::nullopt;
    }
    return value;
}

// Reads `--name value` pairs; every option may appear once.
std::string collect_pairs(const std::vector<std::string>& arguments, std::map<std::string, std::string>& values)
{
    static const std::set<std::string> known{"--game", "--scenario", "--seed", "--rate", "--out", "--send", "--stamps"};
    // Names sit at even indexes, and the argument after one is taken as its value unchecked, even
    // if it starts with dashes.
    for (std::size_t index = 0; index < arguments.size(); index += 2) {
        const std::string& name = arguments[index];
        if (!known.contains(name)) {
            return "unknown option: " + name;
        }
        if (index + 1 >= arguments.size()) {
            return "missing value for " + name;
        }
        // emplace keeps the first value and reports false for a repeated name.
        if (!values.emplace(name, arguments[index + 1]).second) {
            return "option given twice: " + name;
        }
    }
    return {};
}

std::string apply_send(const std::string& target, SimOptions& options)
{
    // The last colon splits host from port, so an IPv6 address keeps its own: [::1]:5300 splits at
    // index 5 into [::1] and 5300.
    const auto colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return "--send needs HOST:PORT";
    }
    const auto port = parse_number<std::uint16_t>(target.substr(colon + 1));
    if (!port || *port == 0) {
        return "invalid port in --send: " + target;
    }
    std::string host = target.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);  // an IPv6 address in brackets, as in URLs
    }
    // QHostAddress parses literal addresses and does no name lookup, so other host names are
    // rejected here.
    if (host != "localhost" && QHostAddress(QString::fromStdString(host)).isNull()) {
        return "--send needs an IP address or localhost, not " + host;
    }
    options.send_host = host;
    options.send_port = *port;
    return {};
}

std::string apply_values(const std::map<std::string, std::string>& values, SimOptions& options)
{
    const auto game = values.find("--game");
    if (game == values.end() || (game->second != "horizon" && game->second != "motorsport")) {
        return "--game must be horizon or motorsport";
    }
    options.game = game->second == "motorsport" ? GameMode::MOTORSPORT : GameMode::HORIZON;
    const auto scenario = values.find("--scenario");
    if (scenario == values.end()
        || (scenario->second != ALL_SCENARIOS && find_scenario(scenario->second) == nullptr)) {
        return "--scenario must name a scenario (see --list) or be all";
    }
    options.scenario = scenario->second;
    if (const auto seed = values.find("--seed"); seed != values.end()) {
        const auto value = parse_number<std::uint32_t>(seed->second);
        if (!value) {
            return "--seed must be an integer from 0 to 4294967295";
        }
        options.seed = *value;
    }
    if (const auto rate = values.find("--rate"); rate != values.end()) {
        const auto value = parse_number<double>(rate->second);
        // from_chars accepts nan and inf. NaN compares false with both limits, so it takes
        // isfinite to reject it.
        if (!value || !std::isfinite(*value) || *value <= 0.0 || *value > MAX_RATE_HZ) {
            return "--rate must be a number of Hz above 0 and at most 1000";
        }
        options.rate_hz = *value;
    }
    const bool has_out = values.contains("--out");
    const bool has_send = values.contains("--send");
    // Equal flags mean that both were given or neither.
    if (has_out == has_send) {
        return "give exactly one of --out FILE and --send HOST:PORT";
    }
    if (const auto stamps = values.find("--stamps"); stamps != values.end()) {
        if (!has_send || stamps->second.empty()) {
            return "--stamps FILE goes with --send";
        }
        options.stamps_path = stamps->second;
    }
    if (has_out) {
        options.out_path = values.at("--out");
        return options.out_path.empty() ? "--out needs a file name" : std::string{};
    }
    return apply_send(values.at("--send"), options);
}

}  // namespace

SimOptionsResult parse_sim_options(const std::vector<std::string>& arguments)
{
    SimOptionsResult result;
    // --list is accepted only on its own. Used as an option name beside other arguments, it is
    // rejected by collect_pairs, whose known set lacks it.
    if (arguments.size() == 1 && arguments.front() == "--list") {
        result.options.list = true;
        return result;
    }
    if (arguments.empty()) {
        result.error = "no options given";
        return result;
    }
    std::map<std::string, std::string> values;
    result.error = collect_pairs(arguments, values);
    if (result.error.empty()) {
        result.error = apply_values(values, result.options);
    }
    return result;
}

std::string sim_usage()
{
    return "usage: korvane-sim --list\n"
           "       korvane-sim --game horizon|motorsport --scenario NAME|all [--seed N] [--rate HZ]\n"
           "                   (--out FILE | --send HOST:PORT [--stamps FILE])\n";
}

}  // namespace orv::sim
