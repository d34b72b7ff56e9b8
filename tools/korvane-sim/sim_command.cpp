#include "korvane-sim/sim_command.h"

#include "korvane-sim/scenarios.h"
#include "korvane-sim/sim_options.h"
#include "korvane-sim/sim_output.h"

namespace orv::sim {

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

void print_list(std::ostream& out)
{
    for (const Scenario& scenario : scenarios()) {
        out << scenario.name << "  " << scenario.description << '\n';
    }
}

}  // namespace

int run_sim(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const SimOptionsResult parsed = parse_sim_options(arguments);
    if (!parsed.error.empty()) {
        err << "korvane-sim: " << parsed.error << '\n' << sim_usage();
        return EXIT_USAGE;
    }
    const SimOptions& options = parsed.options;
    if (options.list) {
        print_list(out);
        return 0;
    }
    const auto packets = build_scenario_packets(options.scenario, options.seed, options.rate_hz);
    const std::string failure =
        options.out_path.empty()
            ? send_sim_packets(options.send_host, options.send_port, packets, options.game)
            : write_sim_capture(QString::fromStdString(options.out_path), packets, options.game);
    if (!failure.empty()) {
        err << "korvane-sim: " << failure << '\n';
        return EXIT_FAILED;
    }
    return 0;
}

}  // namespace orv::sim
