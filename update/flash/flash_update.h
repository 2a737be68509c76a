// Writing a firmware image through the flash driver that the image itself carries: loading that
// driver, letting it check and write the image while the page shows progress, and the reset.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/pool.h"

namespace vorn::update {

// What the flash page shows while an image is written.
class FlashScreen {
 public:
  enum class Notice {
    kUpdated,       // "Update successfully! System will be reset!"
    kUpdateFailed,  // "Update failed!"
  };

  virtual ~FlashScreen() = default;
  // "Processing...", the help hidden and the bar shown, drawn at once.
  virtual void ShowFlashWorkingState() = 0;
  // Moves the bar and lets the screen follow.
  virtual void ShowProgress(uint32_t done, uint32_t total) = 0;
  // A box with one Ok button under the page's empty title; returns when it is answered.
  virtual void ShowNotice(Notice notice) = 0;
};

// A firmware image as it was read, downloaded or kept as a capsule, capsule header and all: the
// flash driver that writes it lies inside it.
using BiosImageFile = ByteSpan;

// The longest error text that a failed write can show, terminator included.
inline constexpr size_t kFlashMessageSize = 256;

// Finds the flash driver in the image, drops every earlier driver's protocol, and loads and starts
// the new one. The firmware's image verification decides whether it may run.
EFI_STATUS LoadFlashDriver(BiosImageFile image);

// Gives `status` when the driver accepts the image, else EFI_UNSUPPORTED.
EFI_STATUS CheckFlashImage(BiosImageFile image, EFI_STATUS status, FlashProtocol& flash);

struct [[nodiscard]] FlashOutcome {
  EFI_STATUS status = EFI_SUCCESS;
  std::u16string message;  // What to show when the write failed.
};

// Writes the image with the keyboard locked. On success the keyboard stays locked until
// FinishUpdate.
FlashOutcome FlashImage(BiosImageFile image, FlashScreen& screen);

// Arms the reset timer, unlocks the keyboard, tells the user and resets.
[[noreturn]] void FinishUpdate(FlashScreen& screen);

// In the flash-update boot mode, writes the capsule that the firmware kept; on failure tells the
// user and returns.
void RunAutomaticCapsuleUpdate(FlashScreen& screen);

// The kept capsule's bytes, or EFI_NOT_FOUND.
Result<BiosImageFile> FindUpdateCapsule();

}  // namespace vorn::update
