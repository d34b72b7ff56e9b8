/*
 * Parses the options and runs one action, whose exit code it returns. Parsing must succeed first,
 * so "--help" beside an unknown option still ends with code 2. Help wins over the device listing,
 * and either one keeps the server from starting.
 */
#include "ondrel/ondrel_program.h"

#include "ondrel/device_listing_command.h"
#include "ondrel/ondrel_options.h"
#include "ondrel/ondrel_service.h"

namespace orv::ondrel {

namespace {

constexpr int BAD_OPTIONS_EXIT_CODE = 2;

}  // namespace

int run_ondrel(std::span<const std::string> arguments, std::ostream& out, std::ostream& err)
{
    const ParsedOndrelOptions parsed = parse_ondrel_options(arguments);
    if (!parsed.options) {
        err << "Ondrel: " << parsed.error << "\nTry 'Ondrel --help' for the options." << std::endl;
        return BAD_OPTIONS_EXIT_CODE;
    }
    if (parsed.options->help) {
        out << ondrel_usage() << std::flush;
        return 0;
    }
    if (parsed.options->list_output_devices) {
        return run_device_listing(out, err);
    }
    return serve(*parsed.options, out, err);
}

}  // namespace orv::ondrel
