/*
 * Checks how the controller's audio device and its sound server card are identified from text. The
 * first tests work on device listings: they take the ALSA card number out of a device name, find a
 * device by name and pick the sound server's client device. The later ones pass two JSON listings,
 * cards and sinks, with an ALSA card number to sound_server_card_from, which joins them into one
 * SoundServerCard. Its fields then go into four_channel_advice, whose text must hold a usable
 * command or a placeholder.
 */
#include "ondrel/audio_device_choice.h"
#include "ondrel/sound_server_card.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orv::ondrel {
namespace {

TEST(AudioDeviceChoice, TheAlsaCardComesFromAHardwareDeviceNameOnly)
{
    // The number counts only inside a closing "(hw:card,device)", so a bare "hw:2,0" gives
    // nothing, while a trailing space does no harm. 99999999999 does not fit an int and must give
    // no card, not a wrapped number.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"DualSense Wireless Controller: USB Audio (hw:2,0)", 2},
        {"Some Card: Digital (hw:12,3) ", 12},
        {"pulse", std::nullopt},
        {"default", std::nullopt},
        {"surround40:CARD=Controller,DEV=0", std::nullopt},
        {"hw:2,0", std::nullopt},
        {"Speakers (Wireless Controller)", std::nullopt},
        {"Card (hw:99999999999,0)", std::nullopt},
    };
    for (const auto& [name, card] : cases) {
        EXPECT_EQ(alsa_card_of(name), card) << name;
    }
}

TEST(AudioDeviceChoice, DevicesAreFoundAsTheListingNamesThem)
{
    // The index values differ from the positions in the vector: the controller has index 3 but
    // stands second. A result that mixed up the two would show.
    const std::vector<AudioDevice> devices{
        {.index = 0, .name = "HDA Intel PCH: ALC887 Analog (hw:0,0)", .output_channels = 8},
        {.index = 3, .name = "DualSense Wireless Controller: USB Audio (hw:2,0)", .output_channels = 4},
        {.index = 5, .name = "pulse", .output_channels = 32},
        {.index = 6, .name = "default", .output_channels = 32},
    };
    // Case and outer spaces are ignored, but the whole name has to match, which is why "DualSense"
    // alone finds nothing below.
    const AudioDevice* found = find_audio_device(devices, "  dualsense wireless controller: usb audio (HW:2,0) ");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->index, 3);
    EXPECT_EQ(find_audio_device(devices, "DualSense"), nullptr);

    // The sound server is reached through its own plugin before "default".
    EXPECT_EQ(sound_server_client_device(devices)->index, 5);
    // The vector is a temporary that ends with this statement, so the result is only compared with
    // null and not kept.
    EXPECT_EQ(sound_server_client_device({devices[0], devices[1]}), nullptr);
    std::vector<AudioDevice> with_pipewire = devices;
    // Added last and with the highest index, so "pipewire" must win over "pulse" by its name and
    // not by its place in the list.
    with_pipewire.push_back({.index = 9, .name = "pipewire", .output_channels = 64});
    EXPECT_EQ(sound_server_client_device(with_pipewire)->index, 9);
}

// Trimmed from what `pactl --format=json list cards` and `list sinks` print.
const QByteArray CARDS = R"([
  {"index": 41, "name": "alsa_card.pci-0000_00_1f.3", "properties": {"alsa.card": "0"},
   "profiles": {"output:analog-stereo": {"priority": 6500, "available": true}},
   "active_profile": "output:analog-stereo"},
  {"index": 57, "name": "alsa_card.usb-Sony_Interactive_Entertainment_Wireless_Controller-00",
   "properties": {"alsa.card": "2", "device.bus": "usb"},
   "profiles": {
     "output:analog-stereo+input:mono-fallback": {"priority": 6501, "available": true},
     "output:analog-surround-40+input:mono-fallback": {"priority": 701, "available": true},
     "output:analog-surround-40": {"priority": 700, "available": true},
     "off": {"priority": 0, "available": true}},
   "active_profile": "output:analog-stereo+input:mono-fallback"}
])";

