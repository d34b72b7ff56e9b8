// Registering a device on the DualSense page starts the real output server
// for it: the name the user picked reaches the server intact, as one
// argument, whatever characters it holds.
// The window's header first: the engines it includes come before any Qt header.
#include "shell/main_window_fixture.h"

#include "end_to_end/live_output_package.h"
#include "output/output_service_process_manager.h"
#include "persistence/settings_store.h"

#include <gtest/gtest.h>

#include <QDir>

#include <string>

namespace orv {
namespace {

using test::LiveOutputPackage;
using test::MainWindowHarness;

constexpr int SERVER_LOG_WAIT_MS = 5000;

TEST(DualSenseRegistrationEndToEnd, TheRegisteredDeviceIsTheOneTheStartedServerOpens)
{
    LiveOutputPackage package(ONDREL_PATH);
    ASSERT_TRUE(package.error().empty()) << package.error();
    // Quotes, a pipe and a semicolon: a shell would split or run this.
    const std::string device = "DualSense \"Edge\" | Wireless Controller; echo x";

    MainWindowHarness harness;
    harness.saved_state().dualsense_device.registered_candidates = {device};
    harness.adjust_options = [&package](MainWindowOptions& options) {
        options.bridge.output.app_root = package.root();
        // Real pauses: a start waits until the new server listens.
        options.sleeper = nullptr;
    };
    harness.create();
    MainWindow& window = harness.window();

    window._select_dualsense_candidate(QString::fromStdString(device));
    window._request_dualsense_save_device();

    ASSERT_EQ(harness.window_dialogs.boxes.size(), 1u);
    EXPECT_EQ(harness.window_dialogs.boxes[0].title, QStringLiteral("DualSense Device Saved"));
    EXPECT_EQ((*load_settings_snapshot(harness.settings_path()))["dualsense_device"]["selected_device"], device);
    ASSERT_TRUE(window.engine->output_runtime().live()) << window.state.footer.message << "\n"
                                                        << window.state.footer.details;
    EXPECT_EQ(window.state.dualsense_status, DualSenseStatus::CONNECTED) << window.state.footer.details;

    const std::string server_log =
        QDir(QString::fromStdString(window.engine->output_runtime().service_plan().logs_root))
            .filePath(QString::fromUtf8(OUTPUT_SERVER_STDOUT_LOG.data(), OUTPUT_SERVER_STDOUT_LOG.size()))
            .toStdString();
    EXPECT_TRUE(test::wait_for_text_in_file(server_log, "output device: \"" + device + "\" (command line)",
                                            SERVER_LOG_WAIT_MS))
        << server_log;
}

}  // namespace
}  // namespace orv
