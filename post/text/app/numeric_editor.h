// The typing in a numeric question's value field: what it takes, when the edit ends, and the value
// that it then stands for. Storing the value and telling the question's driver is the control's.
#pragma once

#include <optional>
#include <string>

#include "platform/protocols/key_action.h"
#include "platform/uefi/abi/types.h"
#include "post/text/app/numeric_value.h"

namespace vorn::post {

struct NumericKeyResult {
  // EFI_UNSUPPORTED leaves the key to the frame, after any commit below.
  EFI_STATUS status = EFI_UNSUPPORTED;
  // A value to store, which lies in range.
  std::optional<uint64_t> commit;
  // The typed number lay out of range; the old text is back.
  bool out_of_range = false;
};

class NumericEditor {
 public:
  NumericEditor(const NumericFormat& format, uint64_t step);

  // The value read from storage, clamped into range. Ignored while an edit is open.
  void Show(uint64_t value);

  NumericKeyResult HandleKey(KeyAction code, char16_t character);

  const std::u16string& text() const { return text_; }
  bool editing() const { return editing_; }
  size_t max_length() const { return max_length_; }
  void EndEdit() { editing_ = false; }

 private:
  bool TakesCharacter(char16_t character) const;
  NumericKeyResult Type(char16_t character);
  NumericKeyResult Backspace();
  NumericKeyResult Step(bool up);
  NumericKeyResult Commit();
  void StartEdit();

  NumericFormat format_;
  uint64_t step_;
  uint64_t current_value_ = 0;
  size_t max_length_;
  std::u16string text_;
  std::u16string saved_text_;
  bool editing_ = false;
};

// The value one step on, or nothing when that leaves the range.
std::optional<uint64_t> StepNumericValue(uint64_t value, uint64_t step, bool up,
                                         const NumericFormat& format);

}  // namespace vorn::post
