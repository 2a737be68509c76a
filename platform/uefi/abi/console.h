// Keyboard, text output, graphics output and pointer.
#pragma once

#include "platform/uefi/abi/types.h"

// Lays out the structures and function tables through which an image reads keys and pointer
// movement and puts text and pixels on the screen. The layout is shared with the firmware: a call
// goes through the pointer at a fixed offset, so members must keep their order and width, while
// the static GUIDs take no room in an object. The functions get the protocol itself as first
// argument, as in `console->OutputString(console, character)`. Input is polled, or waited for on
// the event beside the read function, and state structures hang off the `Mode` pointers.
struct EFI_INPUT_KEY {
  uint16_t ScanCode;
  char16_t UnicodeChar;
};

// The values count up from 0 without a gap, so SCAN_F1 is 11 and SCAN_ESC 23; an entry added in
// the middle would shift the rest away from what the firmware sends.
enum : uint16_t {
  SCAN_NULL,
  SCAN_UP,
  SCAN_DOWN,
  SCAN_RIGHT,
  SCAN_LEFT,
  SCAN_HOME,
  SCAN_END,
  SCAN_INSERT,
  SCAN_DELETE,
  SCAN_PAGE_UP,
  SCAN_PAGE_DOWN,
  SCAN_F1,
  SCAN_F2,
  SCAN_F3,
  SCAN_F4,
  SCAN_F5,
  SCAN_F6,
  SCAN_F7,
  SCAN_F8,
  SCAN_F9,
  SCAN_F10,
  SCAN_F11,
  SCAN_F12,
  SCAN_ESC,
};

// These arrive in UnicodeChar, with ScanCode left at SCAN_NULL.
inline constexpr char16_t CHAR_BACKSPACE = 0x08;
inline constexpr char16_t CHAR_TAB = 0x09;
inline constexpr char16_t CHAR_LINEFEED = 0x0A;
inline constexpr char16_t CHAR_CARRIAGE_RETURN = 0x0D;

// Without this bit the others say nothing: 0x80000002 is left shift held, but 0 is a keyboard that
// does not report modifiers.
inline constexpr uint32_t EFI_SHIFT_STATE_VALID = 0x80000000;
inline constexpr uint32_t EFI_RIGHT_SHIFT_PRESSED = 0x01;
inline constexpr uint32_t EFI_LEFT_SHIFT_PRESSED = 0x02;
inline constexpr uint32_t EFI_RIGHT_CONTROL_PRESSED = 0x04;
inline constexpr uint32_t EFI_LEFT_CONTROL_PRESSED = 0x08;
inline constexpr uint32_t EFI_RIGHT_ALT_PRESSED = 0x10;
inline constexpr uint32_t EFI_LEFT_ALT_PRESSED = 0x20;
inline constexpr uint32_t EFI_RIGHT_LOGO_PRESSED = 0x40;
inline constexpr uint32_t EFI_LEFT_LOGO_PRESSED = 0x80;
inline constexpr uint32_t EFI_MENU_KEY_PRESSED = 0x100;
inline constexpr uint32_t EFI_SYS_REQ_PRESSED = 0x200;

// The same rule for the toggles: 0x84 is caps lock on, 0x80 is all of them off.
inline constexpr uint8_t EFI_TOGGLE_STATE_VALID = 0x80;
// Passed to SetState, this asks for modifier presses on their own too, which then arrive with both
// fields of the key zero.
inline constexpr uint8_t EFI_KEY_STATE_EXPOSED = 0x40;
inline constexpr uint8_t EFI_SCROLL_LOCK_ACTIVE = 0x01;
inline constexpr uint8_t EFI_NUM_LOCK_ACTIVE = 0x02;
inline constexpr uint8_t EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_KEY_STATE {
  uint32_t KeyShiftState;
  uint8_t KeyToggleState;
};

