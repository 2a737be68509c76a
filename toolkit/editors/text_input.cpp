/*
 * Edits one line of text, a password or a number in entry_, beside committed_, the value last
 * taken over. Keys pass through OnKey and Edit, which change entry_ and show it; Commit checks it
 * by kind and reports it, and RestoreEntry goes back to committed_. SetValueKind sets the length
 * limit and the number rules that the rest depends on, so the data must be bound before it. A
 * report can change or destroy the field, hence the KeepAlive objects and the repeated checks
 * after one.
 */
#include "toolkit/editors/text_input.h"

#include <algorithm>

#include "platform/base/text.h"
#include "toolkit/core/application.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/ports.h"

namespace vorn::toolkit {
namespace {

constexpr char16_t kMaskCharacter = u'*';
constexpr int32_t kCaretWidth = 2;
constexpr int32_t kCaretGap = 1;  // Between the last character and the caret.

// That of the key being handled, unless it is a special key or a control character.
std::optional<char16_t> KeyCharacter() {
  const KeyRecord& key = App().GetCurrentKey();
  if (key.scan_code != SCAN_NULL || key.character < u' ') return std::nullopt;
  return key.character;
}

}  // namespace

CTextInput::CTextInput(CView& parent)
    : CReactiveControl(parent),
      label_(inner_frame(), VerticalAlign::kTop),
      caret_(inner_frame().AddChild()) {
  caret_.SetVisible(false);
  view().SetFill(true);
  view().SetBorder(true);
  view().SetShadow(true);
  SetFrameColors(style().frame.normal, style().fill.normal);
}

void CTextInput::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) label_.Take(attribute);
  if (FindAttribute(attributes, AttributeId::kLiveCommit)) live_commit_ = true;
  // Without a background of its own, the normal look takes the view's present one, so there is a
  // colour to return to after hover or focus.
  if (!style().background.normal) style().background.normal = view().GetBackground();
  ApplyFont(label_.element());
  PlaceLabel();
  UpdateStateStyle();
}

void CTextInput::SetValueKind(ValueKind kind) {
  CControl::SetValueKind(kind);
  // The limits of an earlier kind must not linger. If the bound data does not fit the kind, the
  // maximum stays 0 and the field cannot be edited.
  length_ = {};
  number_.reset();
  const auto* limits = std::get_if<TextLimits>(&GetBoundData());
  const auto* range = std::get_if<NumberRange>(&GetBoundData());
  if (limits && (IsText() || IsPassword())) length_ = *limits;
  if (range && IsNumberKind(kind)) {
    // A decimal range of 0 to 255 allows three characters.
    length_.maximum = static_cast<uint16_t>(number_.emplace(*range, kind).MaximumLength());
  }
}

void CTextInput::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  if (HasValue(GetValue())) {
    const DisplayFormat format = number_ ? number_->format() : DisplayFormat::kSignedDecimal;
    // A password must not pass through an ordinary string.
    committed_ = IsPassword()
                     ? SecretText(TextOf(GetValue()))
                     : SecretText(ValueToText(GetValue(), GetValueKind(), format).value_or(u""));
  }
  RestoreEntry();

  // A label that sizes itself also sizes the field, with the inset added on both sides.
  const CView& label = label_.view();
  if (label.GetAutoHeight()) view().SetHeight(label.GetHeight() + 2 * inset().y);
  if (label.GetAutoWidth()) view().SetWidth(label.GetWidth() + 2 * inset().x);
}

void CTextInput::RestoreEntry() {
  // The entry is cut to the maximum, or left empty if the field cannot be edited, while the label
  // below still shows the whole text.
  entry_ = SecretText(committed_.view().substr(0, IsEditable() ? length_.maximum : 0));
  if (IsPassword()) return ShowEntry();
  label_.Show(committed_.view());
  PlaceCaret();
}

void CTextInput::ShowEntry() {
  if (IsPassword()) {
    label_.ShowEndOf(std::u16string(entry_.size(), kMaskCharacter));
  } else {
    label_.ShowEndOf(entry_.view());
  }
  PlaceCaret();
}

// Typing always goes to the end, so that is where the caret stands, in the text's own colour and
// as high as its letters.
void CTextInput::PlaceCaret() {
  const CTextElement& text = label_.element();
  const CView& line = label_.view();
  const int32_t room = std::max(line.GetWidth() - text.style().right_inset - kCaretWidth, 0);
  const int32_t start = text.style().left_offset + text.style().margin_x;
  const int32_t end = text.GetText().empty() ? start : start + text.MeasureWidth() + kCaretGap;
  caret_.SetPosition({line.GetX() + std::min(end, room), line.GetY()});
  caret_.SetSize(kCaretWidth, text.style().font_size);
  caret_.SetBackground(line.GetForeground());
  const Look look = GetLook();
  caret_.SetVisible(IsEnabled() && IsEditable() &&
                    (look == Look::kFocused || look == Look::kHoverFocused));
}

