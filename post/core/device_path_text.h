// A short text of a device path, one piece per node, for naming controllers where there is no
// room for the firmware's full text.
#pragma once

#include <optional>
#include <string>

#include "platform/base/bytes.h"

namespace vorn::post {

// At most this many characters; a longer text is cut.
inline constexpr size_t kDevicePathTextLength = 511;

// Reads the nodes up to the end node. Nothing when a node is shorter than its header or than the
// data its kind needs, or when the path runs out before its end node.
std::optional<std::u16string> DevicePathToDisplayText(ByteSpan path);

}  // namespace vorn::post
