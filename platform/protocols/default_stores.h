// The firmware build's default values for the setup variables: two images in the record format of
// its NVRAM, each kept in a variable.
//
// An image holds records from its first byte on, and a table of GUIDs that grows down from its end.
#pragma once

#include "platform/base/flags.h"
#include "platform/uefi/abi/firmware_volume.h"
#include "platform/uefi/variable.h"

namespace vorn {

inline constexpr EFI_GUID kDefaultStoreGuid = "4599D26F-1A11-49B8-B91F-858745CFF824"_guid;
inline constexpr uefi::VariableKey kStdDefaultsVariable{u"StdDefaults", kDefaultStoreGuid};
inline constexpr uefi::VariableKey kMfgDefaultsVariable{u"MfgDefaults", kDefaultStoreGuid};

enum class NvarFlag : uint8_t {
  kAsciiName = 0x02,
  kStoredGuid = 0x04,  // Else a byte indexes the table.
  kDataOnly = 0x08,    // A later version of a variable, without GUID and name.
  kExtension = 0x10,
  kValid = 0x80,
};

// The GUID or its index follows, then the terminated name, the data and any extension. An
// extension starts with its flags and ends with its own 16-bit size.
struct [[gnu::packed]] NvarRecord {
  static constexpr uint32_t kSignature = 0x5241564E;  // "NVAR"
  // What erased flash reads as.
  static constexpr uint16_t kNoSize = 0xFFFF;
  static constexpr uint32_t kNoNext = 0xFFFFFF;
  static constexpr uint8_t kNoFlags = 0xFF;
  // The extension's flag that says: `size`, `flags` and all that follows add up to zero.
  static constexpr uint8_t kExtensionHasChecksum = 0x01;

  uint32_t signature;
  uint16_t size;
  Size24 next;  // From this record to the one with the next version of its data.
  Flags<NvarFlag> flags;
};
static_assert(sizeof(NvarRecord) == 10);

struct NvarVariable {
  uefi::VariableName name;
  ByteSpan data;  // Its last version, as a part of the image.
};

// Records that are not well-formed are passed over for as long as their sizes allow.
std::vector<NvarVariable> ListNvarVariables(ByteSpan image);
Result<ByteSpan> NvarGetVariable(std::span<const NvarVariable> store, const uefi::VariableKey& key);

}  // namespace vorn
