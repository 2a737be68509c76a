#include "post/text/app/numeric_editor.h"

namespace vorn::post {
namespace {

// Three characters a byte hold any value of the width with its sign; one byte still gets four.
constexpr size_t kCharactersPerByte = 3;
constexpr size_t kShortestField = 4;

size_t MaxTextLength(uint8_t width) {
  return width > 1 ? kCharactersPerByte * width : kShortestField;
}

bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexLetter(char16_t c) { return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

}  // namespace

std::optional<uint64_t> StepNumericValue(uint64_t value, uint64_t step, bool up,
                                         const NumericFormat& format) {
  uint64_t next = 0;
  if (format.display_base == NumberBase::kSignedDecimal) {
    int64_t signed_next = 0;
    const int64_t signed_value = SignExtend(value, format.width);
    const auto signed_step = static_cast<int64_t>(step);
    if (signed_step < 0 || (up ? __builtin_add_overflow(signed_value, signed_step, &signed_next)
                               : __builtin_sub_overflow(signed_value, signed_step, &signed_next))) {
      return std::nullopt;
    }
    next = static_cast<uint64_t>(signed_next);
    if (SignExtend(next, format.width) != signed_next) return std::nullopt;
  } else if (up ? __builtin_add_overflow(value, step, &next)
                : __builtin_sub_overflow(value, step, &next)) {
    return std::nullopt;
  }
  return IsNumericInRange(next, format) ? std::optional(next) : std::nullopt;
}

NumericEditor::NumericEditor(const NumericFormat& format, uint64_t step)
    : format_(format), step_(step), max_length_(MaxTextLength(format.width)) {
  Show(format.minimum);
}

void NumericEditor::Show(uint64_t value) {
  if (editing_) return;
  if (!IsNumericInRange(value, format_)) {
    const bool below =
        format_.display_base == NumberBase::kSignedDecimal
            ? SignExtend(value, format_.width) < SignExtend(format_.minimum, format_.width)
            : value < format_.minimum;
    value = below ? format_.minimum : format_.maximum;
  }
  current_value_ = value;
  text_ = FormatNumericText(value, format_);
}

void NumericEditor::StartEdit() {
  if (editing_) return;
  saved_text_ = text_;
  editing_ = true;
}

bool NumericEditor::TakesCharacter(char16_t character) const {
  return IsDecimalDigit(character) ||
         (format_.display_base == NumberBase::kHexadecimal && IsHexLetter(character));
}

NumericKeyResult NumericEditor::Type(char16_t character) {
  if (editing_ && text_.size() >= max_length_) return {};
  if (!editing_) {
    // The first character replaces the value shown.
    StartEdit();
    text_.clear();
  }
  text_.push_back(character);
  return {EFI_SUCCESS};
}

NumericKeyResult NumericEditor::Backspace() {
  if (text_.empty()) return {};
  StartEdit();
  text_.pop_back();
  return {EFI_SUCCESS};
}

NumericKeyResult NumericEditor::Step(bool up) {
  if (editing_) {
    if (format_.display_base != NumberBase::kSignedDecimal) return {};
    return Type(up ? u'+' : u'-');
  }
  if (step_ == 0) return {};
  const auto next = StepNumericValue(current_value_, step_, up, format_);
  if (!next || *next == current_value_) return {EFI_SUCCESS};
  Show(*next);
  return {EFI_SUCCESS, *next};
}

NumericKeyResult NumericEditor::Commit() {
  if (!editing_) {
    const auto value = ParseTypedNumber(text_, format_);
    return {EFI_SUCCESS, value};
  }
  const bool two_signs = format_.display_base == NumberBase::kSignedDecimal &&
                         text_.starts_with(u'-') && text_.find(u'-', 1) != std::u16string::npos;
  if (text_.empty() || two_signs) text_ = FormatNumericText(format_.minimum, format_);
  const auto value = ParseTypedNumber(text_, format_);
  editing_ = false;
  if (!value) {
    text_ = saved_text_;
    return {EFI_SUCCESS, std::nullopt, true};
  }
  current_value_ = *value;
  return {EFI_SUCCESS, value};
}

NumericKeyResult NumericEditor::HandleKey(KeyAction code, char16_t character) {
  switch (code) {
    case KeyAction::kEnter: return Commit();
    case KeyAction::kPlus:
    case KeyAction::kMinus: return Step(code == KeyAction::kPlus);
    case KeyAction::kBackspace: return Backspace();
    case KeyAction::kLetter:
    case KeyAction::kDigit: return TakesCharacter(character) ? Type(character) : NumericKeyResult{};
    default: break;
  }
  // Any other key ends an open edit as Enter would, then goes on to the frame.
  if (!editing_) return {};
  NumericKeyResult result = Commit();
  result.status = EFI_UNSUPPORTED;
  return result;
}

}  // namespace vorn::post
