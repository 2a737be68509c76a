#include "post/hooks/signature_lists.h"

#include <algorithm>
#include <array>

namespace vorn::post {
namespace {

constexpr size_t kMinListSize = 45;

constexpr std::array kAcceptedTypes{
    "3BD2A492-96C0-4079-B420-FCF98EF103ED"_guid,
    "7076876E-80C2-4EE6-AAD2-28B349A6865B"_guid,
    "446DBF63-2502-4CDA-BCFA-2465D2B0FE9D"_guid,
    "C1C41626-504C-4092-ACA9-41F936934328"_guid,
    kX509SignatureType,
    kRsa2048SignatureType,
    "E2B36190-879B-4A3D-AD8D-F2E7BBA32784"_guid,
    "67F8444F-8743-48F1-A328-1EAAB8736080"_guid,
    "452E8CED-DFFF-4B8C-AE01-5118862E682C"_guid,
};

std::optional<SignatureList> ReadList(const ByteReader& in, size_t offset) {
  const auto header = in.ReadAt<SignatureListHeader>(offset);
  if (!header) return std::nullopt;
  const auto bytes = in.Slice(offset, header->list_size);
  if (!bytes || header->list_size < sizeof(SignatureListHeader) + header->header_size) {
    return std::nullopt;
  }
  return SignatureList{offset, *header, *bytes,
                       bytes->subspan(sizeof(SignatureListHeader) + header->header_size)};
}

bool IsWellFormed(const SignatureList& list) {
  const SignatureListHeader& header = list.header;
  return std::ranges::find(kAcceptedTypes, header.type) != kAcceptedTypes.end() &&
         header.list_size >= kMinListSize && header.list_size <= kMaxSignatureData &&
         header.header_size == 0 && header.signature_size >= kSignatureOwnerSize &&
         header.signature_size <= list.signatures.size();
}

size_t DivideRoundingUp(size_t dividend, size_t divisor) {
  return (dividend + divisor - 1) / divisor;
}

}  // namespace

std::vector<SignatureList> WalkSignatureLists(ByteSpan data, size_t min_size, size_t max_size) {
  std::vector<SignatureList> lists;
  const ByteReader in(data);
  for (size_t offset = 0; offset < data.size();) {
    const auto list = ReadList(in, offset);
    if (!list || list->header.list_size < min_size || list->header.list_size > max_size) break;
    lists.push_back(*list);
    offset += list->header.list_size;
  }
  return lists;
}

Result<size_t> ValidateSignatureLists(ByteSpan data) {
  if (data.empty() || data.size() > kMaxSignatureData) return EFI_SECURITY_VIOLATION;
  const ByteReader in(data);
  size_t count = 0;
  for (size_t offset = 0; offset < data.size();) {
    const auto list = ReadList(in, offset);
    if (!list || !IsWellFormed(*list)) return EFI_SECURITY_VIOLATION;
    count += DivideRoundingUp(list->signatures.size(), list->header.signature_size);
    offset += list->header.list_size;
  }
  return count;
}

}  // namespace vorn::post
