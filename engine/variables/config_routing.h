// Reads and writes the variables that drivers keep, through HII configuration strings.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"

namespace vorn::engine {

// Exactly `width` bytes; more only for a name/value variable whose text is longer.
Result<Bytes> ExtractVariableConfig(const VariableInfo& variable, size_t offset, size_t width);
EFI_STATUS RouteVariableConfig(const VariableInfo& variable, ByteSpan value);

// The header that names the variable on the driver that owns its package list.
Result<std::u16string> MakeConfigHeader(const VariableInfo& variable);

// Sends the configuration string of an ACTION question, if it has one.
EFI_STATUS RouteActionConfig(const ControlInfo& control);

}  // namespace vorn::engine
