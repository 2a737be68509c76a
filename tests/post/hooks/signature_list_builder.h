// Signature lists as a key page or an enrolment tool writes them.
#pragma once

#include "platform/base/byte_writer.h"
#include "post/hooks/signature_lists.h"

namespace vorn::test {

inline constexpr EFI_GUID kSha256SignatureType = "C1C41626-504C-4092-ACA9-41F936934328"_guid;
inline constexpr EFI_GUID kSignatureOwner = "3A0B2C5D-6E7F-4819-8A2B-3C4D5E6F7081"_guid;

struct ListShape {
  EFI_GUID type = kSha256SignatureType;
  uint32_t signature_size = 48;  // An owner and a SHA-256 digest.
  uint32_t signature_count = 1;
  uint32_t header_size = 0;
  uint8_t fill = 0xA5;
  int32_t size_error = 0;  // Added to the list size that the header states.
};

inline Bytes SignatureList(const ListShape& shape = {}) {
  const uint32_t size = static_cast<uint32_t>(sizeof(post::SignatureListHeader)) +
                        shape.header_size + shape.signature_size * shape.signature_count;
  ByteWriter out;
  out.Write(post::SignatureListHeader{shape.type, size + shape.size_error, shape.header_size,
                                      shape.signature_size});
  out.WriteZeros(shape.header_size);
  for (uint32_t i = 0; i < shape.signature_count; ++i) {
    out.Write(kSignatureOwner);
    for (uint32_t j = sizeof(EFI_GUID); j < shape.signature_size; ++j)
      out.Write(static_cast<uint8_t>(shape.fill + i));
  }
  return ToBytes(out.bytes());
}

inline Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace vorn::test
