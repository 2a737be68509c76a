#include <gmock/gmock.h>

#include "platform/uefi/hii.h"
#include "tests/firmware/firmware_test.h"
#include "tools/common/tool.h"
#include "tools/forms/text.h"

namespace vorn::tools::forms {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using FormTranslations = test::FirmwareTest;

const StringTable kEnglish = {{1, u"English"},
                              {5000, u"Fan Warning"},
                              {5001, u"[:C 07 FFFFFFFF FF2E7D32 Enabled"},
                              {5002, u"[:S 08 R    ]Detected"},
                              {5003, u"1.200V"},
                              {5004, u"DDR5-4800"},
                              {5005, u"Legacy Device #%d"}};

TEST_F(FormTranslations, TaggedOptionsKeepTheirTagAroundTheTranslation) {
  Translations translations;
  translations.AddFile("ru-RU", R"("English" = "Русский"
"Enabled" = "Включено"
"Detected" = "Обнаружено"
"Legacy Device #%d" = "Устройство #%d")");
  const EFI_HII_HANDLE handle = firmware.hii().Add(translations.Packages(kEnglish));

  // The length counts characters, not the bytes of UTF-8.
  EXPECT_EQ(*uefi::ReadHiiString(handle, 5001, "ru-RU"), u"[:C 08 FFFFFFFF FF2E7D32 Включено");
  EXPECT_EQ(*uefi::ReadHiiString(handle, 5002, "ru-RU"), u"[:S 0A R    ]Обнаружено");
  EXPECT_EQ(*uefi::ReadHiiString(handle, 5005, "ru-RU"), u"Устройство #%d");
  EXPECT_EQ(*uefi::ReadHiiString(handle, 5001, "en-US"), kEnglish.at(5001));
}

TEST_F(FormTranslations, ALanguageMustTranslateEveryWordedTextAndNoUnknownOne) {
  Translations translations;
  translations.AddFile("de-DE", R"("English" = "Deutsch"
"Enabled" = "Aktiviert"
"Detected" = "Erkannt"
"Legacy Device #%d" = "Legacy-Gerät #%d"
"Fan Warning" = "Lüfterwarnung")");
  EXPECT_NO_THROW(translations.CheckComplete(kEnglish));

  translations.AddFile("fr-FR", R"("English" = "Français"
"Enabled" = "Activé"
"Fan Alarm" = "Alarme du ventilateur")");
  EXPECT_THAT([&] { translations.CheckComplete(kEnglish); },
              testing::ThrowsMessage<ToolError>(AllOf(
                  HasSubstr("fr-FR.txt lacks:\n  \"Detected\"\n  \"Fan Warning\"\n"
                            "  \"Legacy Device #%d\""),
                  HasSubstr("fr-FR.txt translates texts that no form has:\n  \"Fan Alarm\""),
                  Not(HasSubstr("de-DE")), Not(HasSubstr("1.200V")), Not(HasSubstr("DDR5")))));
}

TEST_F(FormTranslations, TheTemplateNamesATaggedOptionByItsText) {
  const std::string file = Translations::Template(kEnglish);
  EXPECT_THAT(file, HasSubstr("\"Enabled\" = \"Enabled\"\n"));
  EXPECT_THAT(file, Not(HasSubstr("[:C")));
}

}  // namespace
}  // namespace vorn::tools::forms
