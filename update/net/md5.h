// MD5 as CHAP needs it: the digest of one buffer.
#pragma once

#include <array>

#include "platform/base/bytes.h"

namespace vorn::net {

using Md5Sum = std::array<uint8_t, 16>;

Md5Sum MD5Digest(ByteSpan message);

}  // namespace vorn::net
