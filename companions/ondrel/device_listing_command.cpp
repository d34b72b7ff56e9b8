#include "ondrel/device_listing_command.h"

#include "ondrel/output_device_list.h"

#include <cstdlib>

namespace orv::ondrel {

int run_device_listing(std::ostream& out, std::ostream& err)
{
    const OutputDeviceListing listing = list_output_devices_within(DEVICE_LISTING_BUDGET);
    if (!listing.ok) {
        err << "Ondrel: device listing failed: " << listing.error << std::endl;
        if (listing.timed_out) {
            // The library's thread is still blocked inside it; a normal exit
            // would tear the library down under that thread.
            out.flush();
            std::_Exit(1);
        }
        return 1;
    }
    for (const std::string& name : listing.names) {
        out << name << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace orv::ondrel
