#pragma once

#include "capture/capture_reader.h"

#include <functional>
#include <string>

namespace orv {

// Hands each datagram of the capture, as it is read, to `visit` with its time
// in seconds since the capture's first datagram. Returns the reading error,
// empty when the capture ended cleanly.
std::string for_each_captured_datagram(
    CaptureReader& reader, const std::function<void(const CapturedDatagram& datagram, double seconds)>& visit);

}  // namespace orv
