// The edit pop-up of the display services: a box of labelled fields, each one edit line.

#include <algorithm>
#include <vector>

#include "engine/strings/hii_strings.h"
#include "platform/base/text.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "post/core/key_actions.h"
#include "post/text/display_services.h"
#include "post/text/edit_line.h"
#include "post/text/popup.h"
#include "post/text/text_input.h"

namespace vorn::post {
namespace {

constexpr size_t kFieldSpacing = 12;  // Brackets, and the blanks around prompt and field.
constexpr size_t kTitleMargin = 8;
constexpr size_t kPromptGap = 2;
constexpr size_t kPromptIndent = 6;
constexpr uint8_t kCurrentAttribute = TextAttribute(EFI_WHITE, EFI_BLACK);

enum class Answer { kOpen, kAccepted, kCancelled };

bool PassesFilter(const PopupEditItem& item, uint16_t index, char16_t c,
                  PopupEditValidator validate, std::u16string_view text) {
  const bool digit = c >= u'0' && c <= u'9';
  const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  switch (item.filter) {
    case PopupEditFilter::kDigits: return digit;
    case PopupEditFilter::kLetters: return letter;
    case PopupEditFilter::kLettersAndDigits: return digit || letter;
    case PopupEditFilter::kValidated: {
      if (!validate) return true;
      std::u16string copy(text);
      return validate(index, c, copy.data()) != 0;
    }
    default: return true;
  }
}

// A character that the line would append; the filter sees each one, punctuation and control
// characters included. The line takes every character but these.
bool WouldAppend(KeyAction action, const KeyRecord& key) {
  if (key.character == 0 || key.character == CHAR_CARRIAGE_RETURN) return false;
  switch (action) {
    case KeyAction::kLeft:
    case KeyAction::kRight:
    case KeyAction::kTab:
    case KeyAction::kBackspace:
    case KeyAction::kEscape:
    case KeyAction::kEnter: return false;
    default: return true;
  }
}

struct Field {
  std::u16string prompt;
  EditLine line;
};

class EditPopup : public Popup {
 public:
  EditPopup(std::u16string title_text, std::vector<Field> fields) : fields_(std::move(fields)) {
    title = std::move(title_text);
    legend_mode = true;
    line_kind = PopupLineKind::kPlain;
    size_t prompts = 0;
    size_t lengths = 0;
    for (const Field& field : fields_) {
      prompts = std::max(prompts, TextCells(field.prompt));
      lengths = std::max(lengths, field.line.max_length());
    }
    area.width = prompts + lengths + kFieldSpacing;
    offset_ = prompts + kPromptIndent;
    if (area.width < TextCells(title)) {
      area.width = TextCells(title) + kTitleMargin;
      offset_ = prompts + (area.width - lengths - prompts - kPromptGap) / 2;
    }
    area.height = fields_.size() + 2;
  }

  bool Fits() const { return area.width <= ScreenColumns() - 2 && area.height <= ScreenRows() - 2; }

  Answer HandleKey(const KeyRecord& key, const PopupEditItem* items, PopupEditValidator validate);
  void DrawAll();
  std::span<const Field> fields() const { return fields_; }

 private:
  void DrawField(size_t index);
  void PlaceCursor() const;

