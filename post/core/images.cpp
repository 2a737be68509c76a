#include "post/core/images.h"

#include <algorithm>

#include "engine/strings/hii_protocols.h"
#include "graphics/bmp_decoder.h"
#include "platform/base/byte_reader.h"
#include "platform/base/global.h"
#include "platform/uefi/hii_text.h"
#include "toolkit/core/surface.h"
#include "toolkit/images/jpeg_decoder.h"

namespace vorn::post {
namespace {

using graphics::BltImage;

struct LogoScreen {
  std::optional<ScreenSize> size;
};

ScreenSize SizeOf(const BltImage& image) { return {image.width(), image.height()}; }

bool FitsInto(ScreenSize size, ScreenSize room) {
  return size.width <= room.width && size.height <= room.height;
}

// The room that operating systems expect a boot logo to keep to: four tenths of either side.
constexpr int64_t kLogoBoxTenths = 4;
constexpr int64_t kTenths = 10;
constexpr int64_t InLogoBox(int64_t side) { return side * kLogoBoxTenths / kTenths; }

ScreenSize LogoBox(ScreenSize screen) {
  return {InLogoBox(screen.width), InLogoBox(screen.height)};
}

// They also expect its middle at the golden section of the screen's height.
constexpr int64_t kGoldenSectionPerMille = 382;
constexpr int64_t kPerMille = 1000;

int64_t GoldenTop(ScreenSize image, ScreenSize screen) {
  return screen.height * kGoldenSectionPerMille / kPerMille - image.height / 2;
}

// May reach beyond the screen on every side.
ScreenRect Place(ScreenSize image, ImagePosition position, ScreenSize screen) {
  const int64_t left = std::clamp<int64_t>(position.x, INT32_MIN, INT32_MAX);
  const int64_t top = std::clamp<int64_t>(position.y, INT32_MIN, INT32_MAX);
  const int64_t center = (screen.width - image.width) / 2;
  const int64_t middle = (screen.height - image.height) / 2;
  const int64_t right = screen.width - image.width - left;
  const int64_t bottom = screen.height - image.height - top;
  const auto at = [image](int64_t x, int64_t y) {
    return ScreenRect{x, y, image.width, image.height};
  };
  switch (position.placement) {
    case ImagePlacement::kCenterTop: return at(center, top);
    case ImagePlacement::kRightTop: return at(right, top);
    case ImagePlacement::kCenterRight: return at(right, middle);
    case ImagePlacement::kRightBottom: return at(right, bottom);
    case ImagePlacement::kCenterBottom: return at(center, bottom);
    case ImagePlacement::kLeftBottom: return at(left, bottom);
    case ImagePlacement::kCenterLeft: return at(left, middle);
    case ImagePlacement::kCenter:
      return at(center, FitsInto(image, LogoBox(screen)) ? GoldenTop(image, screen) : middle);
    default: return at(left, top);
  }
}

Result<BltImage> Decode(ByteSpan file) {
  const auto signature = ByteReader(file).Read<uint16_t>().ValueOr(0);
  return signature == graphics::BmpHeader::kSignature ? graphics::DecodeBmpToBlt(file)
                                                      : toolkit::DecodeJpegToBlt(file);
}

graphics::Bitmap AsBitmap(BltImage& image) {
  return {{reinterpret_cast<graphics::Pixel*>(image.pixels().data()), image.pixels().size()},
          static_cast<int32_t>(image.width()),
          static_cast<int32_t>(image.height())};
}

Result<BltImage> ScaleIntoLogoBox(BltImage& image, ScreenSize screen) {
  const auto [width, height] = SizeOf(image);
  ScreenSize size = LogoBox(screen);
  if (width * size.height >= height * size.width) {
    size.height = InLogoBox(height * screen.width) / width;
  } else {
    size.width = InLogoBox(width * screen.height) / height;
  }
  auto scaled = TRY(
      BltImage::Allocate(static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height)));
  if (!scaled.pixels().empty()) {
    graphics::Bitmap destination = AsBitmap(scaled);
    toolkit::ScaleImageBilinear(AsBitmap(image), destination);
  }
  return scaled;
}

}  // namespace

