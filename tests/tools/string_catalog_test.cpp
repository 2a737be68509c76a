#include "tools/strings/string_catalog.h"

#include <gmock/gmock.h>

#include "tests/firmware/firmware_test.h"
#include "tools/common/tool.h"

namespace vorn::tools {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using Catalog = test::FirmwareTest;

constexpr std::string_view kEnglish = R"(# A comment.
Pinned 40 = "Say \"%s\"\r\n"
@next 100
First = "100% of %02d"
Second = "\u2192"
)";

TEST_F(Catalog, TextsKeepTheirIdsInEveryLanguage) {
  StringCatalog catalog;
  catalog.AddFile("en-US", "topic", kEnglish);
  catalog.AddFile("ru-RU", "all", "First = \"%d из 100%\"");
  const EFI_HII_HANDLE handle = firmware.hii().Add(catalog.Packages());

  EXPECT_EQ(*uefi::ReadHiiString(handle, 40, "en-US"), u"Say \"%s\"\r\n");
  EXPECT_EQ(*uefi::ReadHiiString(handle, 101, "en-US"), u"→");
  EXPECT_EQ(*uefi::ReadHiiString(handle, 100, "ru-RU"), u"%d из 100%");
  EXPECT_THAT(catalog.Headers("strings").at("topic"), HasSubstr("kSecond = 101;"));
}

TEST_F(Catalog, MistakesAreReportedWithTheirPlace) {
  const std::tuple<std::string, std::string_view, std::string> cases[] = {
      {"en-US", "Other 100 = \"x\"", "other.txt:1: id 100 is taken"},
      {"en-US", "\nFirst 7 = \"x\"", "other.txt:2: First is defined twice"},
      {"en-US", "Other = \"x\"", "needs an id"},
      {"en-US", "Other 7 = \"\\q\"", "unknown escape"},
      {"en-US", "Other 7 = x", "expected"},
      {"de-DE", "Other = \"x\"", "not a known text"},
      {"de-DE", "Pinned = \"%d\"", "other format arguments"},
  };
  for (const auto& [language, contents, message] : cases) {
    StringCatalog catalog;
    catalog.AddFile("en-US", "topic", kEnglish);
    EXPECT_THAT([&] { catalog.AddFile(language, "other", contents); },
                testing::ThrowsMessage<ToolError>(HasSubstr(message)));
  }
}

TEST_F(Catalog, ALanguageThatLacksATextFailsWithItsName) {
  StringCatalog catalog;
  catalog.AddFile("en-US", "topic", kEnglish);
  catalog.AddFile("de-DE", "all", "Pinned = \"Sag \\\"%s\\\"\"\nFirst = \"%02d\"\nSecond = \"x\"");
  catalog.AddFile("ja-JP", "all", "Second = \"\u2192\"");
  EXPECT_THAT([&] { catalog.CheckComplete(); },
              testing::ThrowsMessage<ToolError>(AllOf(HasSubstr("\nja-JP lacks First Pinned"),
                                                      testing::Not(HasSubstr("de-DE")))));

  catalog.AddFile("ja-JP", "more", "First = \"%02d\"\nPinned = \"%s\"");
  EXPECT_NO_THROW(catalog.CheckComplete());
}

}  // namespace
}  // namespace vorn::tools
