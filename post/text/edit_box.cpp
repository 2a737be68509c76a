#include "post/text/edit_box.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "post/core/key_actions.h"
#include "post/text/edit_line.h"
#include "post/text/popup.h"
#include "post/text/text_input.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

constexpr size_t kSideMargin = 4;
constexpr size_t kWideBoxMargin = 10;
constexpr size_t kFrameRows = 3;

class EditBox : public Popup {
 public:
  EditBox(const EditBoxSetup& setup, std::u16string_view text)
      : line_(text, setup.max_length, setup.masked) {
    line_kind = PopupLineKind::kEditable;
    if (setup.prompt_id != engine::kNoString) {
      title = engine::HiiText(setup.handle ? setup.handle : engine::OwnStrings(), setup.prompt_id);
    }
    const size_t room = ScreenColumns() - kWideBoxMargin;
    area.width = std::max(TextCells(title), setup.max_length) + kSideMargin;
    size_t extra = 0;
    if (area.width > room) {
      extra = (area.width + room - 1) / room - 1;
      area.width = room;
    }
    area.height = setup.max_length / area.width + extra + kFrameRows;
  }

  void DrawBox();
  EditLine& line() { return line_; }

 private:
  EditLine line_;
};

void EditBox::DrawBox() {
  Draw();
  const size_t inner = area.width - 2;
  const size_t first = area.height > line_.max_length() / area.width + 2
                           ? area.height - line_.max_length() / area.width - 2
                           : 1;
  for (size_t offset = first; offset + 1 < area.height; ++offset) {
    DrawStringAt(area.column + 1, area.row + offset, std::u16string(inner, u' '), attribute);
  }
  const std::vector<std::u16string> lines =
      line_.masked() ? std::vector{line_.Shown()} : WrapText(line_.Shown(), inner);
  size_t offset = first;
  for (const std::u16string& text : lines) {
    if (offset + 1 >= area.height) break;
    DrawStringAt(area.column + 1, area.row + offset++, text, attribute);
  }
  MarkRowsDirty(area.row, area.row + area.height);
  FlushScreen();

  const size_t last = lines.empty() ? 0 : TextCells(lines.back());
  const bool wraps = last == 0 || last >= inner;
  if (const auto console = uefi::TextOutput::Console()) {
    const size_t row = area.row + (wraps ? offset : offset - 1);
    console.SetAttribute(attribute);
    console.SetCursorPosition(area.column + 1 + (wraps ? 0 : last), row);
    console.EnableCursor(true);
  }
}

}  // namespace

Result<EditedText> StringEditPopup(const EditBoxSetup& setup, std::u16string_view text) {
  const ScopedAction scoped;
  TextAction* action = scoped.get();
  if (!action) return EFI_OUT_OF_RESOURCES;
  SavedScreen saved = SaveScreen();
  // The box shows the console's cursor where the text ends; afterwards it is as it was.
  const auto console = uefi::TextOutput::Console();
  const bool cursor_was_visible = console && console.CursorVisible();
  EditBox box(setup, text);
  EditOutcome outcome = EditOutcome::kHandled;
  while (outcome == EditOutcome::kHandled) {
    action->ClearAction();
    box.DrawBox();
    if (IsError(action->GetAction()) || action->kind != InputKind::kKey) continue;
    outcome = box.line().HandleKey(RunKeyActionHook(action->key), action->key);
  }
  RestoreScreen(std::move(saved));
  if (console) console.EnableCursor(cursor_was_visible);
  if (outcome == EditOutcome::kCancelled) return EFI_ABORTED;

  EditedText edited(setup.max_length + 1, 0);
  std::ranges::copy(box.line().text(), edited.begin());
  return edited;
}

}  // namespace vorn::post
