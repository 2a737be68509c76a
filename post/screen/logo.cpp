#include "post/screen/logo.h"

#include <algorithm>

#include "engine/flow/post_flow_protocol.h"
#include "graphics/bmp_decoder.h"
#include "platform/hardware/profile.h"
#include "platform/protocols/board_post.h"
#include "platform/protocols/board_variables.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/protocol.h"
#include "post/core/bgrt.h"
#include "post/core/images.h"

namespace vorn::post {
namespace {

constexpr char16_t kPrompt[] = u"Please press DEL or F2 to enter UEFI BIOS setting";
constexpr size_t kPromptBandLength = 50;
constexpr int64_t kPromptBottomMargin = 60;
constexpr BltPixel kPromptColor{0x98, 0x98, 0x98, 0};
constexpr ScreenSize kUhd{3840, 2160};

ScreenRect Union(ScreenRect a, ScreenRect b) {
  const int64_t left = std::min(a.x, b.x);
  const int64_t top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.width, b.x + b.width) - left,
          std::max(a.y + a.height, b.y + b.height) - top};
}

// Draws the pictures of one logo screen and keeps track of what they cover.
class LogoRecording {
 public:
  explicit LogoRecording(bool logo_scaling) : logo_scaling_(logo_scaling) {}

  // Only the first may change the mode, which would wipe out the others.
  void Draw(ByteSpan file, ImagePosition position) {
    const LogoFit unscaled =
        std::exchange(is_first_, false) ? LogoFit::kAdjustMode : LogoFit::kAsItIs;
    const auto area = DrawLogoImage(file, position, logo_scaling_ ? LogoFit::kScale : unscaled);
    failed_ |= !area;
    if (area && *area) logo_bounding_box_ = Union(logo_bounding_box_.value_or(**area), **area);
  }

  bool failed() const { return failed_; }
  std::optional<ScreenRect> logo_bounding_box() const { return logo_bounding_box_; }

 private:
  bool logo_scaling_;
  bool is_first_ = true;
  bool failed_ = false;
  std::optional<ScreenRect> logo_bounding_box_;
};

void DrawBadges(EFI_OEM_BADGING_PROTOCOL& badging, LogoRecording& recording) {
  for (uint32_t next = 0;; ++next) {
    auto badge = GetOemBadge(badging, next);
    if (!badge) return;
    recording.Draw(std::move(badge->image), {badge->placement, static_cast<int64_t>(badge->x),
                                             static_cast<int64_t>(badge->y)});
  }
}

bool IsUhdScreen() {
  const ScreenSize screen = GetScreenResolution();
  return screen.width >= kUhd.width || screen.height >= kUhd.height;
}

bool BoardHidesPrompt() {
  const auto items = ReadBoardItemControl();
  return items && !items->show_post_prompt;
}

void DrawPromptLine(const char16_t* text) {
  if (IsUhdScreen()) return;
  // Only a prompt over the logo; the keys work without it.
  IgnoreError(engine::PostFlowInterface().DisplayQuietBootMessage(
      text, 0, kPromptBottomMargin, ImagePlacement::kCenterBottom, kPromptColor, {}));
}

Result<uefi::Buffer> ReadUhdPrompt() {
  if (!IsUhdScreen()) return EFI_UNSUPPORTED;
  return uefi::ReadFvRawSection(kUhdPromptFileGuid);
}

void DrawPromptPicture(ByteSpan file) {
  // As above.
  IgnoreError(DrawLogoImage(file, {ImagePlacement::kCenterBottom}, LogoFit::kAdjustMode));
}

}  // namespace

void DrawPostLogo() {
  const auto logo = uefi::ReadFvRawSection(kLogoFileGuid);
  const bool native = StoredQuietBoot() == QuietBoot::kNativeMode;
  LogoRecording recording(/*logo_scaling=*/native || !logo);
  if (logo) {
    if (native) SetNativeGraphicsMode();
    recording.Draw(*logo, {native ? ImagePlacement::kCenterTop : ImagePlacement::kCenter});
  }
  for (EFI_HANDLE handle : uefi::HandlesWith<EFI_OEM_BADGING_PROTOCOL>()) {
    DrawBadges(*uefi::ProtocolOn<EFI_OEM_BADGING_PROTOCOL>(handle), recording);
  }

  hardware::ProfileMark("POST logo pictures drawn");
  if (!recording.failed()) {
    if (const auto box = recording.logo_bounding_box(); box && native)
      // Without the table the loader draws its own screen; the logo stays.
      IgnoreError(InstallBgrtTable(*box));
    DrawPromptLine(kPrompt);
  }
  RememberLogoScreenMode();
}

void HidePostPrompt() {
  if (BoardHidesPrompt()) DrawPromptLine(std::u16string(kPromptBandLength, u' ').c_str());
}

void DrawUhdPostPrompt() {
  if (const auto file = ReadUhdPrompt()) DrawPromptPicture(*file);
}

void HideUhdPostPrompt() {
  if (!BoardHidesPrompt()) return;
  auto file = ReadUhdPrompt();
  if (!file || file->size() < sizeof(graphics::BmpHeader)) return;
  std::ranges::fill(MutableByteSpan(*file).subspan(sizeof(graphics::BmpHeader)), 0);
  DrawPromptPicture(*file);
}

EFI_STATUS ShowBootFlowImage() {
  const auto* module = TRY(uefi::Require<BootFlowImageProtocol>());
  size_t x = 0;
  size_t y = 0;
  const uint8_t* data = nullptr;
  // Without a picture the module's work is still done.
  if (IsError(module->GetImage(&x, &y, &data))) data = nullptr;

  // Nothing but the file itself says how long it is.
  using graphics::BmpHeader;
  const ByteReader head(ByteSpan(data, data ? offsetof(BmpHeader, reserved) : 0));
  if (head.Peek<uint16_t>().ValueOr(0) == BmpHeader::kSignature) {
    const uint32_t file_size = *head.ReadAt<uint32_t>(offsetof(BmpHeader, file_size));
    if (const auto image = graphics::DecodeBmpToBlt({data, file_size})) {
      DrawImageAtPosition(*image, {.x = static_cast<int64_t>(x), .y = static_cast<int64_t>(y)});
    }
  }
  return module->Proceed();
}

}  // namespace vorn::post
