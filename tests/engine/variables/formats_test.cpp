#include <gmock/gmock.h>

#include "platform/base/byte_writer.h"
#include "platform/protocols/default_stores.h"
#include "platform/protocols/order_variables.h"
#include "platform/uefi/config_string.h"
#include "tests/firmware/firmware_test.h"

namespace vorn {
namespace {

using enum NvarFlag;

constexpr EFI_GUID kVendor = "7B59104A-1111-2222-3333-444455556666"_guid;
constexpr Flags<NvarFlag> kHead{kValid, kStoredGuid, kAsciiName};

template <typename... Parts>
Bytes Join(const Parts&... parts) {
  ByteWriter out;
  (out.Write(parts), ...);
  return out.Take();
}

// `next` counts from the record's end.
Bytes Record(Flags<NvarFlag> flags, const Bytes& body, std::optional<size_t> next = {}) {
  const auto size = static_cast<uint16_t>(sizeof(NvarRecord) + body.size());
  const Size24 link = Size24::Of(next ? size + *next : NvarRecord::kNoNext);
  return Join(NvarRecord{NvarRecord::kSignature, size, link, flags}, body);
}

Bytes Named(const Bytes& data) { return Join(kVendor, "V", data); }

Bytes WithChecksum(Flags<NvarFlag> flags, const Bytes& body, uint8_t error) {
  Bytes record = Record(flags | kExtension, Join(body, Bytes{1, 0, 4, 0}));
  const ByteSpan bytes = record;
  record[record.size() - 3] = error - ByteSum(bytes.subspan(9)) - ByteSum(bytes.subspan(4, 2));
  return record;
}

TEST(NvarStore, GivesTheLastWellFormedVersion) {
  const Bytes update = Record({kValid, kDataOnly}, {2, 2});
  const struct {
    const char* what;
    Bytes image;
    std::optional<Bytes> data;
  } cases[] = {
      {"one record", Record(kHead, Named({1})), Bytes{1}},
      {"UCS-2 name", Record({kValid, kStoredGuid}, Join(kVendor, u"V", Bytes{1})), Bytes{1}},
      {"GUID table",
       Join(Record({kValid, kAsciiName}, Join(Bytes{2}, "V", Bytes{1})), kVendor, Bytes(32, 0xFF)),
       Bytes{1}},
      {"chain", Join(Record(kHead, Named({1}), 0), Record(kDataOnly, {9}, 0), update), Bytes{2, 2}},
      {"broken chain", Join(Record(kHead, Named({1}), 1), update), Bytes{1}},
      {"good checksum", WithChecksum(kHead, Named({1}), 0), Bytes{1}},
      {"bad checksum", WithChecksum(kHead, Named({1}), 1), std::nullopt},
      {"bad checksum, then good",
       Join(WithChecksum(kHead, Named({1}), 1), Record(kHead, Named({3}))), Bytes{3}},
      {"unchecked chain member",
       Join(Record(kHead, Named({1}), 0), WithChecksum(kDataOnly, {5}, 1)), Bytes{5}},
      {"not valid", Record({kStoredGuid, kAsciiName}, Named({1})), std::nullopt},
      {"longer name", Record(kHead, Join(kVendor, "VV", Bytes{1})), std::nullopt},
      {"unterminated name", Record(kHead, Join(kVendor, 'V')), std::nullopt},
      {"GUID before the image", Record({kValid, kAsciiName}, Join(Bytes{9}, "V")), std::nullopt},
      {"extension over the name", Record(kHead | kExtension, Named({0, 5, 0})), std::nullopt},
      {"link past the end", Record(kHead, Named({1}), 1), std::nullopt},
      {"erased", Bytes(64, 0xFF), std::nullopt},
  };
  for (const auto& [what, image, data] : cases) {
    const auto found = NvarGetVariable(ListNvarVariables(image), {u"V", kVendor});
    EXPECT_EQ(found ? std::optional(ToBytes(*found)) : std::nullopt, data) << what;
  }
}

TEST(LegacyDevOrder, EndsAtTheFirstImpossibleGroup) {
  const std::vector<LegacyOrderGroup> groups{{2, {0, 0xFF01}}, {3, {}}};
  const Bytes value = BuildLegacyDevOrder(groups);
  EXPECT_EQ(value, (Bytes{2, 0, 0, 0, 6, 0, 0, 0, 1, 0xFF, 3, 0, 0, 0, 2, 0}));
  for (const uint16_t length : {0, 3, 100}) {
    EXPECT_EQ(ParseLegacyDevOrder(Join(value, LegacyGroupHeader{1, length}, uint32_t{})), groups);
  }
}

TEST(ConfigStrings, AHeaderIsInLowerCase) {
  std::u16string request = uefi::BuildConfigHeader(kVendor, u"Sz", {});
  uefi::AppendOffsetWidth(request, 0, 0x1D3);
  EXPECT_EQ(
      request,
      u"GUID=4a10597b111122223333444455556666&NAME=0053007a&PATH=7fff0400&OFFSET=0&WIDTH=1d3");
}

TEST(ConfigStrings, AnAnswerNeedsItsKeywordsAndAValue) {
  const std::u16string header = u"GUID=00&NAME=0041&PATH=7fff0400";
  EXPECT_EQ(*uefi::ParseBlockValue(header + u"&OFFSET=0&WIDTH=4&VALUE=201&X", 4),
            (Bytes{1, 2, 0, 0}));
  for (const char16_t* body : {u"&WIDTH=1&OFFSET=0&VALUE=01", u"&OFFSET=0&WIDTH=1&VALUE=", u""}) {
    EXPECT_EQ(uefi::ParseBlockValue(header + body, 1).status(), EFI_NOT_FOUND);
  }
  EXPECT_EQ(*uefi::ParseNameValue(header + u"&NAME=0005", u"NAME", 2), (Bytes{5, 0}));
  EXPECT_EQ(*uefi::ParseNameValue(header + u"&MyText=0058&Text=00410042", u"Text", 10),
            (Bytes{'A', 0, 'B', 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ConfigStrings, EveryBlockIsImportedAtItsOffset) {
  const Bytes value{9, 9, 9, 9, 9};
  EXPECT_EQ(*uefi::ImportVariableConfig(value,
                                        u"OFFSET=0001&WIDTH=2&VALUE=1&OFFSET=4&WIDTH=1&VALUE=00aB"),
            (Bytes{9, 1, 0, 9, 0xAB}));
  for (const char16_t* bad :
       {u"", u"OFFSET=4&WIDTH=2&VALUE=0", u"OFFSET=ffffffffffffffff&WIDTH=2&VALUE=0",
        u"OFFSET=0&WIDTH=1&VALUE=100", u"OFFSET=0&WIDTH=1&VALUE=x", u"OFFSET=0&WIDTH=1",
        u"OFFSET=0&WIDTH=1&VALUE=1&junk"}) {
    EXPECT_EQ(uefi::ImportVariableConfig(value, bad).status(), EFI_INVALID_PARAMETER)
        << Narrow(bad);
  }
}

}  // namespace
}  // namespace vorn
