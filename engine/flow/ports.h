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

  virtual void PrintMessage(std::u16string_view) = 0;
  virtual void PrintAtCursor(std::u16string_view) = 0;
  virtual PostCursor Cursor() = 0;
  virtual void SetCursor(PostCursor) = 0;
  virtual uint8_t TextAttribute() = 0;
  virtual void SetTextAttribute(uint8_t) = 0;
  virtual void ResetWindow() = 0;
  virtual void ClearScreen() = 0;
  // Resets the console, takes over its size and clears it.
  virtual void StartOverInTextMode() = 0;
};

// The calls below that take more than four of PostFlowProtocol's arguments take them as one
// request, whose fields are those arguments in the protocol's order. The pointers and counts are
// the caller's, and are checked before they are read.

// A message box with a legend, its own buttons and hot keys.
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

// A menu of the caller's items; a null handle reads the driver's own strings.
struct PopupMenuRequest {
  EFI_HII_HANDLE handle = nullptr;
  EFI_STRING_ID title_id = 0;
  EFI_STRING_ID legend_id = 0;
  PopupMenuItem* items = nullptr;
  uint16_t item_count = 0;
  uint16_t* selected = nullptr;  // In and out: where the bar starts, and the item chosen.
};

// One operation on a box with a progress bar, which stays open between calls.
struct ProgressBoxRequest {
  TextBoxOperation operation{};
  const char16_t* title = nullptr;
  const char16_t* text = nullptr;
  const char16_t* legend = nullptr;
  uint64_t progress = 0;  // In per cent.
  void** box = nullptr;   // The caller's handle to the box.
  MessageBoxHotKey* pressed = nullptr;
};

// Fields that the caller's texts are edited in.
struct EditPopupRequest {
  EFI_HII_HANDLE handle = nullptr;
  EFI_STRING_ID title_id = 0;
  PopupEditItem* items = nullptr;
  uint16_t item_count = 0;
  PopupEditValidator validate = nullptr;
};

// A line of text on the logo screen; a null text is an empty one.
struct QuietBootMessageRequest {
  const char16_t* text = nullptr;
  int64_t x = 0;
  int64_t y = 0;
  ImagePlacement placement{};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground{};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL background{};
};

// Where the logo screen's progress bar goes, and in how many steps it fills.
struct ProgressBarRequest {
  uint64_t x = 0;
  uint64_t y = 0;
  uint64_t width = 0;
  uint64_t height = 0;
  uint64_t step_count = 0;
};

// The text console's boxes and menus. The arguments are those of PostFlowProtocol.
class TextPopupsPort {
 public:
  virtual ~TextPopupsPort() = default;

  virtual EFI_STATUS ShowMessageBox(const char16_t*, const char16_t*, MessageBoxType, uint8_t*) = 0;
  virtual EFI_STATUS ShowTimedPopup(const char16_t*, const char16_t*, uint64_t, EFI_EVENT*) = 0;
  virtual EFI_STATUS ShowPopupMenu(const PopupMenuRequest&) = 0;
  virtual EFI_STATUS ShowMessageBoxWithKeys(const KeyedMessageBox&) = 0;
  virtual EFI_STATUS ShowProgressBox(const ProgressBoxRequest&) = 0;
  virtual EFI_STATUS ShowEditPopup(const EditPopupRequest&) = 0;
  virtual void SetupScreenLayout() = 0;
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
  virtual void EnsurePostScreen() = 0;
  virtual void StopPostKeyTimer() = 0;
  virtual void PollPostKeys() = 0;

  // BuildLanguageList, then FormatVersionStrings.
  virtual void PrepareLanguages() = 0;
  virtual void PatchVersionString() = 0;

  // Blacks out the graphics screen and marks the boot logo as no longer displayed.
  virtual void EraseLogo() = 0;
  virtual EFI_STATUS SwitchToPostScreen() = 0;
  virtual EFI_STATUS DisplayQuietBootMessage(const QuietBootMessageRequest&) = 0;
  // TextPopupsPort::ShowMessageBox, with the text POST screen put back afterwards.
  virtual EFI_STATUS ShowMessageBoxOverPostScreen(const char16_t*, const char16_t*, MessageBoxType,
                                                  uint8_t*) = 0;
  virtual EFI_STATUS InitProgressBar(const ProgressBarRequest&) = 0;
  virtual EFI_STATUS UpdateProgressBar() = 0;
  virtual EFI_STATUS ShowBootFlowImage() = 0;

  virtual PostSharedData SharedData() = 0;
};

class BootOptionsPort {
 public:
  virtual ~BootOptionsPort() = default;

  virtual void EnumerateLoadOptions() = 0;
  // Whether the option exists and is active.
  virtual bool IsActive(uint16_t) = 0;
  // Whether it is a legacy group that has no enabled device to boot.
  virtual bool IsEmptyLegacyGroup(uint16_t) = 0;

  // `order` is the rest of the boot pass, from this option on; it is empty outside a pass.
  virtual EFI_STATUS LaunchBootOption(uint16_t, std::span<const uint16_t> order) = 0;
  virtual void LaunchRemovableMediaLoader() = 0;
  virtual void LaunchShell() = 0;
  // Leaves the choice of a device to the legacy BIOS, if there is one.
  virtual void LaunchLegacyDefault() = 0;

  // A name for each entry of the boot-now list; none for those that are not to be offered.
  virtual std::vector<std::optional<EFI_STRING_ID>> NameBootNowEntries() = 0;
  // None boots as if no menu had been shown.
  virtual void SelectBootNowEntry(std::optional<uint16_t>) = 0;
};

class FrontEndPort {
 public:
  virtual ~FrontEndPort() = default;

  virtual void ReadStartPageFlags() = 0;
  virtual void SignalSetupEntry() = 0;
  virtual EFI_STATUS RunGraphicalSetup() = 0;

  // An entry of the front end's table of exit actions.
  virtual void RunExitAction(uint16_t id) = 0;
};

}  // namespace vorn::engine
