/*
 * Checks the order and uniqueness of the device names offered to the user. The fallback lists join
 * saved, scanned and registered names, keeping the first occurrence of each, and adopting a scan
 * updates the candidates, registered names and highlight of one device state together.
 */
#include "runtime/device_name_lists.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Names = std::vector<std::string>;

TEST(DeviceNameListsTest, DualSenseFallbackPutsUnlistedSavedDeviceFirst)
{
    DualSenseDeviceState device;
    device.candidates = {"A", "B"};
    device.registered_candidates = {"B", "C"};
    device.selected_device = "S";
    // S is in neither list, so it goes in front. C is already registered, so selecting it below
    // leaves it in its place at the end.
    EXPECT_EQ(dualsense_fallback_names(device), (Names{"S", "A", "B", "C"}));

    device.selected_device = "C";
    EXPECT_EQ(dualsense_fallback_names(device), (Names{"A", "B", "C"}));
}

TEST(DeviceNameListsTest, AudioFallbackTrimsDropsEmptiesAndRepeats)
{
    OptionState options;
    options.dsx_audio_device = " Speakers ";
    DualSenseDeviceState device;
    device.selected_device = "Pad";
    device.highlighted_device = "  ";
    device.candidates = {"Pad ", "Speakers", "Other"};
    device.registered_candidates = {"Old", "Other"};
    // Names are trimmed before they are compared, so "Pad " repeats the selected "Pad". The blank
    // highlight is dropped, and the second "Other" adds nothing.
    EXPECT_EQ(audio_output_fallback_names(options, device), (Names{"Speakers", "Pad", "Other", "Old"}));
}

TEST(DeviceNameListsTest, AdoptingScanRegistersNewNamesInFrontAndMovesHighlight)
{
    struct Case {
        const char* name;
        std::string highlighted;
        std::string selected;
        Names scanned;
        Names registered_after;
        std::string highlighted_after;
    };
    // New names are put in front one at a time, which reverses them: A then B before "Known" gives
    // B, A, Known. The highlight stays if it was scanned, otherwise moves to the selected device
    // if that was scanned, then to the first candidate, and ends empty when there is none.
    const Case cases[] = {
        {"highlight kept", "B", "", {"A", "B"}, {"B", "A", "Known"}, "B"},
        {"saved device highlighted", "Gone", "A", {"A", "B"}, {"B", "A", "Known"}, "A"},
        {"first candidate highlighted", "Gone", "Gone", {"B", "Known"}, {"B", "Known"}, "B"},
        {"empty scan clears highlight, keeps registered", "Gone", "A", {}, {"Known"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DualSenseDeviceState device;
        device.registered_candidates = {"Known"};
        device.highlighted_device = c.highlighted;
        device.selected_device = c.selected;
        adopt_scanned_candidates(device, c.scanned);
        EXPECT_EQ(device.candidates, c.scanned);
        EXPECT_EQ(device.registered_candidates, c.registered_after);
        EXPECT_EQ(device.highlighted_device, c.highlighted_after);
    }
}

}  // namespace
}  // namespace orv