// Makes the number both the committed text and the entry, so digits typed before are dropped.
// number_ must be set. A text over the maximum length changes nothing.
void CTextInput::TakeNumber(uint64_t number) {
  const std::u16string text = number_->ToText(number);
  if (text.size() > length_.maximum) return;
  committed_ = SecretText(text);
  RestoreEntry();
}

void CTextInput::UpdateStateStyle() {
  CControl::UpdateStateStyle();
  // Hover wins over focus for the colours; PlaceCaret asks for the look again, so the caret still
  // shows in a focused field under the pointer.
  const Look look = GetLook() == Look::kHoverFocused ? Look::kHover : GetLook();
  ApplyForeground(label_.view(), style().text[look]);
  // The caret copies the label's foreground, so it is placed after that has been applied.
  PlaceCaret();
  if (look == Look::kNormal) return ReplaceBackground(view(), style().background.normal);
  ApplyBackground(view(), style().background[look]);
}

void CTextInput::PlaceLabel() {
  if (!label_.view().GetAutoWidth() && !label_.view().GetAutoHeight())
    label_.Place(inner_frame().GetWidth(), inner_frame().GetHeight());
  PlaceCaret();
}

void CTextInput::OnWidthChanged() {
  CControl::OnWidthChanged();
  PlaceLabel();
}

void CTextInput::OnHeightChanged() {
  CControl::OnHeightChanged();
  PlaceLabel();
}

void CTextInput::OnClick(const PointerEvent& /*event*/) {
  if (!IsEnabled()) return;
  RedirectInputMode mode = RedirectInputMode::kText;
  // Text and hexadecimal numbers need the full text mode, decimal numbers just digits; other
  // formats get no input.
  if (!IsText() && !IsPassword()) {
    switch (number_ ? number_->format() : DisplayFormat::kSignedDecimal) {
      case DisplayFormat::kSignedDecimal:
      case DisplayFormat::kUnsignedDecimal: mode = RedirectInputMode::kDigits; break;
      case DisplayFormat::kHexadecimal: break;
      default: mode = RedirectInputMode::kNone; break;
    }
  }
  Port<TextInputPort>().ShowRedirectWindowForInput(mode);
  UpdateStateStyle();
}

void CTextInput::OnReleaseElsewhere(const PointerEvent& /*event*/) {
  if (!IsEnabled()) return;
  TextInputPort& port = Port<TextInputPort>();
  // A press on the redirect window itself also counts as a release elsewhere, and must not close
  // it.
  if (!port.IsRedirectWindowPressed()) port.HideRedirectWindow();
  CommitIfLive();
  UpdateStateStyle();
}

void CTextInput::OnFocusOut() {
  CReactiveControl::OnFocusOut();
  // This comes before the commit, so leaving an emptied field brings the old value back and does
  // not commit an empty one.
  if (entry_.empty() && IsEditable()) RestoreEntry();
  CommitIfLive();
  Port<TextInputPort>().HideRedirectWindow();
}

bool CTextInput::OnKey(KeyAction action) {
  // Edit can report, and the base class may still be called on this object afterwards.
  const KeepAlive alive(&view());
  return (IsEnabled() && IsEditable() && Edit(action)) || CControl::OnKey(action);
}

bool CTextInput::Edit(KeyAction action) {
  using enum KeyAction;
  switch (action) {
    case kLeft:
    case kRight:
    case kUp:
    case kDown:
    case kTab: return false;
    case kEnter: Commit(); return true;
    case kBackspace: return Erase();
    case kPlus:
    case kMinus: return Step(action);
    case kSpace:
      if (!IsText() || !HasRoom()) return false;
      entry_.Append(u' ');
      editing_ = true;
      ShowEntry();
      return true;
    default: return TypeCharacter(action);
  }
}

void CTextInput::BeginEditing() {
  // Reported once per edit: later keys find editing_ set until a commit clears it.
  if (!editing_) Report({EventCode::kEditing});
  editing_ = true;
}

bool CTextInput::TypeCharacter(KeyAction action) {
  const auto character = KeyCharacter();
  // In a live field the first key starts afresh, so it is let in even when the old value fills the
  // whole length.
  const bool replaces = live_commit_ && !editing_;
  if (!character || !(replaces || HasRoom())) return false;

  BeginEditing();
  if (replaces) entry_.Clear();
  if (IsPassword()) return TypePasswordCharacter(action);
  // Room is checked again because the entry may have been cleared, or changed by the answer to
  // kEditing. A character that is no digit of a number's format is not added, yet the key counts
  // as used.
  if (HasRoom() && IsText()) entry_.Append(*character);
  if (HasRoom() && number_ && number_->IsDigit(*character)) entry_.Append(ToAsciiUpper(*character));
  ShowEntry();
  return true;
}

