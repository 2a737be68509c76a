#include "post/text/edit_line.h"

#include <algorithm>

#include "engine/core/hooks.h"

namespace vorn::post {
namespace {

constexpr char16_t kMask = u'*';
constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kLastPrintable = 0x7E;
// Keys of the keyboard's own that never reach a text or an action.
constexpr uint32_t kSilentPhysicalKeys[] = {31, 85, 103};

bool IsPrintableAscii(char16_t c) { return c >= kFirstPrintable && c <= kLastPrintable; }

}  // namespace

bool IsSilentKey(const KeyRecord& key) {
  return std::ranges::find(kSilentPhysicalKeys, key.physical_key) != std::end(kSilentPhysicalKeys);
}

EditLine::EditLine(std::u16string_view text, size_t max_length, bool masked)
    : text_(text.substr(0, max_length)), max_length_(max_length), masked_(masked) {}

std::u16string EditLine::Shown() const {
  if (masked_) return std::u16string(text_.size(), kMask);
  return std::u16string(text_.view());
}

void EditLine::BeginChange() {
  if (changed_) return;
  backup_ = text_;
  changed_ = true;
}

void EditLine::Append(char16_t character) {
  if (full()) return engine::RunHook(engine::TextEditHook);
  BeginChange();
  text_.Append(character);
}

EditOutcome EditLine::HandleKey(KeyAction action, const KeyRecord& key) {
  switch (action) {
    case KeyAction::kLeft:
    case KeyAction::kRight:
    case KeyAction::kUp:
    case KeyAction::kDown:
    case KeyAction::kTab: return EditOutcome::kHandled;
    case KeyAction::kEnter: changed_ = false; return EditOutcome::kEntered;
    case KeyAction::kBackspace:
      if (!text_.empty()) {
        BeginChange();
        text_.RemoveLast();
      }
      return EditOutcome::kHandled;
    case KeyAction::kEscape:
      if (changed_) text_ = backup_;
      changed_ = false;
      return EditOutcome::kCancelled;
    default: break;
  }
  const char16_t c = key.character;
  if (c == 0 || c == CHAR_CARRIAGE_RETURN) {
    if (IsSilentKey(key)) return EditOutcome::kHandled;
    if (key.scan_code != SCAN_NULL || c != 0) engine::RunHook(engine::TextEditHook);
    return EditOutcome::kHandled;
  }
  if (IsPrintableAscii(c) || !masked_) {
    Append(c);
  } else {
    engine::RunHook(engine::TextEditHook);
  }
  return EditOutcome::kHandled;
}

}  // namespace vorn::post
