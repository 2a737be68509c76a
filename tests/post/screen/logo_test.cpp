// The logo screen as a 1920x1080 panel shows it, and the table that hands it to the system.
#include "post/screen/logo.h"

#include <cstring>
#include <numeric>

#include "driver/configuration.h"
#include "graphics/bmp_decoder.h"
#include "platform/protocols/board_post.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/method.h"
#include "post/core/bgrt.h"
#include "post/core/images.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/toolkit/images/picture_files.h"
#include "tools/volume/volume_writer.h"

namespace vorn::post {
namespace {

using Area = test::Display::Area;

constexpr uint32_t kLogoWidth = 400;
constexpr uint32_t kLogoHeight = 300;

// Keeps a copy of every table that it is given.
class AcpiTables : public EFI_ACPI_TABLE_PROTOCOL {
 public:
  AcpiTables() {
    InstallAcpiTable = uefi::Method<&AcpiTables::Add>;
    UninstallAcpiTable = uefi::Method<&AcpiTables::Remove>;
  }

  std::vector<Bytes> tables;

 private:
  EFI_STATUS Add(const void* table, size_t size, size_t* key) {
    tables.push_back(ToBytes(ByteSpan(static_cast<const uint8_t*>(table), size)));
    *key = tables.size();
    return EFI_SUCCESS;
  }
  EFI_STATUS Remove(size_t) { return EFI_SUCCESS; }
};

// Colours that change along both axes, so that a shifted or scaled copy shows.
Bytes Logo(uint32_t width, uint32_t height) {
  Bytes rows;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      rows.insert(rows.end(), {uint8_t(x), uint8_t(height - 1 - y), 0x80});
    }
    rows.resize(AlignUp(rows.size(), 4));
  }
  return test::BmpFile(width, height, 24, rows);
}

class LogoTest : public test::EngineTest {
 protected:
  LogoTest() {
    driver::BindPostPorts();
    firmware.display().SetModes({{1920, 1080}});
    firmware.Install(acpi);
  }

  void ShowLogo(QuietBoot quiet_boot, ByteSpan logo) {
    using namespace tools;
    firmware.AddFirmwareVolume(MakeVolume(
        {MakeFile(kLogoFileGuid, EFI_FV_FILETYPE_FREEFORM, MakeSection(EFI_SECTION_RAW, logo))}));
    PasswordVariable passwords{};
    passwords.quiet_boot = quiet_boot;
    firmware.variables().Put(kPasswordVariable, AsBytes(passwords));
    Screen().quiet_boot_flag = ToUnderlying(quiet_boot);
    LocateGraphicsOutput();
    firmware.display().drawn.clear();
    DrawPostLogo();
  }

  bool Drew(const Area& area) { return std::ranges::count(firmware.display().drawn, area); }

  AcpiTables acpi;
};

TEST_F(LogoTest, ASmallLogoStandsAtTheGoldenSection) {
  ShowLogo(QuietBoot::kOn, Logo(kLogoWidth, kLogoHeight));
  ASSERT_TRUE(Drew({760, 262, kLogoWidth, kLogoHeight}));
  EXPECT_EQ(firmware.display().Pixel(760 + 5, 262 + 7), 0x800705U);
  EXPECT_EQ(firmware.display().width(), 1920U);
  EXPECT_TRUE(acpi.tables.empty());

  // The prompt, centred, 60 pixels above the bottom.
  const Area prompt = firmware.display().drawn.back();
  EXPECT_EQ(prompt.x * 2 + prompt.width, 1920U);
  EXPECT_EQ(prompt.y + prompt.height, 1080U - 60);
}

// Its colour table follows the information header, whose size the file gives.
TEST_F(LogoTest, ALogoWithALargerHeaderKeepsItsColours) {
  const std::vector<uint32_t> colors = {0x102030, 0xC08040};
  const Bytes rows(AlignUp(kLogoWidth, 4) * kLogoHeight, 1);
  const Bytes logo = test::BmpFile(kLogoWidth, kLogoHeight, 8, rows, colors);
  constexpr uint32_t kNewestInfoSize = 124;
  ShowLogo(QuietBoot::kOn, test::ResizedInfoHeader(logo, graphics::BmpHeader::kInfoSize,
                                                   kNewestInfoSize, kNewestInfoSize));
  ASSERT_TRUE(Drew({760, 262, kLogoWidth, kLogoHeight}));
  EXPECT_EQ(firmware.display().Pixel(760 + 5, 262 + 7), colors[1]);
}

