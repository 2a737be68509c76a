// MD5 as CHAP needs it: the digest of one buffer.
#pragma once

#include <array>

#include "platform/base/bytes.h"

namespace vorn::net {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(ByteSpan message);

}  // namespace vorn::net
