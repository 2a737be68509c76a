// Reads the images of the default stores.
#pragma once

#include "platform/protocols/default_stores.h"

namespace vorn::engine {

// The variable's last version, as a part of `image`. Records that are not well-formed are passed
// over for as long as their sizes allow.
Result<ByteSpan> NvarGetVariable(ByteSpan image, const uefi::VariableKey& key);

}  // namespace vorn::engine