TEST_F(LogoTest, ANativeModeLogoIsScaledAndHandedToTheSystem) {
  ShowLogo(QuietBoot::kNativeMode, Logo(kLogoWidth, kLogoHeight));
  ASSERT_TRUE(Drew({672, 196, 576, 432}));
  ASSERT_EQ(acpi.tables.size(), 1U);

  const Bytes& table = acpi.tables[0];
  ASSERT_EQ(table.size(), sizeof(BgrtTable));
  EXPECT_EQ(std::accumulate(table.begin(), table.end(), uint8_t{0}), 0);
  BgrtTable bgrt;
  std::memcpy(&bgrt, table.data(), sizeof(bgrt));
  EXPECT_EQ(std::string_view(bgrt.Header.Signature, 4), "BGRT");
  EXPECT_EQ(bgrt.ImageOffsetX, 672U);
  EXPECT_EQ(bgrt.ImageOffsetY, 196U);

  // The picture in the table is what the screen shows there.
  const auto* bmp = reinterpret_cast<const uint8_t*>(bgrt.ImageAddress);
  auto image = graphics::DecodeBmpToBlt(ByteSpan(bmp, 4 * kMiB));
  ASSERT_OK(image);
  ASSERT_EQ(image->width(), 576U);
  ASSERT_EQ(image->height(), 432U);
  for (const auto [x, y] : {std::pair{0U, 0U}, {575U, 0U}, {300U, 200U}, {575U, 431U}}) {
    const BltPixel pixel = image->Row(y)[x];
    EXPECT_EQ(firmware.display().Pixel(672 + x, 196 + y),
              uint32_t(pixel.Red) << 16 | pixel.Green << 8 | pixel.Blue)
        << x << "," << y;
  }
}

// The first detailed timing of a panel's description gives its size.
Bytes Edid(uint16_t width, uint16_t height) {
  Bytes block(128);
  block[24] = 0x02;  // That timing is the panel's own.
  block[56] = uint8_t(width);
  block[58] = uint8_t(width >> 8 << 4);
  block[59] = uint8_t(height);
  block[61] = uint8_t(height >> 8 << 4);
  return block;
}

TEST_F(LogoTest, ThePanelsOwnModeIsTakenOnlyWhenItIsWantedAndKnown) {
  const struct {
    QuietBoot quiet_boot;
    std::optional<Bytes> edid;
    uint32_t width;
  } cases[] = {
      {QuietBoot::kNativeMode, Edid(1280, 1024), 1280},
      {QuietBoot::kNativeMode, Edid(1600, 900), 1920},  // The same shape.
      {QuietBoot::kNativeMode, Edid(1600, 1000), 1024},
      {QuietBoot::kNativeMode, Bytes{}, 1024},
      {QuietBoot::kNativeMode, ToBytes(ByteSpan(Edid(1280, 1024)).first(127)), 1024},
      {QuietBoot::kNativeMode, std::nullopt, 1024},
      {QuietBoot::kOn, Edid(1280, 1024), 640},
  };
  for (const auto& [quiet_boot, edid, width] : cases) {
    firmware.display().SetModes({{640, 480}, {1920, 1080}, {1280, 1024}, {1024, 768}});
    EFI_EDID_ACTIVE_PROTOCOL active{};
    if (edid) {
      active = {static_cast<uint32_t>(edid->size()), edid->data()};
      firmware.Install(active, firmware.display().handle());
    }
    ShowLogo(quiet_boot, Logo(kLogoWidth, kLogoHeight));
    EXPECT_EQ(firmware.display().width(), width) << (edid ? edid->size() : 0);
    firmware.handles().RemoveEverywhere(EFI_EDID_ACTIVE_PROTOCOL::kGuid);
  }
}

TEST_F(LogoTest, AnUltraHighDefinitionScreenHasThePromptAsAPicture) {
  using namespace tools;
  firmware.display().SetModes({{3840, 2160}});
  firmware.AddFirmwareVolume(MakeVolume({MakeFile(kUhdPromptFileGuid, EFI_FV_FILETYPE_FREEFORM,
                                                  MakeSection(EFI_SECTION_RAW, Logo(20, 4)))}));
  ShowLogo(QuietBoot::kOn, Logo(kLogoWidth, kLogoHeight));
  EXPECT_EQ(firmware.display().drawn.size(), 1U) << "no prompt in the firmware's font";
  DrawUhdPostPrompt();
  EXPECT_EQ(firmware.display().drawn.back(), (Area{1910, 2156, 20, 4}));
}

TEST_F(LogoTest, ABoardThatWantsNoPromptHasItPaintedOver) {
  for (const uint8_t show : {1, 0}) {
    SIBoardItemControl items{.show_post_prompt = show};
    firmware.variables().Put(kBoardItemControlVariable, AsBytes(items));
    ShowLogo(QuietBoot::kOn, Logo(kLogoWidth, kLogoHeight));
    const Area prompt = firmware.display().drawn.back();
    const auto ink = [&] {
      size_t count = 0;
      for (size_t y = prompt.y; y < prompt.y + prompt.height; ++y) {
        for (size_t x = prompt.x; x < prompt.x + prompt.width; ++x) {
          count += firmware.display().Pixel(x, y) != 0;
        }
      }
      return count;
    };
    ASSERT_GT(ink(), 100U);
    HidePostPrompt();
    EXPECT_EQ(ink() == 0, show == 0);
  }
}

