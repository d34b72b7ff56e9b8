// A capture file as korvane-replay and the capture tests read it: the bytes
// as a pcap or pcapng file read record by record through libpcap, each
// record unwrapped down to its UDP datagram. The bytes are also unwrapped as
// one captured frame of every link type the reader supports, whole and cut
// short.
#include "capture/capture_reader.h"
#include "capture/udp_packet_decoder.h"
#include "fuzz_finding.h"
#include "fuzz_scratch_folder.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

using orv::fuzz::expect;

// Above every link type number libpcap hands out for the frames we read.
constexpr int LINK_TYPE_LIMIT = 300;

void read_capture_file(const std::string& path)
{
    orv::CaptureReader reader;
    if (!reader.open(QString::fromStdString(path)).ok()) {
        return;
    }
    for (;;) {
        const orv::CaptureReadStep step = reader.next();
        if (!step.datagram) {
            return;
        }
        expect(step.error.empty(), "a datagram came with an error");
    }
}

void unwrap_frame(std::span<const std::uint8_t> frame)
{
    for (int link_type = 0; link_type < LINK_TYPE_LIMIT; ++link_type) {
        if (!orv::is_supported_link_type(link_type)) {
            continue;
        }
        // Whole on the wire, and longer there than the capture kept.
        for (const std::size_t original_length : {frame.size(), frame.size() + 64}) {
            const orv::DecodedUdpPacket packet = orv::decode_udp_packet(link_type, frame, original_length);
            if (packet.outcome == orv::UdpDecodeOutcome::DATAGRAM) {
                expect(packet.payload.data() >= frame.data() &&
                           packet.payload.data() + packet.payload.size() <= frame.data() + frame.size(),
                       "a datagram lies outside its frame");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    read_capture_file(orv::fuzz::ScratchFolder::instance().write("capture", data, size));
    unwrap_frame(std::span(data, size));
    return 0;
}
