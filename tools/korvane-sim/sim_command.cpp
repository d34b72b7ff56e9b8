/*
 * Carries one simulator command from its arguments to an exit code. The options choose between
 * printing the scenario list and building a packet sequence, which then goes either into a capture
 * file or out over UDP. The output helpers report failure as a non-empty string, so a single check
 * at the end turns it into a message and exit code 1.
 */
#include "korvane-sim/sim_command.h"

#include "korvane-sim/scenarios.h"
#include "korvane-sim/sim_options.h"
#include "korvane-sim/sim_output.h"

#include <QSaveFile>

#include <cstdint>
#include <vector>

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

// One line per datagram sent: the steady clock in nanoseconds as it left.
std::string write_stamps(const std::string& path, const std::vector<std::int64_t>& sent_ns)
{
    // QSaveFile writes to a temporary file and replaces the target on commit. A failed write makes
    // commit return false, so the loop needs no checks.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return "cannot write " + path + ": " + file.errorString().toStdString();
    }
    for (const std::int64_t stamp : sent_ns) {
        file.write(QByteArray::number(static_cast<qlonglong>(stamp)).append('\n'));
    }
    return file.commit() ? std::string{} : "cannot write " + path + ": " + file.errorString().toStdString();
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
    std::vector<std::int64_t> sent_ns;
    // An empty out_path means --send, because the parser accepts exactly one of the two. The null
    // pointer turns stamping off.
    std::string failure =
        options.out_path.empty()
            ? send_sim_packets(options.send_host, options.send_port, packets, options.game,
                               options.stamps_path.empty() ? nullptr : &sent_ns)
            : write_sim_capture(QString::fromStdString(options.out_path), packets, options.game);
    // A send that fails midway skips this, so an incomplete run writes no stamps file.
    if (failure.empty() && !options.stamps_path.empty()) {
        failure = write_stamps(options.stamps_path, sent_ns);
    }
    if (!failure.empty()) {
        err << "korvane-sim: " << failure << '\n';
        return EXIT_FAILED;
    }
    return 0;
}

}  // namespace orv::sim
