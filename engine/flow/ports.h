// What the POST flow needs of the code above it: the text console, the POST screen, the boot
// options and the graphical front end.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/port.h"
#include "platform/protocols/post_flow.h"

namespace vorn::engine {

struct PostCursor {
  uint64_t column = 0;
  uint64_t row = 0;
};

// The text screen and the window of POST messages on it.
class TextConsolePort {
 public:
  virtual ~TextConsolePort() = default;

  virtual void PrintMessage(std::u16string_view) {}
  virtual void PrintAtCursor(std::u16string_view) {}
  virtual PostCursor Cursor() { return {}; }
  virtual void SetCursor(PostCursor) {}
  virtual uint8_t TextAttribute() { return 0; }
  virtual void SetTextAttribute(uint8_t) {}
  virtual void ResetWindow() {}
  virtual void ClearScreen() {}
  // Resets the console, takes over its size and clears it.
  virtual void StartOverInTextMode() {}
};

// A message box with a legend, its own buttons and hot keys, as PostFlowProtocol's caller gives
// it. The pointer and count pairs are the caller's and are checked before they are read.
struct KeyedMessageBox {
  const char16_t* title = nullptr;
  const char16_t* text = nullptr;
  const char16_t* legend = nullptr;
  MessageBoxKind kind{};
  MessageBoxButtons buttons{};
  const EFI_STRING_ID* label_ids = nullptr;
  uint16_t label_count = 0;
  const MessageBoxHotKey* hot_keys = nullptr;
  uint16_t hot_key_count = 0;
  uint8_t* answer = nullptr;
  MessageBoxHotKey* pressed = nullptr;  // The hot key that ended the box.
};

// The text console's boxes and menus. The arguments are those of PostFlowProtocol.
class TextPopupsPort {
 public:
  virtual ~TextPopupsPort() = default;

  virtual EFI_STATUS ShowMessageBox(const char16_t*, const char16_t*, MessageBoxType, uint8_t*) {
    return EFI_UNSUPPORTED;
  }
  virtual EFI_STATUS ShowTimedPopup(const char16_t*, const char16_t*, uint64_t, EFI_EVENT*) {
    return EFI_UNSUPPORTED;
  }
  virtual EFI_STATUS ShowPopupMenu(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, PopupMenuItem*,
                                   uint16_t, uint16_t*) {
    return EFI_UNSUPPORTED;
  }
  virtual EFI_STATUS ShowMessageBoxWithKeys(const KeyedMessageBox&) { return EFI_UNSUPPORTED; }
  virtual EFI_STATUS ShowProgressBox(TextBoxOperation, const char16_t*, const char16_t*,
                                     const char16_t*, uint64_t, void**, MessageBoxHotKey*) {
    return EFI_UNSUPPORTED;
  }
  virtual EFI_STATUS ShowEditPopup(EFI_HII_HANDLE, EFI_STRING_ID, PopupEditItem*, uint16_t,
                                   PopupEditValidator) {
    return EFI_UNSUPPORTED;
  }
  virtual void SetupScreenLayout() {}
};

// The data above the engine whose addresses are lent to the override module.
struct PostSharedData {
  void* languages = nullptr;
  void* language_count = nullptr;
  void* graphics_output = nullptr;
  void* quiet_boot_flag = nullptr;
  void* disabled_boot_marker = nullptr;
  void* disabled_driver_marker = nullptr;
  void* boot_logo_table = nullptr;
  void* boot_logo_table_key = nullptr;
};

class PostScreenPort {
 public:
  virtual ~PostScreenPort() = default;

  // InitPostScreen and StartPostTimer, unless the consoles' arrival has run them.
  virtual void EnsurePostScreen() {}
  virtual void StopPostKeyTimer() {}
  virtual void PollPostKeys() {}

  // BuildLanguageList, then FormatVersionStrings.
  virtual void PrepareLanguages() {}
  virtual void PatchVersionString() {}

  // Blacks out the graphics screen and marks the boot logo as no longer displayed.
  virtual void EraseLogo() {}
  virtual EFI_STATUS SwitchToPostScreen() { return EFI_UNSUPPORTED; }
  virtual EFI_STATUS DisplayQuietBootMessage(std::u16string_view, int64_t, int64_t, ImagePlacement,
                                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL,
                                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL) {
    return EFI_UNSUPPORTED;
  }
  // TextPopupsPort::ShowMessageBox, with the text POST screen put back afterwards.
  virtual EFI_STATUS ShowMessageBoxOverPostScreen(const char16_t*, const char16_t*, MessageBoxType,
                                                  uint8_t*) {
    return EFI_UNSUPPORTED;
  }
  virtual EFI_STATUS InitProgressBar(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t) {
    return EFI_UNSUPPORTED;
  }
  virtual EFI_STATUS UpdateProgressBar() { return EFI_UNSUPPORTED; }
  virtual EFI_STATUS ShowBootFlowImage() { return EFI_UNSUPPORTED; }

  virtual PostSharedData SharedData() { return {}; }
};

class BootOptionsPort {
 public:
  virtual ~BootOptionsPort() = default;

  virtual void EnumerateLoadOptions() {}
  // Whether the option exists and is active.
  virtual bool IsActive(uint16_t) { return false; }
  // Whether it is a legacy group that has no enabled device to boot.
  virtual bool IsEmptyLegacyGroup(uint16_t) { return false; }

  // `order` is the rest of the boot pass, from this option on; it is empty outside a pass.
  virtual EFI_STATUS LaunchBootOption(uint16_t, std::span<const uint16_t> /*order*/) {
    return EFI_NOT_FOUND;
  }
  virtual void LaunchRemovableMediaLoader() {}
  virtual void LaunchShell() {}
  // Leaves the choice of a device to the legacy BIOS, if there is one.
  virtual void LaunchLegacyDefault() {}

  // A name for each entry of the boot-now list; none for those that are not to be offered.
  virtual std::vector<std::optional<EFI_STRING_ID>> NameBootNowEntries() { return {}; }
  // None boots as if no menu had been shown.
  virtual void SelectBootNowEntry(std::optional<uint16_t>) {}
};

class FrontEndPort {
 public:
  virtual ~FrontEndPort() = default;

  virtual void ReadStartPageFlags() {}
  virtual void SignalSetupEntry() {}
  virtual EFI_STATUS RunGraphicalSetup() { return EFI_UNSUPPORTED; }

  // An entry of the front end's table of exit actions.
  virtual void RunExitAction(uint16_t /*id*/) {}
};

}  // namespace vorn::engine
