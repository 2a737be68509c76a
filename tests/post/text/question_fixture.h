// Questions of a driver's form made into text setup controls, and keys pressed on them.
#pragma once

#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "post/text/app/question_control.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::test {

// Focused, and `value_cells` wide to the right of the prompt column.
template <std::derived_from<post::QuestionControl> Control>
std::unique_ptr<Control> MakeQuestion(std::u16string_view prompt, size_t value_cells) {
  for (const auto& record : engine::LiveControls()) {
    if (engine::HiiText(record->handle, record->prompt_id) != prompt) continue;
    auto made = std::make_unique<Control>(record);
    made->SetDimensions(post::PromptColumnWidth() + value_cells, 1);
    EXPECT_TRUE(made->SetFocus(true));
    return made;
  }
  ADD_FAILURE() << "no control";
  return nullptr;
}

inline EFI_STATUS PressKey(post::Control& control, char16_t character) {
  post::TextAction action;
  action.kind = post::InputKind::kKey;
  action.key.character = character;
  return control.HandleAction(action);
}

// A pointer event of that kind at a cell.
inline EFI_STATUS ClickAt(post::Control& control, size_t column, size_t row, uint32_t kind) {
  post::TextAction action;
  action.kind = post::InputKind::kClick;
  action.mouse = {
      .row = static_cast<uint32_t>(row), .column = static_cast<uint32_t>(column), .kind = kind};
  return control.HandleAction(action);
}

// What the screen's row shows, in the buffer that is drawn into.
inline std::u16string ScreenRowText(size_t row) {
  std::u16string text;
  for (size_t column = 0; column < post::ScreenColumns(); ++column) {
    text.push_back(post::TextScreen().active[post::CellIndex(column, row)].character);
  }
  return text;
}

inline bool TextOnScreen(std::u16string_view text) {
  for (size_t row = 0; row < post::ScreenRows(); ++row) {
    if (ScreenRowText(row).find(text) != std::u16string::npos) return true;
  }
  return false;
}

}  // namespace vorn::test
