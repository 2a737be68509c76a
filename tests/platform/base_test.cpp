#include <memory>

#include <gmock/gmock.h>

#include "engine/flow/ports.h"
#include "platform/base/byte_reader.h"
#include "platform/base/config_hex.h"
#include "platform/base/global.h"
#include "platform/base/port.h"
#include "platform/base/secret.h"
#include "tests/firmware/firmware_test.h"

namespace vorn {
namespace {

using testing::ElementsAre;

TEST(ByteReader, AFailedReadConsumesNothing) {
  const Bytes data = {0x34, 0x12, 'a', 0, 'b'};
  ByteReader in(data);
  EXPECT_EQ(*in.Read<uint16_t>(), 0x1234);
  EXPECT_EQ(in.Read<uint32_t>().status(), ByteReader::kTruncated);
  EXPECT_EQ(in.ReadUcs2String().status(), ByteReader::kTruncated);
  EXPECT_EQ(*in.ReadAsciiString(), "a");
  EXPECT_THAT(in.CopyRest(), ElementsAre('b'));
}

TEST(ByteReader, SizesThatWouldWrapAreRefused) {
  const Bytes data(8);
  ByteReader in(data);
  EXPECT_FALSE(in.Slice(4, SIZE_MAX - 1));
  EXPECT_FALSE(in.Slice(SIZE_MAX, 2));
  EXPECT_FALSE(in.From(9));
  EXPECT_FALSE(in.ReadArray<uint32_t>(SIZE_MAX / 4 + 2));
  EXPECT_TRUE(in.From(8));
}

TEST(Format, Conversions) {
  constexpr EFI_GUID kGuid = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;
  const std::pair<std::u16string, std::u16string> cases[] = {
      {WideSPrint(u"%5d|%05x|%X|%%|%q", 42, 255, 255), u"   42|000ff|FF|%|q"},
      {WideSPrint(u"%*d", 4, -7), u"  -7"},
      {WideSPrint(u"%d %x", UINT32_MAX, -1), u"-1 ffffffff"},
      {WideSPrint(u"%ld %lX", INT64_MIN, -2), u"-9223372036854775808 FFFFFFFFFFFFFFFE"},
      {WideSPrint(u"%9s %a%c", u"wide", "narrow", u'!'), u"wide narrow!"},
      {WideSPrint(u"%g", kGuid), u"8a91b1e1-56c7-4adc-abeb-1c2ca1729eff"},
      {WideSPrint(u"%G", kGuid), u"8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"},
      {WideSPrint(u"%p", reinterpret_cast<void*>(0x1ABCDEF00)), u"1ABCDEF00"},
      {WideSPrint(u"%r %r", EFI_NOT_FOUND, EFI_STATUS{kStatusError | 0xFF}),
       u"EFI_NOT_FOUND Status Code(FF)"},
      {WideSPrint(u"%r", EFI_STATUS{0xA000000000000001}), u"EFI_REQUEST_UNLOAD_IMAGE"},
      {WideSPrint(u"%r", EFI_STATUS{0x2000000000000001}), u"EFI_WARN_INTERRUPT_SOURCE_QUIESCED"},
      {WideSNPrint(4, u"%d", 123456), u"123"},
      {WideSNPrint(1, u"text"), u""},
  };
  for (const auto& [printed, expected] : cases) EXPECT_EQ(printed, expected);
}

TEST(Format, AFormatThatDoesNotFitItsArgumentsIsHarmless) {
  EXPECT_EQ(WideSPrint(u"%s|%d|%s|%", 7), u"|0||");
  EXPECT_LT(WideSPrint(u"%2000000000d", 1).size(), 2000);
}

TEST(Text, WideStrToInt) {
  const std::tuple<std::u16string_view, int32_t, size_t> cases[] = {
      {u"  -42x", -42, 5},
      {u"99999999999", INT32_MAX, 11},
      {u"-+99999999999", INT32_MIN, 13},
      {u" \t", 0, 2}};
  for (const auto& [text, value, end] : cases) {
    EXPECT_EQ(WideStrToInt(text).value, value);
    EXPECT_EQ(WideStrToInt(text).end, end);
  }
}

TEST(ConfigHex, NumbersAreLittleEndianAndTextsAreNot) {
  EXPECT_THAT(HexStringToBuffer(u"1234&"), ElementsAre(0x34, 0x12));
  EXPECT_THAT(HexStringToBuffer(u"1aB"), ElementsAre(0xAB, 0x01));
  EXPECT_THAT(HexStringToBuffer(u"&12"), ElementsAre());
  EXPECT_EQ(ConfigHexToUnicode(u"004104af00"), u"A\u04AF");
  EXPECT_EQ(UnicodeToConfigHex(u"A\u04AF"), u"004104af");
  EXPECT_EQ(BlockToConfigHex(Bytes{0xAB, 0x01}), u"ab01");
  EXPECT_EQ(ValueToConfigHex(Bytes{0xAB, 0x01}), u"01AB");
  EXPECT_EQ(ValueToConfigHex(AsBytes(u"JKLM")), u"004A004B004C004D0000");
}

TEST(SecretText, LeavesNothingBehindItsEnd) {
  SecretText text(u"abc");
  const char16_t* storage = text.c_str();
  text.RemoveLast();
  EXPECT_EQ(std::u16string_view(storage, 3), std::u16string_view(u"ab\0", 3));
}

TEST(Global, ADestructorMayUseOneThatIsAlreadyGone) {
  static int made = 0;
  struct Newer {
    Newer() { ++made; }
  };
  struct Older {
    ~Older() { Global<Newer>(); }
  };
  Global<Older>();
  Global<Newer>();
  ReleaseGlobals();
  EXPECT_EQ(made, 2);
  Global<Newer>();
  EXPECT_EQ(made, 3);
}

// Nothing is bound: the call stops, and says which port it went to.
TEST(PortDeathTest, ACallIntoAPortThatNothingIsBoundToNamesThePort) {
  EXPECT_DEATH(Port<engine::TextConsolePort>().ClearScreen(),
               "nothing is bound to vorn::engine::TextConsolePort at port.h");
}

TEST(Port, TheBindingLaidOverAnotherHandsOnWhatItDoesNotAnswer) {
  struct Answers {
    virtual ~Answers() = default;
    virtual int First() = 0;
    virtual int Second() = 0;
  };
  struct Below : Answers {
    int First() override { return 1; }
    int Second() override { return 2; }
  };
  struct Over : Answers {
    explicit Over(std::unique_ptr<Answers> below) : below(std::move(below)) {}
    int First() override { return 10; }
    int Second() override { return below->Second(); }
    std::unique_ptr<Answers> below;
  };
  BindPort<Answers, Below>();
  BindPortOver<Answers, Over>();
  EXPECT_EQ(Port<Answers>().First(), 10);
  EXPECT_EQ(Port<Answers>().Second(), 2);
  ReleaseGlobals();
  EXPECT_DEATH(Port<Answers>().First(), "nothing is bound to .*Answers");
}

}  // namespace
}  // namespace vorn
