#include "post/core/key_actions.h"

#include "platform/base/global.h"
#include "platform/base/text.h"

namespace vorn::post {
namespace {

constexpr uint32_t kEitherShift = EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;
constexpr uint32_t kModifierPairs[] = {
    kEitherShift,
    EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
    EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
    EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
};

struct KeyBinding {
  KeyAction action;
  uint16_t scan_code = SCAN_NULL;
  char16_t character = 0;
  uint32_t shift_state = 0;
};

constexpr KeyBinding KeyActionTable[] = {
    {.action = KeyAction::kEnter, .character = CHAR_CARRIAGE_RETURN},
    {.action = KeyAction::kTab, .character = CHAR_TAB},
    {.action = KeyAction::kShiftTab, .character = CHAR_TAB, .shift_state = kEitherShift},
    {.action = KeyAction::kBackspace, .character = CHAR_BACKSPACE},
    {.action = KeyAction::kMinus, .character = u'-'},
    {.action = KeyAction::kSpace, .character = u' '},
    {.action = KeyAction::kPlus, .character = u'+'},
    {.action = KeyAction::kLeft, .scan_code = SCAN_LEFT},
    {.action = KeyAction::kRight, .scan_code = SCAN_RIGHT},
    {.action = KeyAction::kUp, .scan_code = SCAN_UP},
    {.action = KeyAction::kDown, .scan_code = SCAN_DOWN},
    {.action = KeyAction::kEscape, .scan_code = SCAN_ESC},
    {.action = KeyAction::kPageUp, .scan_code = SCAN_PAGE_UP},
    {.action = KeyAction::kPageDown, .scan_code = SCAN_PAGE_DOWN},
    {.action = KeyAction::kHelpUp, .character = u'k'},
    {.action = KeyAction::kHelpDown, .character = u'm'},
    {.action = KeyAction::kHome, .scan_code = SCAN_HOME},
    {.action = KeyAction::kEnd, .scan_code = SCAN_END},
};

enum MouseEventKind : uint32_t {
  kRightClick = 1,
  kLeftClick = 2,
  kDoubleClick = 4,
  kButtonDown = 6,
  kButtonUp = 9,
};

struct Colors {
  engine::ColorAttributes table{0x08, 0x70, 0x01, 0x70, 0x0F, 0x70, 0x01, 0x70,
                                0x70, 0x0F, 0x01, 0x10, 0x0F, 0x0F, 0x10};
};

}  // namespace

bool MatchShiftState(uint32_t actual, uint32_t pattern) {
  for (const uint32_t pair : kModifierPairs) {
    if ((pattern & pair) == pair && (actual & pair) != 0) actual |= pair;
  }
  return (actual | EFI_SHIFT_STATE_VALID) == (pattern | EFI_SHIFT_STATE_VALID);
}

bool IsKey(const KeyRecord& key, uint16_t scan_code, char16_t character, uint32_t shift_state) {
  return key.scan_code == scan_code && key.character == character &&
         MatchShiftState(key.shift_state, shift_state);
}

KeyAction MapKeyToAction(KeyRecord key) {
  for (const KeyBinding& binding : KeyActionTable) {
    if (IsKey(key, binding.scan_code, binding.character, binding.shift_state)) {
      return binding.action;
    }
  }
  const char16_t lower = ToAsciiLower(key.character);
  if (lower >= u'a' && lower <= u'z') return KeyAction::kLetter;
  return IsDigit(key.character) ? KeyAction::kDigit : KeyAction::kNone;
}

KeyAction MapMouseToAction(const engine::MouseEvent& event) {
  switch (event.kind) {
    case kRightClick: return KeyAction::kEscape;
    case kLeftClick: return KeyAction::kPointerMove;
    case kDoubleClick: return KeyAction::kEnter;
    case kButtonDown: return KeyAction::kPointerDown;
    case kButtonUp: return KeyAction::kPointerUp;
    default: return KeyAction::kNone;
  }
}

engine::ColorAttributes& ColorTable() { return Global<Colors>().table; }

void GetColorAttributes(engine::ColorAttributes& colors) {
  constexpr size_t kSwappedPairs = 4;
  colors = ColorTable();
  for (size_t pair = 0; pair < kSwappedPairs; ++pair) {
    std::swap(colors[2 * pair], colors[2 * pair + 1]);
  }
}

KeyAction RunKeyActionHook(const KeyRecord& key) {
  return RunHookWithResult(engine::KeyActionHook, MapKeyToAction, key);
}

KeyAction RunMouseActionHook(const engine::MouseEvent& event) {
  return RunHookWithResult(engine::MouseActionHook, MapMouseToAction, event);
}

engine::ColorAttributes RunColorAttributesHook() {
  engine::ColorAttributes colors{};
  RunHookWithArgs(engine::ColorAttributesHook, GetColorAttributes, colors);
  return colors;
}

}  // namespace vorn::post
