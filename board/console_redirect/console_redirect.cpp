// A small on-screen number pad that shows in setup's window for another driver's screen while a
// field is being typed into. It draws itself through the graphics output that setup lends it,
// and hears the pointer only through the pointer that setup lends it.
#include "platform/protocols/console_redirect.h"

#include <array>
#include <vector>

#include "platform/base/global.h"
#include "platform/uefi/method.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {
namespace {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr int32_t kColumns = 5;
constexpr int32_t kRows = 2;
constexpr int32_t kKeyWidth = 48;
constexpr int32_t kKeyHeight = 40;
constexpr int32_t kGap = 8;
constexpr int32_t kWidth = kGap + kColumns * (kKeyWidth + kGap);
constexpr int32_t kHeight = kGap + kRows * (kKeyHeight + kGap);
// Where it first appears: low on the right, clear of setup's buttons' row.
constexpr uint32_t kStartX = 1024 - kWidth - 24;
constexpr uint32_t kStartY = 768 - kHeight - 96;

constexpr BltPixel Colour(uint8_t red, uint8_t green, uint8_t blue) {
  return {blue, green, red, 0};
}
constexpr BltPixel kBackground = Colour(0x17, 0x21, 0x2C);
constexpr BltPixel kKey = Colour(0x22, 0x30, 0x41);
constexpr BltPixel kDimKey = Colour(0x1B, 0x26, 0x33);
constexpr BltPixel kLabel = Colour(0xE8, 0xEE, 0xF4);

// The digits, five pixels wide and seven high, a row a byte, the leftmost pixel in bit 4.
constexpr int32_t kGlyphWidth = 5;
constexpr int32_t kGlyphHeight = 7;
constexpr int32_t kGlyphScale = 3;
constexpr std::array<std::array<uint8_t, kGlyphHeight>, 10> kDigits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
}};
// The pad's order: 1 to 9, then 0.
constexpr int32_t DigitAt(int32_t key) { return (key + 1) % 10; }

class NumberPad : public ConsoleRedirectProtocol {
 public:
  NumberPad() {
    Start = uefi::Method<&NumberPad::OnStart>;
    Show = uefi::Method<&NumberPad::OnShow>;
    Stop = uefi::Method<&NumberPad::OnStop>;
    SetInputMode = uefi::Method<&NumberPad::OnInputMode>;
    GetSize = uefi::Method<&NumberPad::OnGetSize>;
    Move = uefi::Method<&NumberPad::OnMove>;
    GetPosition = uefi::Method<&NumberPad::OnGetPosition>;
    SetPointer = uefi::Method<&NumberPad::OnSetPointer>;
    Release = uefi::Method<&NumberPad::OnRelease>;
    SetGraphics = uefi::Method<&NumberPad::OnSetGraphics>;
    CopyScreen = uefi::Method<&NumberPad::OnCopyScreen>;
    active = false;
    Draw();
  }

  EFI_STATUS Install() {
    installation_ = TRY(uefi::Install<ConsoleRedirectProtocol>(*this));
    return EFI_SUCCESS;
  }

 private:
  EFI_STATUS OnStart() { return Present(); }
  EFI_STATUS OnShow() { return Present(); }
  EFI_STATUS OnStop() {
    active = false;
    return EFI_SUCCESS;
  }
  EFI_STATUS OnInputMode(RedirectInputMode mode) {
    mode_ = mode;
    Draw();
    return active ? Blt() : EFI_SUCCESS;
  }
  EFI_STATUS OnGetSize(uint32_t* width, uint32_t* height) {
    if (!width || !height) return EFI_INVALID_PARAMETER;
    *width = kWidth;
    *height = kHeight;
    return EFI_SUCCESS;
  }
  EFI_STATUS OnMove(uint32_t /*reserved*/, uint32_t y, uint32_t x) {
    x_ = x;
    y_ = y;
    return EFI_SUCCESS;
  }
  EFI_STATUS OnGetPosition(uint32_t /*reserved*/, uint32_t* y, uint32_t* x) {
    if (!x || !y) return EFI_INVALID_PARAMETER;
    *x = x_;
    *y = y_;
    return EFI_SUCCESS;
  }
  EFI_STATUS OnSetPointer(VendorPointerProtocol* pointer) {
    pointer_ = pointer;
    return EFI_SUCCESS;
  }
  EFI_STATUS OnRelease() {
    active = false;
    graphics_ = nullptr;
    pointer_ = nullptr;
    return EFI_SUCCESS;
  }
  EFI_STATUS OnSetGraphics(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, BOOLEAN enable) {
    graphics_ = enable ? graphics : nullptr;
    return EFI_SUCCESS;
  }
  EFI_STATUS OnCopyScreen(BltPixel** pixels) {
    if (!pixels || !*pixels) return EFI_INVALID_PARAMETER;
    std::copy(picture_.begin(), picture_.end(), *pixels);
    return EFI_SUCCESS;
  }

  EFI_STATUS Present() {
    active = true;
    return Blt();
  }

  EFI_STATUS Blt() {
    if (!graphics_) return EFI_NOT_READY;
    return graphics_->Blt(graphics_, picture_.data(), EfiBltBufferToVideo, 0, 0, x_, y_, kWidth,
                          kHeight, 0);
  }

  void Fill(int32_t left, int32_t top, int32_t width, int32_t height, BltPixel colour) {
    for (int32_t y = top; y < top + height; ++y) {
      for (int32_t x = left; x < left + width; ++x) picture_[y * kWidth + x] = colour;
    }
  }

  void DrawDigit(int32_t digit, int32_t left, int32_t top) {
    for (int32_t row = 0; row < kGlyphHeight; ++row) {
      for (int32_t column = 0; column < kGlyphWidth; ++column) {
        if ((kDigits[digit][row] >> (kGlyphWidth - 1 - column) & 1) == 0) continue;
        Fill(left + column * kGlyphScale, top + row * kGlyphScale, kGlyphScale, kGlyphScale,
             kLabel);
      }
    }
  }

  // The keys are lit for a field of digits, and dim for any other.
  void Draw() {
    Fill(0, 0, kWidth, kHeight, kBackground);
    const bool digits = mode_ == RedirectInputMode::kDigits;
    for (int32_t key = 0; key < kColumns * kRows; ++key) {
      const int32_t left = kGap + key % kColumns * (kKeyWidth + kGap);
      const int32_t top = kGap + key / kColumns * (kKeyHeight + kGap);
      Fill(left, top, kKeyWidth, kKeyHeight, digits ? kKey : kDimKey);
      DrawDigit(DigitAt(key), left + (kKeyWidth - kGlyphWidth * kGlyphScale) / 2,
                top + (kKeyHeight - kGlyphHeight * kGlyphScale) / 2);
    }
  }

  std::vector<BltPixel> picture_ = std::vector<BltPixel>(kWidth * kHeight);
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_ = nullptr;
  VendorPointerProtocol* pointer_ = nullptr;
  RedirectInputMode mode_ = RedirectInputMode::kDigits;
  uint32_t x_ = kStartX;
  uint32_t y_ = kStartY;
  uefi::Installation installation_;
};

}  // namespace

EFI_STATUS StartConsoleRedirect(EFI_HANDLE) { return Global<NumberPad>().Install(); }

}  // namespace vorn::board