TEST_F(LogoTest, ABadLogoIsNotDrawnAndTakesThePromptWithIt) {
  Bytes wrong_size = Logo(kLogoWidth, kLogoHeight);
  wrong_size.resize(wrong_size.size() / 2);
  for (const Bytes& logo :
       {Bytes{'B', 'M', 1, 2}, Bytes{0xFF, 0xD8, 0xFF}, wrong_size, Bytes{'G', 'I', 'F'}}) {
    for (const QuietBoot quiet_boot : {QuietBoot::kOn, QuietBoot::kNativeMode}) {
      ShowLogo(quiet_boot, logo);
      EXPECT_EQ(firmware.display().drawn, std::vector<Area>{});
      EXPECT_TRUE(acpi.tables.empty());
      firmware.PowerCycle();
      firmware.display().SetModes({{1920, 1080}});
      firmware.Install(acpi);
    }
  }
}

TEST_F(LogoTest, APictureIsCutToTheScreenOrLeftOut) {
  LocateGraphicsOutput();
  Screen().quiet_boot_flag = 1;
  const auto image = *graphics::DecodeBmpToBlt(Logo(2000, 10));
  const struct {
    ImagePosition position;
    std::optional<ScreenRect> shown;
  } cases[] = {
      {{ImagePlacement::kRightTop, 0, 5}, ScreenRect{0, 5, 1920, 10}},
      {{ImagePlacement::kCustom, -100, -4}, ScreenRect{0, 0, 1900, 6}},
      {{ImagePlacement::kCustom, 1920, 0}, std::nullopt},
      {{ImagePlacement::kCustom, 0, 2000}, std::nullopt},
      {{ImagePlacement::kLeftBottom, 0, 1080}, std::nullopt},
  };
  for (const auto& [position, shown] : cases) {
    firmware.display().drawn.clear();
    EXPECT_EQ(DrawImageAtPosition(image, position), shown);
    EXPECT_EQ(firmware.display().drawn.size(), shown ? 1U : 0U);
  }
  // The part that is cut off on the left is the start of the picture.
  EXPECT_EQ(firmware.display().Pixel(0, 0), 0x800464U);

  const auto empty = *graphics::DecodeBmpToBlt(Logo(0, 0));
  EXPECT_EQ(DrawImageAtPosition(empty, {ImagePlacement::kCenter}), std::nullopt);
}

// The module behind a boot-flow request: a picture at (100, 50), and the work it announces.
struct FlowPicture : BootFlowImageProtocol {
  FlowPicture() {
    Proceed = [] {
      ++proceeded;
      return EFI_NOT_READY;
    };
    GetImage = [](size_t* x, size_t* y, const uint8_t** image) {
      *x = 100;
      *y = 50;
      *image = file.data();
      return image_status;
    };
  }
  static inline Bytes file;
  static inline EFI_STATUS image_status = EFI_SUCCESS;
  static inline size_t proceeded = 0;
};

// The picture is drawn where the module says, and the module's work runs after it, also when
// there is no picture to be had; its answer is the request's.
TEST_F(LogoTest, ABootFlowPictureIsShownBeforeItsWorkRuns) {
  EXPECT_EQ(ShowBootFlowImage(), EFI_NOT_FOUND);
  LocateGraphicsOutput();
  Screen().quiet_boot_flag = 1;
  FlowPicture picture;
  firmware.Install(picture);
  // The module's file says how long it is, as nothing else does.
  FlowPicture::file = Logo(20, 10);
  const auto size = static_cast<uint32_t>(FlowPicture::file.size());
  std::memcpy(FlowPicture::file.data() + offsetof(graphics::BmpHeader, file_size), &size,
              sizeof(size));
  FlowPicture::proceeded = 0;
  EXPECT_EQ(ShowBootFlowImage(), EFI_NOT_READY);
  EXPECT_TRUE(Drew({100, 50, 20, 10}));
  EXPECT_EQ(FlowPicture::proceeded, 1U);

  firmware.display().drawn.clear();
  FlowPicture::image_status = EFI_NOT_FOUND;
  EXPECT_EQ(ShowBootFlowImage(), EFI_NOT_READY);
  EXPECT_TRUE(firmware.display().drawn.empty());
  EXPECT_EQ(FlowPicture::proceeded, 2U);
  FlowPicture::image_status = EFI_SUCCESS;
}

// A loader is started in the mode that the logo was shown in, and in the mode it finds when there
// was no logo.
TEST_F(LogoTest, ALaunchGoesBackToTheLogosModeOnlyWhenThereWasOne) {
  firmware.display().SetModes({{1024, 768}, {640, 480}});
  ASSERT_TRUE(LocateGraphicsOutput());
  ReturnToLogoScreenMode();
  EXPECT_EQ(firmware.display().width(), 1024);

  SetClosestGraphicsMode({640, 480});
  RememberLogoScreenMode();
  SetClosestGraphicsMode({1024, 768});
  ReturnToLogoScreenMode();
  EXPECT_EQ(firmware.display().width(), 640);
}

}  // namespace
}  // namespace vorn::post
