#include "platform/protocols/order_variables.h"

#include "platform/base/byte_writer.h"

namespace vorn {

OptionOrder ParseOptionOrder(ByteSpan value) {
  return *ByteReader(value).ReadArray<uint16_t>(value.size() / sizeof(uint16_t));
}

Result<LegacyOrderGroup> ReadLegacyOrderGroup(ByteSpan value, size_t offset) {
  ByteReader in(value);
  TRY(in.Seek(offset));
  const auto header = TRY(in.Read<LegacyGroupHeader>());
  if (header.length == 0 || header.length % sizeof(uint16_t) != 0) return EFI_BAD_BUFFER_SIZE;
  const size_t count = (header.length - sizeof(header.length)) / sizeof(uint16_t);
  auto entries = TRY(in.ReadArray<uint16_t>(count));
  return LegacyOrderGroup{header.bbs_type, std::move(entries)};
}

std::vector<LegacyOrderGroup> ParseLegacyDevOrder(ByteSpan value) {
  std::vector<LegacyOrderGroup> groups;
  size_t offset = 0;
  while (auto group = ReadLegacyOrderGroup(value, offset)) {
    offset += group->size();
    groups.push_back(*std::move(group));
  }
  return groups;
}

Bytes BuildLegacyDevOrder(std::span<const LegacyOrderGroup> groups) {
  ByteWriter out;
  for (const LegacyOrderGroup& group : groups) {
    const auto length = static_cast<uint16_t>(group.size() - sizeof(group.bbs_type));
    out.Write(LegacyGroupHeader{group.bbs_type, length}).Write(group.entries);
  }
  return out.Take();
}

}  // namespace vorn
