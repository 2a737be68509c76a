#include "frontend/screens/password_dialog.h"

#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/refresh.h"
#include "frontend/screens/dialog_frame.h"
#include "frontend/screens/message_box.h"
#include "post/security/password_store.h"
#include "resources/strings/common.h"
#include "resources/strings/passwords.h"
#include "resources/strings/prompts.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using toolkit::EventCode;

enum : ItemId {
  kScreen = 1,
  kCard,
  kTitle,
  kCurrentLabel,
  kNewLabel,
  kConfirmLabel,
  kOk,
  kCancel,
  kCurrentField,
  kNewField,
  kConfirmField,
};

constexpr int32_t kCardWidth = 80 * theme::kGrid;
constexpr int32_t kCardHeight = 37 * theme::kGrid;
constexpr int32_t kLabelWidth = 28 * theme::kGrid;
constexpr int32_t kFieldLeft = dialog::kInset + kLabelWidth + theme::kGrid;
constexpr int32_t kFieldWidth = 35 * theme::kGrid;
constexpr int32_t kFirstRowTop = dialog::kInset + 6 * theme::kGrid;
constexpr int32_t kRowStep = 6 * theme::kGrid;

constexpr Place LabelPlace(int row) {
  return {dialog::kInset, kFirstRowTop + row * kRowStep, kLabelWidth, 0};
}
constexpr Place FieldPlace(int row) {
  return {kFieldLeft, kFirstRowTop + row * kRowStep, kFieldWidth, 0};
}

constexpr LayoutRecord kPasswordLayout[] = {
    dialog::Shade(kScreen),
    dialog::Card(kCard, kScreen, kCardWidth, kCardHeight),
    dialog::Heading(kTitle, kCard, kCardWidth, strings::kEnterPasswordTitle),
    {kCurrentLabel, kCard, kLabel, LabelPlace(0), theme::kRowLabel,
     strings::kEnterCurrentPasswordLabel},
    {kNewLabel, kCard, kLabel, LabelPlace(1), theme::kRowLabel, strings::kCreateNewPasswordLabel},
    {kConfirmLabel, kCard, kLabel, LabelPlace(2), theme::kRowLabel,
     strings::kConfirmNewPasswordLabel},
    dialog::FirstButton(kOk, kCard, kCardWidth, kCardHeight, strings::kOk),
    dialog::SecondButton(kCancel, kCard, kCardWidth, kCardHeight, strings::kCancel),
};

struct FieldRecord {
  ItemId id;
  ItemId label;
  SecretText PasswordEntries::* text;
};
constexpr FieldRecord kFields[] = {
    {kCurrentField, kCurrentLabel, &PasswordEntries::current},
    {kNewField, kNewLabel, &PasswordEntries::new_text},
    {kConfirmField, kConfirmLabel, &PasswordEntries::confirmation},
};

bool IsPrintable(char16_t character) { return character >= u' ' && character <= u'~'; }

// One masked field. The text lives here, in memory that is wiped, and goes with the dialog.
class PasswordField final : public MenuItemDescriptor {
 public:
  PasswordField(SecretText& text, size_t maximum)
      : text_(text), maximum_(static_cast<uint16_t>(maximum)) {}

  // The widget is given the typed text back, so that a refresh never empties the field.
  toolkit::Value GetDescriptorValue() override { return text_; }
  toolkit::BoundData BuildBoundData() override { return toolkit::TextLimits{0, maximum_}; }
  toolkit::ControlState GetDescriptorCondition() override { return state; }
  bool IsFocusable() const override { return state == toolkit::ControlState::kNormal; }

  void OnEvent(toolkit::ControlEvent& event) override {
    auto* typed = event.As<toolkit::TypedCharacter>();
    if (!typed) return;
    if (event.code == EventCode::kErased) return text_.RemoveLast();
    if (!IsPrintable(typed->character) || text_.size() >= maximum_) {
      typed->character = toolkit::TypedCharacter::kRefused;
      return;
    }
    text_.Append(typed->character);
  }

  toolkit::ControlState state = toolkit::ControlState::kNormal;

 private:
  SecretText& text_;
  uint16_t maximum_;
};

bool FitsQuestion(const engine::ControlInfo& control, const PasswordEntries& entries) {
  const auto fits = [&](const SecretText& text) {
    return text.size() >= post::MinimumPasswordLength(control) &&
           text.size() <= post::MaximumPasswordLength(control);
  };
  return fits(entries.new_text) && fits(entries.confirmation) &&
         entries.new_text == entries.confirmation;
}

// Without the current password's row the card is a row shorter.
void FitCardToRows(MenuNode& dialog) {
  constexpr int32_t kShorter = kCardHeight - kRowStep;
  dialog[kCard].SetPlace(dialog::Card(kCard, kScreen, kCardWidth, kShorter).place);
  dialog[kOk].SetPlace(dialog::FirstButton(kOk, kCard, kCardWidth, kShorter, 0).place);
  dialog[kCancel].SetPlace(dialog::SecondButton(kCancel, kCard, kCardWidth, kShorter, 0).place);
}

enum class Outcome : uint8_t { kCancelled, kChecked };

// Nothing is stored; the modal run ends, and the page behind comes back with its focus.
void PasswordDialogCancel(const toolkit::ControlEvent& /*event*/) { EndModal(); }

// The card with its labels and buttons; the fields come with the question.
MenuTree BuildPasswordDialogTree() {
  MenuTree dialog = BuildMenuTree(kPasswordLayout);
  dialog->is_popup = true;
  return dialog;
}