// The first sink belongs to card 0 and is stereo; only the second, on card 2, takes the given
// channel map. Picking the wrong sink would therefore give the wrong name.
QByteArray sinks_with_channel_map(const char* channel_map)
{
    return QByteArray(R"([{"index": 3, "name": "alsa_output.pci-0000_00_1f.3.analog-stereo",
                           "properties": {"alsa.card": "0"}, "channel_map": "front-left,front-right"},
                          {"index": 88,
                           "name": "alsa_output.usb-Sony_Interactive_Entertainment_Wireless_Controller-00.sink",
                           "properties": {"alsa.card": "2"}, "channel_map": ")") +
           channel_map + R"("}])";
}

TEST(SoundServerCard, ReadsTheCardsSinkItsChannelsAndItsFourChannelProfile)
{
    // Two profiles of card 2 offer four channels. The expected one has the higher priority, 701
    // against 700, and also keeps the input that the active profile has.
    const std::optional<SoundServerCard> stereo =
        sound_server_card_from(CARDS, sinks_with_channel_map("front-left,front-right"), 2);
    ASSERT_TRUE(stereo.has_value());
    EXPECT_EQ(stereo->card_name, "alsa_card.usb-Sony_Interactive_Entertainment_Wireless_Controller-00");
    EXPECT_EQ(stereo->active_profile, "output:analog-stereo+input:mono-fallback");
    EXPECT_EQ(stereo->four_channel_profile, "output:analog-surround-40+input:mono-fallback");
    EXPECT_EQ(stereo->sink_name, "alsa_output.usb-Sony_Interactive_Entertainment_Wireless_Controller-00.sink");
    EXPECT_EQ(stereo->sink_channels, 2);
    const std::string advice = four_channel_advice(*stereo);
    EXPECT_NE(advice.find("pactl set-card-profile " + stereo->card_name + " " + stereo->four_channel_profile),
              std::string::npos);

    // The card listing still shows the stereo profile as active, so the 4 can only come from the
    // four names in the sink's channel map.
    const std::optional<SoundServerCard> surround =
        sound_server_card_from(CARDS, sinks_with_channel_map("front-left,front-right,rear-left,rear-right"), 2);
    ASSERT_TRUE(surround.has_value());
    EXPECT_EQ(surround->sink_channels, 4);
}

TEST(SoundServerCard, NothingForAnUnknownNumberOrTextThatIsNoListing)
{
    // Three ways to get nothing: card 7 is in neither listing, an error message is not JSON, and
    // an object stands where an array of cards belongs.
    EXPECT_FALSE(sound_server_card_from(CARDS, sinks_with_channel_map("mono"), 7).has_value());
    EXPECT_FALSE(sound_server_card_from("Connection failure: Connection refused", "", 2).has_value());
    EXPECT_FALSE(sound_server_card_from(R"({"alsa.card": "2"})", "[]", 2).has_value());

    // A sink the card listing does not show (a card without profiles) still counts.
    const std::optional<SoundServerCard> sink_only =
        sound_server_card_from("[]", sinks_with_channel_map("front-left,front-right,rear-left,rear-right"), 2);
    ASSERT_TRUE(sink_only.has_value());
    EXPECT_EQ(sink_only->sink_channels, 4);
    // With no card entry there is no card name to put into the command, so the advice carries a
    // placeholder instead.
    EXPECT_NE(four_channel_advice(*sink_only).find("<the controller's card>"), std::string::npos);

    // A card whose sink is missing (its profile is off) has no channels to offer.
    const std::optional<SoundServerCard> without_sink = sound_server_card_from(CARDS, "[]", 2);
    ASSERT_TRUE(without_sink.has_value());
    EXPECT_TRUE(without_sink->sink_name.empty());
    EXPECT_EQ(without_sink->sink_channels, 0);
}

}  // namespace
}  // namespace orv::ondrel