struct EFI_KEY_DATA {
  EFI_INPUT_KEY Key;
  EFI_KEY_STATE KeyState;
};
// 4 bytes of key, 4 of shift state, 1 of toggles and 3 of padding.
static_assert(sizeof(EFI_KEY_DATA) == 12);

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "387477C1-69C7-11D2-8E39-00A0C969723B"_guid;
  using Self = EFI_SIMPLE_TEXT_INPUT_PROTOCOL;

  EFI_STATUS (*Reset)(Self* This, BOOLEAN ExtendedVerification);
  // Does not wait: with no key pending it returns EFI_NOT_READY.
  EFI_STATUS (*ReadKeyStroke)(Self* This, EFI_INPUT_KEY* Key);
  EFI_EVENT WaitForKey;
};

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DD9E7534-7762-4698-8C14-F58517A625AA"_guid;
  using Self = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;
  using KeyNotify = EFI_STATUS (*)(EFI_KEY_DATA* KeyData);

  EFI_STATUS (*Reset)(Self* This, BOOLEAN ExtendedVerification);
  EFI_STATUS (*ReadKeyStrokeEx)(Self* This, EFI_KEY_DATA* KeyData);
  EFI_EVENT WaitForKeyEx;
  EFI_STATUS (*SetState)(Self* This, uint8_t* KeyToggleState);
  // KeyData is the key to match. The handle must be kept for UnregisterKeyNotify, since the
  // firmware would go on calling Function after its image is unloaded.
  EFI_STATUS (*RegisterKeyNotify)(Self* This, EFI_KEY_DATA* KeyData, KeyNotify Function,
                                  void** NotifyHandle);
  EFI_STATUS (*UnregisterKeyNotify)(Self* This, void* NotifyHandle);
};

// Text colours. An attribute is foreground | background << 4.
enum : uint8_t {
  EFI_BLACK,
  EFI_BLUE,
  EFI_GREEN,
  EFI_CYAN,
  EFI_RED,
  EFI_MAGENTA,
  EFI_BROWN,
  EFI_LIGHTGRAY,
  // From here on the colours are for the foreground only, as the background has three bits. Yellow
  // on blue is 14 | 1 << 4, or 0x1E.
  EFI_DARKGRAY,
  EFI_LIGHTBLUE,
  EFI_LIGHTGREEN,
  EFI_LIGHTCYAN,
  EFI_LIGHTRED,
  EFI_LIGHTMAGENTA,
  EFI_YELLOW,
  EFI_WHITE,
};

struct EFI_SIMPLE_TEXT_OUTPUT_MODE {
  // A count, so modes run from 0 to MaxMode - 1.
  int32_t MaxMode;
  int32_t Mode;
  int32_t Attribute;
  int32_t CursorColumn;
  int32_t CursorRow;
  BOOLEAN CursorVisible;
};

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "387477C2-69C7-11D2-8E39-00A0C969723B"_guid;
  using Self = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

  EFI_STATUS (*Reset)(Self* This, BOOLEAN ExtendedVerification);
  EFI_STATUS (*OutputString)(Self* This, const char16_t* String);
  EFI_STATUS (*TestString)(Self* This, const char16_t* String);
  // A number below MaxMode can still be unsupported, so the status decides whether the sizes were
  // filled in.
  EFI_STATUS (*QueryMode)(Self* This, size_t ModeNumber, size_t* Columns, size_t* Rows);
  EFI_STATUS (*SetMode)(Self* This, size_t ModeNumber);
  EFI_STATUS (*SetAttribute)(Self* This, size_t Attribute);
  EFI_STATUS (*ClearScreen)(Self* This);
  EFI_STATUS (*SetCursorPosition)(Self* This, size_t Column, size_t Row);
  EFI_STATUS (*EnableCursor)(Self* This, BOOLEAN Visible);
  EFI_SIMPLE_TEXT_OUTPUT_MODE* Mode;
};

