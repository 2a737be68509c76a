// The version line that setup shows, and the platform's record of the version.
#include "post/screen/version_strings.h"

#include "engine/strings/hii_strings.h"
#include "platform/base/global.h"
#include "platform/protocols/board_post.h"
#include "post/core/languages.h"
#include "resources/strings/post.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::post {
namespace {

constexpr char16_t kLine[] = u"Version 2.17.1246. Copyright (C) 2026 Vorn";

struct VersionRecords {
  static VersionRecords& Get() { return Global<VersionRecords>(); }

  VersionRecordProtocol protocol{
      .GetRecord = [](uint8_t number, const char** record, uint8_t* size) {
        if (number != VersionRecordProtocol::kSetupVersion) return EFI_NOT_FOUND;
        *record = Get().record.c_str();
        *size = static_cast<uint8_t>(Get().record.size());
        return EFI_SUCCESS;
      }};
  std::string record = "3.45.6789 2031";
};

class VersionStringsTest : public test::EngineTest {
 protected:
  VersionStringsTest() { BuildLanguageList(); }

  static std::u16string PatchedLine(const std::u16string& line) {
    EXPECT_OK(
        engine::SetHiiString(engine::OwnStrings(), strings::kVersionLine, "en-US", line.c_str()));
    PatchVersionString();
    return engine::OwnText(strings::kVersionLine);
  }
};

TEST_F(VersionStringsTest, ThePlatformsRecordGivesTheDigits) {
  EXPECT_EQ(PatchedLine(kLine), kLine) << "no record";
  firmware.Install(VersionRecords::Get().protocol);
  EXPECT_EQ(PatchedLine(kLine), u"Version 3.45.6789. Copyright (C) 2031 Vorn");

  // A translation too short for the year keeps its own text.
  EXPECT_EQ(PatchedLine(u"Version 2.17.1246. (C) 2026"), u"Version 2.17.1246. (C) 2026");
  VersionRecords::Get().record = "3.45";
  EXPECT_EQ(PatchedLine(kLine), kLine) << "a short record";
}

}  // namespace
}  // namespace vorn::post
