// What choosing a value at one place does to a whole order. Each function gives the new contents of
// the cached variable; `offset` is the place's byte offset in it.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"

namespace vorn::post {

Result<Bytes> SetBootOrderItem(uint16_t value, size_t offset);
Result<Bytes> SetDriverOrderItem(uint16_t value, size_t offset);
// Within the current legacy group.
Result<Bytes> SetLegacyOrderItem(uint16_t value, size_t offset);

enum class StepDirection : bool { kDown, kUp };

// The value that + or - chooses at that offset: the enabled neighbour's, if there is one.
Result<uint16_t> LegacyOrderStepValue(size_t offset, StepDirection direction);

}  // namespace vorn::post
