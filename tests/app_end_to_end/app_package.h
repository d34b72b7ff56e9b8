#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

namespace orv::test {

// The ports one run of the application uses, all free on 127.0.0.1 a moment
// before the run.
struct AppPorts {
    std::uint16_t telemetry_input = 0;
    std::uint16_t output_events = 0;
    std::uint16_t dualsense_input = 0;
};

// Three distinct free UDP ports: bound to port 0 together, read,
// released.
AppPorts free_app_ports();

// A package folder laid out like the built one, in a temp folder: the
// korvane executable, Resource/, config_presets/ and runtime/Ondrel, with a
// settings file in user_data/ that names a saved DualSense (so the output
// server starts) and the telemetry input port to listen on.
class AppPackage {
public:
    static constexpr const char* DEVICE = "DualSense Wireless Controller";

    AppPackage() = default;

    // Empty on success, else what is missing.
    std::string create(std::uint16_t telemetry_input_port);

    QString root() const { return folder_.path(); }
    QString executable() const;
    QString file(const QString& relative) const { return folder_.filePath(relative); }

private:
    std::string copy_programs();
    std::string write_settings(std::uint16_t telemetry_input_port);

    QTemporaryDir folder_;
};

}  // namespace orv::test
