// One editable line of a text pop-up: a text of bounded length that may be masked, with a backup
// for cancelling. Every buffer that ever held the text is wiped.
#pragma once

#include "platform/base/secret.h"
#include "platform/protocols/key_action.h"
#include "platform/protocols/vendor_key_code.h"

namespace vorn::post {

enum class EditOutcome { kHandled, kEntered, kCancelled };

// A key of the keyboard's own that stands for no character or action, which nobody need take.
bool IsSilentKey(const KeyRecord& key);

class EditLine {
 public:
  EditLine(std::u16string_view text, size_t max_length, bool masked);

  // Enter commits and Esc puts back the text from before the first change since the last of them.
  EditOutcome HandleKey(KeyAction action, const KeyRecord& key);

  std::u16string_view text() const { return text_.view(); }
  size_t max_length() const { return max_length_; }
  bool masked() const { return masked_; }
  bool full() const { return text_.size() >= max_length_; }
  // The text as it is shown: one '*' per character when masked.
  std::u16string Shown() const;

 private:
  void BeginChange();
  void Append(char16_t character);

  SecretText text_;
  SecretText backup_;
  size_t max_length_;
  bool masked_;
  bool changed_ = false;
};

}  // namespace vorn::post
