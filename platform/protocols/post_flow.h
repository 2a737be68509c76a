// The driver's face to the rest of the firmware: the boot manager runs the POST through it, and
// other drivers show messages, boxes and menus with it. A platform module can take over the
// drawing by offering PostUiOverrideProtocol.
#pragma once

#include <cstddef>

#include "platform/uefi/abi/console.h"
#include "platform/uefi/abi/tables.h"

// Where an image goes on the screen. The x and y given with it are distances from the named edges.
enum class ImagePlacement : uint32_t {
  kLeftTop,
  kCenterTop,
  kRightTop,
  kCenterRight,
  kRightBottom,
  kCenterBottom,
  kLeftBottom,
  kCenterLeft,
  kCenter,
  kCustom,  // At (x, y), like every higher value.
};

// Every value without a name has a single Ok.
enum class MessageBoxButtons : uint8_t {
  kNone = 0,
  kOk = 1,
  kOkCancel = 2,
  kYesNo = 3,
  kCustom = 4,
  kProgress = 5,
};

enum class MessageJustification : uint8_t { kCenter, kLeft, kRight };

// The buttons in bits 0-3 and the text's justification in bits 4-7.
enum class MessageBoxType : uint32_t {};

constexpr MessageBoxType BoxType(
    MessageBoxButtons buttons, MessageJustification justification = MessageJustification::kCenter) {
  return MessageBoxType(static_cast<uint32_t>(buttons) | static_cast<uint32_t>(justification) << 4);
}
constexpr MessageBoxButtons ButtonsOf(MessageBoxType type) {
  return MessageBoxButtons(static_cast<uint32_t>(type) & 0x0F);
}
constexpr MessageJustification JustificationOf(MessageBoxType type) {
  return MessageJustification(static_cast<uint32_t>(type) >> 4 & 0x0F);
}

// Chooses a box's colours.
enum class MessageBoxKind : uint32_t {
  kNormal = 0,
  kInverse = 1,
  kInformation = 2,
  kSuccess = 3,
  kWarning = 4,
  kCritical = 5,
  kNotice = 6,
  kQuestion = 7,
};
// ORed into a kind: the screen is cleared before the box is drawn.
inline constexpr uint32_t kMessageBoxClearsScreen = 0x1000;

inline constexpr uint16_t kMaxCustomButtons = 4;
// A box's answer is the index of the chosen button, or this.
inline constexpr uint8_t kNoButtonChosen = 0xFF;

struct MessageBoxHotKey {
  uint16_t scan_code = SCAN_NULL;
  char16_t character = 0;
  uint32_t shift_state = 0;

  constexpr bool operator==(const MessageBoxHotKey&) const = default;
};
static_assert(sizeof(MessageBoxHotKey) == 8);

enum class TextBoxOperation : uint8_t { kCreate = 1, kUpdate = 2, kClose = 3 };

enum class PopupMenuItemKind : uint8_t {
  kNormal,
  kGreyed,
  kShortcutOnly,  // Not shown; only its key chooses it.
  kClosingKey,    // Not shown; its key cancels the menu.
};

struct PopupMenuItem {
  static constexpr EFI_STRING_ID kSeparator = 0;
  static constexpr EFI_STRING_ID kInvisible = 1;

  // An item with a callback leaves the menu open when it is chosen.
  using Callback = void (*)(void* context, void* menu, uint16_t* chosen_index, uint64_t reserved);

  EFI_STRING_ID string_id = kSeparator;
  uint16_t scan_code = SCAN_NULL;
  char16_t character = 0;
  uint32_t shift_state = 0;
  Callback callback = nullptr;
  void* context = nullptr;
  PopupMenuItemKind kind = PopupMenuItemKind::kNormal;
};
static_assert(offsetof(PopupMenuItem, kind) == 32 && sizeof(PopupMenuItem) == 40);

enum class PopupEditFilter : uint8_t { kAny, kDigits, kLetters, kLettersAndDigits, kValidated };

struct PopupEditItem {
  EFI_STRING_ID prompt_id = 0;
  uint8_t max_length = 0;
  PopupEditFilter filter = PopupEditFilter::kAny;
  BOOLEAN masked = false;
  char16_t* text = nullptr;  // In and out, with room for max_length + 1 characters.
};
static_assert(sizeof(PopupEditItem) == 16);

// Whether a field with PopupEditFilter::kValidated takes the character.
using PopupEditValidator = BOOLEAN (*)(uint16_t item_index, uint64_t character, char16_t* text);

// The operations that both protocols have.
namespace post_ui {

using MessageBox = EFI_STATUS(const char16_t* title, const char16_t* text, MessageBoxType type,
                              uint8_t* answer);
using InitProgressBar = EFI_STATUS(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                                   uint64_t step_count);
// Returns at once. With 0 seconds the message stays.
using TimedMessage = EFI_STATUS(const char16_t* title, const char16_t* text, uint64_t seconds,
                                EFI_EVENT* timer);
// A null handle means the driver's own strings. EFI_ABORTED when cancelled.
using PopupMenu = EFI_STATUS(EFI_HII_HANDLE handle, EFI_STRING_ID title_id, EFI_STRING_ID legend_id,
                             PopupMenuItem* items, uint16_t item_count, uint16_t* selected);
using MessageBoxWithButtons = EFI_STATUS(const char16_t* title, const char16_t* text,
                                         const char16_t* legend, MessageBoxKind kind,
                                         MessageBoxButtons buttons, const EFI_STRING_ID* label_ids,
                                         uint16_t label_count, const MessageBoxHotKey* hot_keys,
                                         uint16_t hot_key_count, uint8_t* answer,
                                         MessageBoxHotKey* pressed);
// A box with a progress bar, in per cent, that stays open between calls.
using TextBox = EFI_STATUS(TextBoxOperation operation, const char16_t* title, const char16_t* text,
                           const char16_t* legend, uint64_t progress, void** box,
                           MessageBoxHotKey* pressed);
using PopupEdit = EFI_STATUS(EFI_HII_HANDLE handle, EFI_STRING_ID title_id, PopupEditItem* items,
                             uint16_t item_count, PopupEditValidator validate);

}  // namespace post_ui

