// Lists of signatures as the key variables hold them, one list after another, each a header, a
// header extension and signatures of one size that begin with their owner's GUID.
#pragma once

#include <vector>

#include "platform/base/byte_reader.h"
#include "platform/uefi/abi/types.h"

namespace vorn::post {

inline constexpr size_t kMaxSignatureData = 0x20000;

struct [[gnu::packed]] SignatureListHeader {
  EFI_GUID type;
  uint32_t list_size;
  uint32_t header_size;
  uint32_t signature_size;
};
static_assert(sizeof(SignatureListHeader) == 28);

inline constexpr size_t kSignatureOwnerSize = sizeof(EFI_GUID);

inline constexpr EFI_GUID kX509SignatureType = "A5C059A1-94E4-4AA7-87B5-AB155C2BF072"_guid;
inline constexpr EFI_GUID kRsa2048SignatureType = "3C5766E8-269C-4E34-AA14-ED776E85B3B6"_guid;

struct SignatureList {
  size_t offset;  // Where the list starts in the data.
  SignatureListHeader header;
  ByteSpan bytes;       // The whole list, header included.
  ByteSpan signatures;  // After the header and its extension.
};

// The lists up to the first that is shorter than `min_size`, longer than `max_size` or runs past
// the data.
std::vector<SignatureList> WalkSignatureLists(ByteSpan data, size_t min_size, size_t max_size);

// The number of signatures, or EFI_SECURITY_VIOLATION unless every list is whole, of a known type
// and without a header extension, and its signatures at least hold an owner and fit in it.
Result<size_t> ValidateSignatureLists(ByteSpan data);

}  // namespace vorn::post