// Gives the dialog a masked field for each entry, sized to the question, and returns the one that
// takes the focus first. Without a current password its row is left out, and the other two move up.
std::shared_ptr<PasswordField> BindPasswordDialog(MenuNode& dialog,
                                                  const engine::ControlInfo& control,
                                                  PasswordEntries& entries) {
  MenuNode& card = dialog[kCard];
  const bool installed = post::IsPasswordInstalled(control);
  int row = 0;
  std::shared_ptr<PasswordField> first;
  for (const FieldRecord& record : kFields) {
    auto field =
        std::make_shared<PasswordField>(entries.*record.text, post::MaximumPasswordLength(control));
    MenuNode& node = card.Add({record.id, kCard, kTextInput, FieldPlace(row), theme::kTextInput, 0,
                               nullptr, dialog::kTakesFocus},
                              field);
    node.value_kind = toolkit::ValueKind::kPassword;
    if (record.id == kCurrentField && !installed) {
      field->state = toolkit::ControlState::kHidden;
      dialog[record.label].SetShown(false);
      FitCardToRows(dialog);
      continue;
    }
    dialog[record.label].SetPlace(LabelPlace(row));
    ++row;
    if (!first) first = field;
  }
  return first;
}

// Runs the dialog once; the entries are what was typed when Ok was chosen.
Outcome RunPasswordDialog(const engine::ControlInfo& control, PasswordEntries& entries) {
  const MenuTree dialog = BuildPasswordDialogTree();
  const std::shared_ptr<PasswordField> first = BindPasswordDialog(*dialog, control, entries);

  Outcome outcome = Outcome::kCancelled;
  (*dialog)[kOk].item().on_commit = [&](const auto&) {
    outcome = Outcome::kChecked;
    EndModal();
  };
  (*dialog)[kCancel].item().on_commit = PasswordDialogCancel;
  RunModalTree(*dialog, first.get());
  return outcome;
}

void ShowStoredPassword() {
  RefreshCurrentTree();
  ShowCurrentTree();
}

// Ok opens the dialog again, with empty fields.
bool AskToRetry(EFI_STRING_ID message) {
  return ShowGuiMessageBox(engine::OwnText(strings::kErrorTitle), engine::OwnText(message),
                           MessageBoxButtons::kOkCancel) == BoxAnswer::kAccepted;
}

// Whether the dialog is opened again after Ok, with empty fields.
enum class AfterOk : bool { kDone, kReopen };

// Acts on what the entries were found to be.
AfterOk PasswordDialogOk(const engine::ControlInfo& control, PasswordEntries entries) {
  switch (ValidatePasswordDialog(control, std::move(entries))) {
    case PasswordCheck::kStored: ShowStoredPassword(); return AfterOk::kDone;
    case PasswordCheck::kNotStored: return AfterOk::kDone;
    case PasswordCheck::kClearRequested:
      if (ShowGuiMessageBox(engine::OwnText(strings::kWarningTitle),
                            engine::OwnText(strings::kClearOldPasswordQuestion),
                            MessageBoxButtons::kOkCancel) == BoxAnswer::kAccepted) {
        ClearPassword(control);
        ShowStoredPassword();
        return AfterOk::kDone;
      }
      return AfterOk::kReopen;  // Cancel opens the dialog again.
    case PasswordCheck::kInvalid:
      if (AskToRetry(strings::kInvalidPasswordMessage)) return AfterOk::kReopen;
      break;
    case PasswordCheck::kWrongCurrent:
      if (AskToRetry(strings::kInvalidCurrentPasswordQuestion)) return AfterOk::kReopen;
      break;
  }
  ShowCurrentTree();
  return AfterOk::kDone;
}

class PasswordDialogPort final : public PasswordPort {
 public:
  void EditPassword(const engine::ControlInfo& control) override { ShowPasswordDialog(control); }
};

}  // namespace

PasswordCheck ValidatePasswordDialog(const engine::ControlInfo& control, PasswordEntries entries) {
  for (SecretText* text : {&entries.current, &entries.new_text, &entries.confirmation})
    post::PreparePasswordText(control, *text);
  if (!entries.current.empty()) {
    if (!post::CurrentPasswordMatches(control, entries.current))
      return PasswordCheck::kWrongCurrent;
    if (entries.new_text.empty() && entries.confirmation.empty() &&
        !post::IsDrivePasswordControl(control))
      return PasswordCheck::kClearRequested;
  } else if (post::IsPasswordInstalled(control)) {
    return PasswordCheck::kInvalid;
  }
  if (!FitsQuestion(control, entries)) return PasswordCheck::kInvalid;
  // A drive that refuses has said so, and nothing is stored for it.
  return post::StorePasswordText(control, entries.confirmation) ? PasswordCheck::kStored
                                                                : PasswordCheck::kNotStored;
}

void ClearPassword(const engine::ControlInfo& control) {
  SecretText empty;
  // A refusal has been shown, and leaves the password as it was.
  post::StorePasswordText(control, empty);
}

void ShowPasswordDialog(const engine::ControlInfo& control) {
  while (true) {
    PasswordEntries entries;
    if (RunPasswordDialog(control, entries) == Outcome::kCancelled) return;
    if (PasswordDialogOk(control, std::move(entries)) == AfterOk::kDone) return;
  }
}

std::unique_ptr<PasswordPort> MakePasswordDialogPort() {
  return std::make_unique<PasswordDialogPort>();
}

}  // namespace vorn::frontend