std::optional<ScreenRect> DrawImageAtPosition(const BltImage& image, ImagePosition position) {
  const ScreenSize screen = GetScreenResolution();
  const ScreenRect whole = Place(SizeOf(image), position, screen);
  ScreenRect shown{std::max<int64_t>(whole.x, 0), std::max<int64_t>(whole.y, 0)};
  shown.width = std::min(whole.x + whole.width, screen.width) - shown.x;
  shown.height = std::min(whole.y + whole.height, screen.height) - shown.y;
  if (shown.width <= 0 || shown.height <= 0) return std::nullopt;

  const uefi::GraphicsOutput output(Screen().graphics);
  // Drawing is best effort: the next picture is drawn over whatever stayed.
  IgnoreError(output.Write(ImageOf(image), static_cast<size_t>(shown.x - whole.x),
                           static_cast<size_t>(shown.y - whole.y), ToPixelArea(shown)));
  return shown;
}

Result<std::optional<ScreenRect>> DrawLogoImage(ByteSpan file, ImagePosition position,
                                                LogoFit fit) {
  if (!LocateGraphicsOutput()) return EFI_UNSUPPORTED;
  BltImage image = TRY(Decode(file));
  if (image.pixels().empty()) return std::nullopt;

  if (fit == LogoFit::kAdjustMode && !FitsInto(SizeOf(image), GetScreenResolution())) {
    SetClosestGraphicsMode(SizeOf(image));
  }
  RememberLogoScreenMode();

  const ScreenSize screen = GetScreenResolution();
  if (fit == LogoFit::kScale) {
    if (auto scaled = ScaleIntoLogoBox(image, screen)) image = *std::move(scaled);
    if (position.placement == ImagePlacement::kCenterTop) {
      position.y = GoldenTop(SizeOf(image), screen);
    }
  } else if (!FitsInto(SizeOf(image), screen)) {
    return std::nullopt;
  }
  return DrawImageAtPosition(image, position);
}

void RememberLogoScreenMode() {
  if (Screen().graphics) Global<LogoScreen>().size = GetScreenResolution();
}

void ReturnToLogoScreenMode() {
  const auto size = Global<LogoScreen>().size;
  if (size && size != GetScreenResolution()) SetClosestGraphicsMode(*size);
}

Result<BltImage> RenderStringImage(const std::u16string& text, BltPixel foreground,
                                   BltPixel background) {
  auto* font = TRY(engine::LocateHiiProtocols()).font;
  const EFI_FONT_DISPLAY_INFO style{
      .ForegroundColor = foreground,
      .BackgroundColor = background,
      .FontInfoMask = EFI_FONT_INFO_SYS_FONT | EFI_FONT_INFO_SYS_SIZE | EFI_FONT_INFO_SYS_STYLE};

  // Only a rendering tells the text's size: the firmware draws it into a picture of its own
  // choosing, and the line's box is taken out of that.
  const uefi::DrawnText drawn =
      TRY(uefi::DrawString(*font, EFI_HII_OUT_FLAG_WRAP, text.c_str(), style));
  if (drawn.rows().empty() || drawn.pixels().data() == nullptr) return EFI_UNSUPPORTED;
  const size_t width = drawn.rows().front().LineWidth;
  const size_t height = drawn.rows().front().LineHeight;
  if (width > drawn.width() || height > drawn.height()) return EFI_UNSUPPORTED;

  BltImage image =
      TRY(BltImage::Allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
  for (uint32_t y = 0; y < image.height(); ++y) {
    std::ranges::copy(drawn.pixels().subspan(y * size_t{drawn.width()}, width),
                      image.Row(y).begin());
  }
  return image;
}

EFI_STATUS DisplayQuietBootMessage(std::u16string_view text, ImagePosition position,
                                   BltPixel foreground, BltPixel background) {
  if (!LocateGraphicsOutput() || !engine::LocateHiiProtocols() || !Screen().quiet_boot_flag) {
    return EFI_UNSUPPORTED;
  }
  if (text.empty()) return EFI_SUCCESS;
  DrawImageAtPosition(TRY(RenderStringImage(std::u16string(text), foreground, background)),
                      position);
  return EFI_SUCCESS;
}

}  // namespace vorn::post
