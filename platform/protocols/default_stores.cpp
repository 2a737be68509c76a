#include "platform/protocols/default_stores.h"

#include "platform/base/text.h"

namespace vorn {
namespace {

constexpr EFI_STATUS kMalformed = EFI_VOLUME_CORRUPTED;

struct Record {
  bool IsHead() const { return flags.Has(NvarFlag::kValid) && !flags.Has(NvarFlag::kDataOnly); }

  Flags<NvarFlag> flags;
  std::optional<size_t> next;  // From the start of the image.
  uefi::VariableName name{};
  ByteSpan data;
};

// Enough to step over the record, whatever else is wrong with it.
Result<NvarRecord> ReadHeader(ByteSpan image, size_t offset) {
  const auto header = TRY(ByteReader(image).ReadAt<NvarRecord>(offset));
  if (header.size == NvarRecord::kNoSize || header.size <= sizeof(NvarRecord)) return kMalformed;
  if (header.size > image.size() - offset) return kMalformed;
  return header;
}

// Checks the extension, and gives what lies before it.
Result<ByteSpan> WithoutExtension(const NvarRecord& header, ByteSpan body) {
  if (!header.flags.Has(NvarFlag::kExtension)) return body;
  const size_t size = TRY(ByteReader(body).ReadAt<uint16_t>(body.size() - sizeof(uint16_t)));
  if (size <= sizeof(uint16_t) || size > body.size()) return kMalformed;

  const bool has_checksum = body.last(size).front() & NvarRecord::kExtensionHasChecksum;
  const uint8_t sum = ByteSum(body) + ByteSum(AsBytes(uint16_t{header.size})) + header.flags.raw();
  if (has_checksum && header.flags.Has(NvarFlag::kValid) && sum != 0) return kMalformed;
  return body.first(body.size() - size);
}

Result<EFI_GUID> ReadGuid(ByteSpan image, Flags<NvarFlag> flags, ByteReader& body) {
  if (flags.Has(NvarFlag::kStoredGuid)) return body.Read<EFI_GUID>();
  const size_t from_end = (TRY(body.Read<uint8_t>()) + 1) * sizeof(EFI_GUID);
  if (from_end > image.size()) return kMalformed;
  return ByteReader(image.last(from_end)).Read<EFI_GUID>();
}

Result<Record> ReadRecord(ByteSpan image, size_t offset) {
  const NvarRecord header = TRY(ReadHeader(image, offset));
  if (header.signature != NvarRecord::kSignature) return kMalformed;
  if (header.flags.raw() == NvarRecord::kNoFlags) return kMalformed;

  Record record;
  record.flags = header.flags;
  if (const uint32_t next = header.next.value(); next != NvarRecord::kNoNext) {
    if (next < header.size || next > image.size() - offset) return kMalformed;
    record.next = offset + next;
  }

  const ByteSpan whole = image.subspan(offset, header.size);
  ByteReader body(TRY(WithoutExtension(header, whole.subspan(sizeof(NvarRecord)))));
  if (!header.flags.Has(NvarFlag::kDataOnly)) {
    record.name.vendor = TRY(ReadGuid(image, header.flags, body));
    record.name.name = header.flags.Has(NvarFlag::kAsciiName) ? Widen(TRY(body.ReadAsciiString()))
                                                              : TRY(body.ReadUcs2String());
  }
  record.data = body.Rest();
  return record;
}

// A chain only leads forward, so it ends.
ByteSpan GetNvarData(ByteSpan image, Record record) {
  while (record.next) {
    auto later = ReadRecord(image, *record.next);
    if (!later) break;
    record = *std::move(later);
  }
  return record.data;
}

}  // namespace

std::vector<NvarVariable> ListNvarVariables(ByteSpan image) {
  std::vector<NvarVariable> variables;
  size_t offset = 0;
  while (const auto header = ReadHeader(image, offset)) {
    const auto record = ReadRecord(image, offset);
    if (record && record->IsHead())
      variables.push_back({record->name, GetNvarData(image, *record)});
    offset += header->size;
  }
  return variables;
}

Result<ByteSpan> NvarGetVariable(std::span<const NvarVariable> store,
                                 const uefi::VariableKey& key) {
  for (const auto& [name, data] : store) {
    if (name.name == key.name && name.vendor == key.vendor) return data;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorn
