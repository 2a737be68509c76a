// What each fuzzer defines.
#pragma once

#include "platform/base/assert.h"
#include "platform/base/bytes.h"

namespace vorn::test {

// Well-formed inputs to start from. They are built by code, so that they follow the formats.
std::vector<Bytes> FuzzSeeds();

// Must neither crash, hang nor leak, whatever the input. VORN_ASSERT checks anything further.
void FuzzOne(ByteSpan input);

}  // namespace vorn::test