// Blt takes pixels in this byte order whatever the PixelFormat of the frame buffer.
struct EFI_GRAPHICS_OUTPUT_BLT_PIXEL {
  uint8_t Blue;
  uint8_t Green;
  uint8_t Red;
  uint8_t Reserved;

  // Compares Reserved as well, so equal colours with different reserved bytes are unequal.
  constexpr bool operator==(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL&) const = default;
};

enum EFI_GRAPHICS_OUTPUT_BLT_OPERATION : uint32_t {
  EfiBltVideoFill,
  EfiBltVideoToBltBuffer,
  EfiBltBufferToVideo,
  EfiBltVideoToVideo,
};

enum EFI_GRAPHICS_PIXEL_FORMAT : uint32_t {
  PixelRedGreenBlueReserved8BitPerColor,
  PixelBlueGreenRedReserved8BitPerColor,
  PixelBitMask,
  // There is no frame buffer to write to in this format; drawing has to go through Blt.
  PixelBltOnly,
};

struct EFI_GRAPHICS_OUTPUT_MODE_INFORMATION {
  uint32_t Version;
  uint32_t HorizontalResolution;
  uint32_t VerticalResolution;
  EFI_GRAPHICS_PIXEL_FORMAT PixelFormat;
  uint32_t PixelInformation[4];
  // Can be more than HorizontalResolution, so rows are stepped by this: with 1376 for a width of
  // 1366, the second row starts at pixel 1376.
  uint32_t PixelsPerScanLine;
};
static_assert(sizeof(EFI_GRAPHICS_OUTPUT_MODE_INFORMATION) == 36);

struct EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE {
  uint32_t MaxMode;
  uint32_t Mode;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* Info;
  size_t SizeOfInfo;
  EFI_PHYSICAL_ADDRESS FrameBufferBase;
  size_t FrameBufferSize;
};

struct EFI_GRAPHICS_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "9042A9DE-23DC-4A38-96FB-7ADED080516A"_guid;
  using Self = EFI_GRAPHICS_OUTPUT_PROTOCOL;

  // The firmware allocates Info from the pool, and the caller frees it.
  EFI_STATUS (*QueryMode)(Self* This, uint32_t ModeNumber, size_t* SizeOfInfo,
                          EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** Info);
  EFI_STATUS (*SetMode)(Self* This, uint32_t ModeNumber);
  // Delta is the length of a BltBuffer row in bytes. Zero means rows of exactly Width pixels, so
  // it must be given when the rectangle is part of a wider buffer. EfiBltVideoFill reads just the
  // first pixel.
  EFI_STATUS (*Blt)(Self* This, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* BltBuffer,
                    EFI_GRAPHICS_OUTPUT_BLT_OPERATION BltOperation, size_t SourceX, size_t SourceY,
                    size_t DestinationX, size_t DestinationY, size_t Width, size_t Height,
                    size_t Delta);
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE* Mode;
};

struct EFI_EDID_ACTIVE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "BD8C1056-9F36-44EC-92A8-A6337F817986"_guid;

  uint32_t SizeOfEdid;
  const uint8_t* Edid;
};

struct EFI_SIMPLE_POINTER_STATE {
  int32_t RelativeMovementX;
  int32_t RelativeMovementY;
  int32_t RelativeMovementZ;
  BOOLEAN LeftButton;
  BOOLEAN RightButton;
};

struct EFI_SIMPLE_POINTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "31878C87-0B75-11D5-9A4F-0090273FC14D"_guid;
  using Self = EFI_SIMPLE_POINTER_PROTOCOL;

  EFI_STATUS (*Reset)(Self* This, BOOLEAN ExtendedVerification);
  // Movement is counted since the last call, and EFI_NOT_READY means that nothing has changed.
  EFI_STATUS (*GetState)(Self* This, EFI_SIMPLE_POINTER_STATE* State);
  EFI_EVENT WaitForInput;
  void* Mode;
};
