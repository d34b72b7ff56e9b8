/*
 * Finds a DualSense controller through hidapi and wraps the opened handle as a link for reading
 * and writing reports. The connector starts the library once; each connect walks the enumerated
 * devices, keeps the first controller that opens and counts the matching ones after it. Failures
 * come back as text in the attempt or the error argument. Built without hidapi, the same factory
 * returns a connector whose attempts carry only an explanation.
 */
#include "ondrel/dualsense_link.h"


#ifdef ONDREL_HAVE_HIDAPI
#include <hidapi.h>

#include <cerrno>
#include <cwchar>
#include <vector>
#endif

namespace orv::ondrel {

#ifdef ONDREL_HAVE_HIDAPI

namespace {

// Asking for the calibration feature report switches a controller on
// Bluetooth from its basic input report to the full one.
constexpr unsigned char CALIBRATION_FEATURE_REPORT = 0x05;
constexpr std::size_t CALIBRATION_FEATURE_SIZE = 41;

bool is_dualsense(const hid_device_info& info)
{
    return info.vendor_id == SONY_VENDOR_ID &&
           (info.product_id == DUALSENSE_PRODUCT_ID || info.product_id == DUALSENSE_EDGE_PRODUCT_ID);
}

ControllerTransport transport_of([[maybe_unused]] const hid_device_info& info)
{
#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 13, 0)
    // The bus type exists in hidapi only from 0.13.0; with an older library every controller is
    // taken to be on USB.
    return info.bus_type == HID_API_BUS_BLUETOOTH ? ControllerTransport::Bluetooth : ControllerTransport::Usb;
#else
    return ControllerTransport::Usb;
#endif
}

// Turns hidapi's wide error text into plain chars: ASCII is kept, anything beyond becomes a
// question mark, and null gives a fixed text.
std::string narrow(const wchar_t* text)
{
    if (text == nullptr) {
        return "unknown error";
    }
    std::string result;
    for (; *text != L'\0'; ++text) {
        result.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    }
    return result;
}

// hidraw refuses a node the user has no rights to with EACCES; the text of
// the error says so on every platform hidapi supports.
bool refused_for_permission(const std::string& error, int error_number)
{
    // The first letter is left out so that both "Permission denied" and "permission denied" match.
    return error_number == EACCES || error.find("ermission denied") != std::string::npos ||
           error.find("Access is denied") != std::string::npos;
}

// Owns the open handle from construction until the destructor closes it, hence no copying: two
// copies would close it twice.
class HidapiLink final : public DualSenseLink {
public:
    HidapiLink(hid_device* device, ControllerTransport transport, std::string path, unsigned short product_id)
        : device_(device), transport_(transport), path_(std::move(path)), product_id_(product_id)
    {
        // Non-blocking mode makes a read return 0 at once when no report is waiting, instead of
        // holding up the calling thread.
        hid_set_nonblocking(device_, 1);
        if (transport_ == ControllerTransport::Bluetooth) {
            std::vector<unsigned char> feature(CALIBRATION_FEATURE_SIZE, 0);
            // hidapi expects the report number in the first byte of the buffer. The request is
            // made for its effect on the controller, so the answer and the result are dropped.
            feature[0] = CALIBRATION_FEATURE_REPORT;
            hid_get_feature_report(device_, feature.data(), feature.size());
        }
    }
    ~HidapiLink() override { hid_close(device_); }
    HidapiLink(const HidapiLink&) = delete;
    HidapiLink& operator=(const HidapiLink&) = delete;

    ControllerTransport transport() const override { return transport_; }

    std::string description() const override
    {
        return std::string(product_id_ == DUALSENSE_EDGE_PRODUCT_ID ? "DualSense Edge" : "DualSense") + " over " +
               (transport_ == ControllerTransport::Usb ? "USB" : "Bluetooth") + " (" + path_ + ")";
    }

    bool write(std::span<const std::uint8_t> report, std::string& error) override
    {
        if (hid_write(device_, report.data(), report.size()) < 0) {
            error = narrow(hid_error(device_));
            return false;
        }
        return true;
    }

    int read(std::span<std::uint8_t> buffer, std::string& error) override
    {
        // A positive size is the length of one report and 0 means none is waiting; only a negative
        // result becomes GONE.
        const int size = hid_read(device_, buffer.data(), buffer.size());
        if (size < 0) {
            error = narrow(hid_error(device_));
            return GONE;
        }
        return size;
    }

private:
    hid_device* device_;
    ControllerTransport transport_;
    std::string path_;
    unsigned short product_id_;
};

class HidapiConnector final : public DualSenseConnector {
public:
    HidapiConnector() : initialised_(hid_init() == 0) {}
    ~HidapiConnector() override
    {
        // The exit call is paired with a successful start only.
        if (initialised_) {
            hid_exit();
        }
    }
    HidapiConnector(const HidapiConnector&) = delete;
    HidapiConnector& operator=(const HidapiConnector&) = delete;

    ConnectAttempt connect() override
    {
        if (!initialised_) {
            ConnectAttempt failed;
            failed.problem = "the HID library could not start: " + narrow(hid_error(nullptr));
            return failed;
        }
        // Product 0 matches every product of the vendor, so the list can hold other devices and
        // is_dualsense has to sort them out.
        hid_device_info* const devices = hid_enumerate(SONY_VENDOR_ID, 0);
        ConnectAttempt attempt;
        for (const hid_device_info* info = devices; info != nullptr; info = info->next) {
            if (!is_dualsense(*info)) {
                continue;
            }
            // Once a link is open, further controllers are only counted. One that failed to open
            // leaves the link empty, so the next is still tried.
            if (attempt.link) {
                ++attempt.other_controllers;
                continue;
            }
            open(*info, attempt);
        }
        // The list owns the path strings; the link has its own copy of the path by now.
        hid_free_enumeration(devices);
        return attempt;
    }

private:
    static void open(const hid_device_info& info, ConnectAttempt& attempt)
    {
        // Cleared first, so that a value left by an earlier call is not taken for the reason this
        // open failed.
        errno = 0;
        hid_device* const device = hid_open_path(info.path);
        if (device == nullptr) {
            // Saved before the error text is fetched and copied, as those calls may change errno.
            const int error_number = errno;
            const std::string error = narrow(hid_error(nullptr));
            attempt.problem = std::string("cannot open the controller at ") + info.path + ": " + error;
            // Stays true once any controller was refused, even if a later one fails for another
            // reason.
            attempt.permission_denied = attempt.permission_denied || refused_for_permission(error, error_number);
            return;
        }
        // A controller that opens wipes the problem noted for one tried before it.
        attempt.problem.clear();
        attempt.link = std::make_unique<HidapiLink>(device, transport_of(info), info.path, info.product_id);
    }

    bool initialised_;
};

}  // namespace

std::unique_ptr<DualSenseConnector> make_hid_connector()
{
    return std::make_unique<HidapiConnector>();
}

#else

namespace {

// Stands in for the real connector behind the same interface, so callers need no build switch:
// they see an attempt without a link and a problem to report.
class UnavailableConnector final : public DualSenseConnector {
public:
    ConnectAttempt connect() override
    {
        ConnectAttempt failed;
        failed.problem = "this build has no HID support (built without hidapi); the controller cannot be driven";
        return failed;
    }
};

}  // namespace

std::unique_ptr<DualSenseConnector> make_hid_connector()
{
    return std::make_unique<UnavailableConnector>();
}

#endif

}  // namespace orv::ondrel