struct PostFlowProtocol {
  static constexpr EFI_GUID kGuid = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;
  static constexpr uint64_t kTextAtCursorMode = 1;  // The only mode there is.

  // Does not return while something can be booted.
  EFI_STATUS (*RunPostFlow)();
  EFI_STATUS (*DisplayPostMessage)(const char16_t* text);
  EFI_STATUS (*DisplayPostTextAtCursor)(const char16_t* text, uint64_t mode);
  EFI_STATUS (*DisplayQuietBootMessage)(const char16_t* text, int64_t x, int64_t y,
                                        ImagePlacement placement,
                                        EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                        EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  post_ui::MessageBox* DisplayPostMessageBox;
  EFI_STATUS (*SwitchToPostScreen)();
  EFI_STATUS (*SetPostCursorPosition)(uint64_t column, uint64_t row);
  EFI_STATUS (*GetPostCursorPosition)(uint64_t* column, uint64_t* row);
  post_ui::InitProgressBar* InitPostProgressBar;
  EFI_STATUS (*UpdatePostProgressBar)();
  uint32_t (*GetPostFlowState)(uint64_t, uint64_t, uint64_t, uint64_t);
  post_ui::TimedMessage* DisplayPostTimedMessage;
  EFI_STATUS (*SetPostTextAttribute)(uint8_t attribute);
  post_ui::PopupMenu* DisplayPostPopupMenu;
  post_ui::MessageBoxWithButtons* DisplayPostMessageBoxWithButtons;
  post_ui::TextBox* DisplayPostTextBox;
  EFI_STATUS (*GetPostTextAttribute)(uint8_t* attribute);
  post_ui::PopupEdit* DisplayPostPopupEdit;
  uint64_t text_screen_rows;
  uint64_t text_screen_columns;
};
static_assert(sizeof(PostFlowProtocol) == 20 * 8);

// The driver's data whose addresses the override module is given.
enum class PostUiExchangeItem : uint32_t {
  kHiiHandle = 0,
  kLanguages = 3,  // The address of a PostUiLanguage array's pointer, and of its 64-bit count.
  kGraphicsOutput = 4,
  kPostFlowState = 5,
  kQuietBoot = 6,
  kOverrideWord = 7,
  kDisabledBootMarker = 8,
  kDisabledDriverMarker = 9,
  kBootLogoTable = 12,
  kBootLogoTableKey = 13,
};

struct PostUiLanguage {
  const char* code;
  const char16_t* wide_code;
  const char16_t* name;
  EFI_STRING_ID name_id;
};

enum class PasswordPromptKind : uint32_t { kAtPost, kAtSetupEntry };

struct PostUiOverrideProtocol {
  static constexpr EFI_GUID kGuid = "113FD31A-BE8B-418B-B034-7EAFE5C60C99"_guid;
  static constexpr uint8_t kToOverride = 1;

  post_ui::MessageBox* MessageBox;
  post_ui::InitProgressBar* InitProgressBar;
  EFI_STATUS (*UpdateProgressBar)();
  void* flow_state;
  post_ui::TimedMessage* TimedMessage;
  post_ui::PopupMenu* PopupMenu;
  post_ui::MessageBoxWithButtons* MessageBoxWithButtons;
  post_ui::TextBox* TextBox;
  post_ui::PopupEdit* PopupEdit;
  // The text console's password window, in its place: a masked line of at most `length`
  // characters into a zeroed buffer of length + 1, EFI_ABORTED on Esc; the window titled with the
  // driver's own string, which gives the line's cell; and a message of the driver's over the line,
  // `width` cells wide, which with `wait` stays until Enter.
  EFI_STATUS (*ReadPasswordLine)(char16_t* buffer, uint64_t length, uint64_t column, uint64_t row);
  EFI_STATUS (*DrawPasswordBox)(EFI_STRING_ID title, uint64_t min_width, uint64_t* column,
                                uint64_t* row);
  EFI_STATUS (*DrawPasswordLine)(uint64_t width, EFI_STRING_ID message, uint64_t column,
                                 uint64_t row, BOOLEAN wait);
  EFI_STATUS (*Initialize)(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
  void* reserved;
  EFI_STATUS (*Exchange)(PostUiExchangeItem item, uint8_t direction, void* a, void* b);
  // The access level that was earned; 0 when refused.
  uint32_t (*PromptPassword)(PasswordPromptKind kind, uint64_t* attempts_left, uint64_t reserved);
};
static_assert(sizeof(PostUiOverrideProtocol) == 16 * 8);

// For drivers with long work of their own during the POST.
struct PostKeyQueryProtocol {
  static constexpr EFI_GUID kGuid = "42544F90-B0C2-42F2-884D-2769AE6599C5"_guid;

  // EFI_NOT_READY until a key has asked for setup or for a boot flow.
  EFI_STATUS (*QueryPostKeys)(BOOLEAN* enter_setup, uint32_t* boot_flow);
  void (*StopPostKeyTimer)();
  void (*FreezeHddSecurity)();
};
