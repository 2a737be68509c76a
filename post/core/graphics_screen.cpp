#include "post/core/graphics_screen.h"

#include <algorithm>
#include <cstdlib>

#include "engine/flow/passwords.h"
#include "platform/base/global.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/protocol.h"

namespace vorn::post {
namespace {

using Graphics = EFI_GRAPHICS_OUTPUT_PROTOCOL;

constexpr ScreenSize kFallbackResolution{1024, 768};

// The base block of a panel's description, as far as the first detailed timing goes.
struct [[gnu::packed]] EdidBlock {
  static constexpr uint8_t kFirstTimingIsNative = 0x02;

  // The top four bits of the size are the top four of a byte that it shares with the blanking.
  struct Extent {
    int64_t active() const { return (high_bits & 0xF0) << 4 | active_low; }

    uint8_t active_low;
    uint8_t blanking_low;
    uint8_t high_bits;
  };

  uint8_t reserved0[24];
  uint8_t features;
  uint8_t reserved25[31];
  Extent horizontal;
  Extent vertical;
  uint8_t reserved62[66];
};
static_assert(sizeof(EdidBlock) == 128);

// A console splitter offers the protocol too, but has no device path.
EFI_HANDLE FirstGraphicsDevice() {
  for (EFI_HANDLE handle : uefi::HandlesWith<Graphics>()) {
    if (uefi::ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle)) return handle;
  }
  return nullptr;
}

std::optional<ScreenSize> NativeSize(const EFI_EDID_ACTIVE_PROTOCOL& edid) {
  if (!edid.Edid) return std::nullopt;
  const auto block = ByteReader(ByteSpan(edid.Edid, edid.SizeOfEdid)).Read<EdidBlock>();
  if (!block || (block->features & EdidBlock::kFirstTimingIsNative) == 0) return std::nullopt;
  const ScreenSize size{block->horizontal.active(), block->vertical.active()};
  if (size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

std::optional<uint32_t> ChooseNativeMode(Graphics& graphics, std::optional<ScreenSize> native) {
  std::optional<uint32_t> exact;
  std::optional<uint32_t> same_shape;
  std::optional<uint32_t> fallback;
  for (const auto& [number, size] : ListGraphicsModes(graphics)) {
    if (size == native) exact = number;
    if (native && size.width * native->height == size.height * native->width) same_shape = number;
    if (size == kFallbackResolution) fallback = number;
  }
  if (exact) return exact;
  return same_shape ? same_shape : fallback;
}

uefi::GraphicsOutput Output() { return uefi::GraphicsOutput(Screen().graphics); }

EFI_STATUS Fill(BltPixel colour, ScreenRect area) {
  const uefi::GraphicsOutput output = Output();
  return output ? output.Fill(colour, ToPixelArea(area)) : EFI_UNSUPPORTED;
}

ScreenRect WholeScreen() {
  const auto [width, height] = GetScreenResolution();
  return {0, 0, width, height};
}

}  // namespace

ScreenState& Screen() { return Global<ScreenState>(); }

Graphics* LocateGraphicsOutput() {
  return Screen().graphics = FirstGraphicsDevice() ? uefi::Locate<Graphics>() : nullptr;
}

ScreenSize GetScreenResolution() {
  const Graphics* graphics = Screen().graphics;
  if (!graphics || !graphics->Mode->Info) return {};
  return {graphics->Mode->Info->HorizontalResolution, graphics->Mode->Info->VerticalResolution};
}

std::vector<GraphicsMode> ListGraphicsModes(Graphics& graphics) {
  std::vector<GraphicsMode> modes;
  const uefi::GraphicsOutput output(&graphics);
  for (uint32_t number = 0; number < output.ModeCount(); ++number) {
    const auto info = output.QueryMode(number);
    if (!info) continue;
    modes.push_back({number, {info->HorizontalResolution, info->VerticalResolution}});
  }
  return modes;
}

void SetGraphicsModeUnderConsole(Graphics& graphics, uint32_t mode) {
  ScreenState& screen = Screen();
  if (!screen.text_grid_for && graphics.Mode && graphics.Mode->Info) {
    screen.text_grid_for = ScreenSize{graphics.Mode->Info->HorizontalResolution,
                                      graphics.Mode->Info->VerticalResolution};
  }
  // A mode that is refused leaves the current one, in which the picture is drawn smaller.
  IgnoreError(uefi::GraphicsOutput(&graphics).SetMode(mode));
}

void SetClosestGraphicsMode(ScreenSize size) {
  Graphics* graphics = Screen().graphics;
  if (!graphics) return;
  uint32_t best = 0;
  int64_t best_distance = INT64_MAX;
  for (const GraphicsMode& mode : ListGraphicsModes(*graphics)) {
    const int64_t distance =
        std::abs(mode.size.width - size.width) + std::abs(mode.size.height - size.height);
    if (distance > best_distance) continue;
    best = mode.number;
    best_distance = distance;
  }
  SetGraphicsModeUnderConsole(*graphics, best);
}

void SetNativeGraphicsMode() {
  const EFI_HANDLE device = FirstGraphicsDevice();
  if (!device) return;
  std::optional<ScreenSize> native;
  if (const auto* edid = uefi::ProtocolOn<EFI_EDID_ACTIVE_PROTOCOL>(device)) {
    if (StoredQuietBoot() != QuietBoot::kNativeMode) return ClearGraphicsScreen();
    native = NativeSize(*edid);
  }
  auto* graphics = uefi::ProtocolOn<Graphics>(device);
  if (const auto mode = ChooseNativeMode(*graphics, native)) {
    // As above: the screen then stays in the firmware's mode.
    IgnoreError(uefi::GraphicsOutput(graphics).SetMode(*mode));
    ClearGraphicsScreen();
  }
}

QuietBoot StoredQuietBoot() { return engine::GetPasswordVariable().ValueOr({}).quiet_boot; }

void ClearGraphicsScreen() {
  // Drawing is best effort: the next picture is drawn over whatever stayed.
  IgnoreError(Fill(BltPixel{}, WholeScreen()));
}

void FillScreenRect(ScreenRect area, BltPixel color) {
  // As above.
  if (Screen().quiet_boot_flag) IgnoreError(Fill(color, area));
}

Result<graphics::BltImage> CaptureScreenRect(ScreenRect area) {
  if (area.width <= 0 || area.height <= 0) return EFI_UNSUPPORTED;
  auto image = TRY(graphics::BltImage::Allocate(static_cast<uint32_t>(area.width),
                                                static_cast<uint32_t>(area.height)));
  const uefi::GraphicsOutput output = Output();
  if (!output) return EFI_UNSUPPORTED;
  TRY(output.Read(ToPixelArea(area), image.pixels()));
  return image;
}

Result<graphics::BltImage> CaptureScreen() { return CaptureScreenRect(WholeScreen()); }

void PutScreenBack(const graphics::BltImage& screen) {
  const ScreenSize size{screen.width(), screen.height()};
  if (size != GetScreenResolution()) SetClosestGraphicsMode(size);
  const uefi::GraphicsOutput output = Output();
  // As above.
  if (output)
    IgnoreError(output.Write(ImageOf(screen), 0, 0, ToPixelArea({0, 0, size.width, size.height})));
}

bool IsConsoleInGraphicsMode() {
  auto* control = Screen().console_control;
  return control && ConsoleScreenMode(*control).ValueOr(EfiConsoleControlScreenText) ==
                        EfiConsoleControlScreenGraphics;
}

void SetConsoleMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  // A console that will not switch keeps drawing as it did, which it then shows.
  if (auto* control = Screen().console_control) IgnoreError(SetConsoleScreenMode(*control, mode));
}

}  // namespace vorn::post
