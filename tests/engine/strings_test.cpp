#include <gmock/gmock.h>

#include "engine/forms/table_services.h"
#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/text_measure.h"
#include "platform/base/byte_writer.h"
#include "platform/protocols/board_variables.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::engine {
namespace {

constexpr EFI_STRING_ID kTranslated = 2;
constexpr EFI_STRING_ID kEnglishOnly = 3;
constexpr EFI_STRING_ID kTwoLines = 4;

class HiiStrings : public test::FirmwareTest {
 protected:
  void SetLanguage(std::string_view code) {
    firmware.variables().Put(kPlatformLangVariable, AsBytes(code));
    SetCurrentLanguageCode({});
  }

  const EFI_HII_HANDLE handle = firmware.hii().Add(
      ByteWriter()
          .Write(tools::MakeStringPackage(
              "en-US",
              {{kTranslated, u"Yes"}, {kEnglishOnly, u"Only"}, {kTwoLines, u"AB\r\n\u4E2DCD"}}))
          .Write(tools::MakeStringPackage("fr-FR", {{kTranslated, u"Oui"}}, kEnglishOnly))
          .bytes());
};

TEST_F(HiiStrings, TheNearestLanguageThatHasAStringGivesIt) {
  EXPECT_EQ(HiiText(handle, kTranslated), u"Yes") << "without PlatformLang";
  const std::tuple<std::string_view, EFI_STRING_ID, std::u16string_view> cases[] = {
      {"fr-FR", kTranslated, u"Oui"}, {"fr-FR", kEnglishOnly, u"Only"},
      {"fr", kTranslated, u"Oui"},    {"fr-CA", kTranslated, u"Oui"},
      {"f", kTranslated, u"Yes"},     {"ko-KR", kTranslated, u"Yes"}};
  for (const auto& [language, id, text] : cases) {
    SetLanguage(language);
    EXPECT_EQ(HiiText(handle, id), text) << language;
  }
  EXPECT_EQ(*GetHiiString(handle, kTranslated, "fr-FR"), u"Oui");
  EXPECT_FALSE(GetHiiString(handle, 99));
  EXPECT_EQ(firmware.pool().live_blocks(), 0);
}

// Short strings are read in one go and longer ones by their size; both come back whole.
TEST_F(HiiStrings, AStringOfAnyLengthIsReadWhole) {
  for (const size_t length : {0, 1, 255, 256, 257, 4000}) {
    std::u16string text(length, u'x');
    if (length > 0) text.back() = u'!';
    const EFI_STRING_ID id = *SetHiiString(handle, 0, "en-US", text.c_str());
    EXPECT_EQ(*GetHiiString(handle, id, "en-US"), text) << length;
  }
  EXPECT_EQ(firmware.pool().live_blocks(), 0);
}

TEST_F(HiiStrings, AnOverlongLanguageCodeIsCut) {
  SetLanguage(std::string(500, 'x'));
  EXPECT_EQ(CurrentLanguageCode().size(), 39);
  EXPECT_EQ(HiiText(handle, kTranslated), u"Yes");
}

TEST_F(HiiStrings, AStringIsSetInOneLanguageOrAddedToAll) {
  ASSERT_OK(SetHiiString(handle, kTranslated, "fr", u"Si"));
  EXPECT_EQ(*GetHiiString(handle, kTranslated, "fr-FR"), u"Si");
  EXPECT_EQ(*GetHiiString(handle, kTranslated, "en-US"), u"Yes");
  EXPECT_FALSE(SetHiiString(handle, kTranslated, "en-US", nullptr));
  EXPECT_FALSE(SetHiiString(handle, kTranslated, "ko-KR", u"?"));

  const auto added = SetHiiStringAllLanguages(handle, 0, u"New");
  EXPECT_GT(*added, kEnglishOnly);
  EXPECT_EQ(*GetHiiString(handle, *added, "fr-FR"), u"New");
}

TEST_F(HiiStrings, RoutingMayArriveLaterButTheFontIsNeeded) {
  firmware.Remove<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  EXPECT_EQ(LocateHiiProtocols()->routing, nullptr);
  firmware.Remove<EFI_HII_FONT_PROTOCOL>();
  EXPECT_EQ(LocateHiiProtocols().status(), EFI_NOT_FOUND);
}

TEST_F(HiiStrings, TheFontIsAskedOnceForEachGlyph) {
  EXPECT_EQ(GetStringGlyphWidth(u"AB"), 38);
  EXPECT_EQ(GetStringGlyphWidth(u"\u4E2DA"), 57);
  EXPECT_EQ(firmware.font().glyphs_asked, 3);
  FreeGlyphWidths();
  EXPECT_EQ(firmware.pool().live_blocks(), 0);
}

// In cells of the narrow glyph; a wide one takes two.
TEST_F(HiiStrings, ATextIsAsWideAsItsWidestLine) {
  EXPECT_EQ(GetTokenDisplayWidth(handle, kEnglishOnly), 4);
  EXPECT_EQ(GetTokenMaxLineWidth(handle, kEnglishOnly), 4);
  EXPECT_EQ(GetTokenMaxLineWidth(handle, kTwoLines), 4);
  EXPECT_EQ(GetTokenDisplayWidth(handle, 0xFFFF), 0);
  EXPECT_EQ(GetTokenMaxLineWidth(handle, 99), 0);
}

TEST(ColorEscape, OnlyACompleteSequenceIsOne) {
  using testing::FieldsAre;
  using testing::Optional;
  EXPECT_THAT(ParseColorEscape(u"\x1B[1;32;40mtext"), Optional(FieldsAre(1, 32, 40, 10)));
  EXPECT_THAT(ParseColorEscape(u"\x1B[5m"), Optional(FieldsAre(std::nullopt, std::nullopt, 5, 4)));
  EXPECT_THAT(ParseColorEscape(u"\x1B[m"),
              Optional(FieldsAre(std::nullopt, std::nullopt, std::nullopt, 3)));
  using std::literals::operator""sv;
  for (const std::u16string_view text :
       {u"\x1B[1;3"sv, u"\x1B[1\0m"sv, u"\x1B[111;222;333m"sv, u"[1m"sv, u""sv}) {
    EXPECT_FALSE(ParseColorEscape(text));
  }
}

}  // namespace
}  // namespace vorn::engine