  std::vector<Field> fields_;
  size_t offset_ = 0;
  size_t current_ = 0;
};

void EditPopup::DrawAll() {
  Draw();
  for (size_t i = 0; i < fields_.size(); ++i) DrawField(i);
  MarkRowsDirty(area.row >= 2 ? area.row - 2 : 0, area.row + area.height);
  FlushScreen();
  PlaceCursor();
}

void EditPopup::DrawField(size_t index) {
  const Field& field = fields_[index];
  const size_t row = area.row + 1 + index;
  const size_t column = area.column + offset_;
  const bool current = index == current_;
  const uint8_t frame = current ? kCurrentAttribute : attribute;
  const size_t prompt_cells = TextCells(field.prompt);
  if (!field.prompt.empty() && column >= prompt_cells + kPromptGap) {
    DrawStringAt(column - prompt_cells - kPromptGap, row, field.prompt, attribute);
  }
  const size_t room = field.line.max_length();
  DrawStringAt(column, row, u"[", frame);
  std::u16string inside = field.line.Shown();
  inside.resize(room, u' ');
  DrawStringAt(column + 1, row, inside, current ? kCurrentAttribute : attribute);
  DrawStringAt(column + 1 + room, row, u"]", frame);
}

void EditPopup::PlaceCursor() const {
  const auto console = uefi::TextOutput::Console();
  if (!console) return;
  const EditLine& line = fields_[current_].line;
  console.SetAttribute(kCurrentAttribute);
  console.SetCursorPosition(area.column + offset_ + line.text().size() + 1,
                            area.row + 1 + current_);
  console.EnableCursor(!line.full());
}

Answer EditPopup::HandleKey(const KeyRecord& key, const PopupEditItem* items,
                            PopupEditValidator validate) {
  const KeyAction action = RunKeyActionHook(key);
  const size_t last = fields_.size() - 1;
  switch (action) {
    case KeyAction::kUp: current_ = current_ > 0 ? current_ - 1 : 0; return Answer::kOpen;
    case KeyAction::kDown:
    case KeyAction::kTab: current_ = std::min(current_ + 1, last); return Answer::kOpen;
    case KeyAction::kEscape: return Answer::kCancelled;
    case KeyAction::kHome: current_ = 0; return Answer::kOpen;
    case KeyAction::kEnd: current_ = last; return Answer::kOpen;
    case KeyAction::kEnter:
      if (current_ == last) return Answer::kAccepted;
      ++current_;
      return Answer::kOpen;
    default: break;
  }
  EditLine& line = fields_[current_].line;
  if (WouldAppend(action, key) && !PassesFilter(items[current_], static_cast<uint16_t>(current_),
                                                key.character, validate, line.text())) {
    return Answer::kOpen;
  }
  line.HandleKey(action, key);
  return Answer::kOpen;
}

EFI_STATUS CheckItems(const PopupEditItem* items, uint16_t count) {
  if (!items || count == 0) return EFI_INVALID_PARAMETER;
  for (uint16_t i = 0; i < count; ++i) {
    if (!items[i].text || items[i].max_length == 0) return EFI_INVALID_PARAMETER;
  }
  return EFI_SUCCESS;
}

// Restores what the console showed of its cursor.
class CursorGuard : Pinned {
 public:
  CursorGuard() {
    if (const auto console = uefi::TextOutput::Console()) visible_ = console.CursorVisible();
  }
  ~CursorGuard() {
    if (const auto console = uefi::TextOutput::Console()) console.EnableCursor(visible_);
  }

 private:
  bool visible_ = false;
};

Answer RunEditLoop(EditPopup& popup, const PopupEditItem* items, PopupEditValidator validate) {
  const ScopedAction scoped;
  TextAction* action = scoped.get();
  if (!action) return Answer::kCancelled;
  while (true) {
    action->ClearAction();
    popup.DrawAll();
    if (IsError(action->GetAction()) || action->kind != InputKind::kKey) continue;
    if (const Answer answer = popup.HandleKey(action->key, items, validate);
        answer != Answer::kOpen) {
      return answer;
    }
  }
}

}  // namespace

EFI_STATUS ShowEditPopup(const engine::EditPopupRequest& request) {
  const auto [handle, title_id, items, item_count, validate] = request;
  const CursorGuard cursor;
  if (!handle) return EFI_UNSUPPORTED;
  TRY(CheckItems(items, item_count));
  std::vector<Field> fields;
  for (uint16_t i = 0; i < item_count; ++i) {
    const PopupEditItem& item = items[i];
    fields.push_back({engine::HiiText(handle, item.prompt_id),
                      EditLine(item.text, item.max_length, item.masked != 0)});
  }
  const std::u16string title =
      title_id == engine::kNoString ? u"" : engine::HiiText(handle, title_id);
  EditPopup popup(title, std::move(fields));
  if (!popup.Fits()) return EFI_UNSUPPORTED;

  const SavedScreen saved = SaveScreen();
  Answer answer = Answer::kCancelled;
  {
    // Key waits must work even when a notify function called us.
    const uefi::ApplicationTpl application;
    answer = RunEditLoop(popup, items, validate);
  }
  if (saved) {
    TextScreen().active = *saved;
    MarkRowsDirty(0, ScreenRows() - 1);
    FlushScreen();
  }
  if (answer == Answer::kCancelled) return EFI_ABORTED;
  for (uint16_t i = 0; i < item_count; ++i) {
    const std::u16string_view text = popup.fields()[i].line.text();
    std::ranges::copy(text, items[i].text);
    items[i].text[text.size()] = 0;
  }
  return EFI_SUCCESS;
}

}  // namespace vorn::post