bool CTextInput::TypePasswordCharacter(KeyAction action) {
  const auto character = KeyCharacter();
  if (!character || !HasRoom()) return false;

  // The owner decides on each character and may answer with another one, which is what gets added.
  // An answer of 0, kRefused or no character adds nothing, and the key counts as unused.
  const ControlEvent answer = Report({EventCodeOf(action), TypedCharacter{*character}});
  const auto* typed = answer.As<TypedCharacter>();
  const bool accepted =
      typed && typed->character != 0 && typed->character != TypedCharacter::kRefused;
  if (accepted && HasRoom()) entry_.Append(typed->character);
  ShowEntry();
  return accepted;
}

bool CTextInput::Erase() {
  // With nothing to erase, the key is left to the base class.
  if (entry_.empty()) return false;
  BeginEditing();
  entry_.RemoveLast();
  ShowEntry();
  if (IsPassword()) Report({EventCode::kErased, TypedCharacter{App().GetCurrentKey().character}});
  return true;
}

// Except in a password, "+" and "-" also travel on to the containers. On a text's shown value they
// step it through its owner; once typing has begun they are typed, as a host name or a GUID has
// them.
bool CTextInput::Step(KeyAction action) {
  const bool up = action == KeyAction::kPlus;
  if (IsPassword()) return TypePasswordCharacter(action);
  if (IsText() && editing_) return TypeCharacter(KeyAction::kLetter);
  if (number_) {
    StepNumber(up);
  } else if (live_commit_) {
    uint64_t& flags = Shared().key_step_flags;
    // The direction stands in the shared flags during the commit, where the owner can read it, and
    // is taken back when the scope ends.
    const ScopedValue step(flags, flags | (up ? kKeyStepPlus : kKeyStepMinus));
    Commit();
  } else {
    TypeCharacter(KeyAction::kLetter);
  }
  return false;
}

void CTextInput::StepNumber(bool up) {
  Report({EventCode::kEditing});
  // The owner may have removed the field or changed its kind while answering.
  if (view().expired() || !number_) return;
  // Stepping starts from the committed number, not from digits still being typed: with 20
  // committed, 7 typed and a step of 5, plus gives 25 if the range allows it.
  if (const auto number = number_->FromText(committed_.view())) {
    TakeNumber(up ? number_->StepUp(*number) : number_->StepDown(*number));
  }
  if (live_commit_) Commit();
}

void CTextInput::CommitIfLive() {
  if (live_commit_ && editing_ && IsEditable()) Commit();
}

// A commit can take the focus away, which must not commit again.
void CTextInput::Commit() {
  if (committing_ || view().expired()) return;
  const KeepAlive alive(&view());
  const ScopedValue committing(committing_, true);
  // Cleared before the report, so that the next key starts a new edit.
  editing_ = false;
  if (IsPassword()) {
    CommitPassword();
  } else if (number_) {
    CommitNumber();
  } else {
    CommitText();
  }
  Port<TextInputPort>().HideRedirectWindow();
}

void CTextInput::CommitPassword() {
  // A copy, because the handlers called below may change the entry before it is reported.
  const SecretText password = entry_;
  // The key is offered to one container after another, outwards, until one uses it. The whole
  // password follows if the field still exists and the port asks for it.
  CView* above = view().GetParent();
  while (above && !above->OnKey(KeyAction::kDown)) above = above->GetParent();
  if (!view().expired() && Port<TextInputPort>().WantsWholePassword(GetOwner())) {
    Report({EventCode::kCommitted, password.view()});
  }
}

void CTextInput::CommitText() {
  // With a minimum of 3 and a maximum of 8, two characters are not reported, and the committed
  // text returns.
  if (entry_.size() < length_.minimum || entry_.size() > length_.maximum) return RestoreEntry();
  const SecretText text = entry_;  // The owner answers with SetValue.
  Report({EventCode::kCommitted, text.view()});
}

void CTextInput::CommitNumber() {
  const auto number = number_->Accept(entry_.view());
  if (!number) {
    Port<TextInputPort>().ShowInvalidRange(GetOwner());
    return RestoreEntry();
  }
  // The number may have been rounded to a step, so the field shows the result before it is
  // reported. The report comes last, as the field may not outlive it.
  TakeNumber(*number);
  if (view().IsFocusable()) Report({EventCode::kCommitted, *number});
}

}  // namespace vorn::toolkit
