#include "post/text/app/line_controls.h"

#include <algorithm>

#include "engine/forms/ifr/accessors.h"
#include "engine/forms/ifr/opcode.h"
#include "engine/forms/table_services.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/variable_cache.h"
#include "post/core/key_actions.h"
#include "post/text/popup.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

constexpr uint8_t kLineAttribute = TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
constexpr uint8_t kFocusedAttribute = TextAttribute(EFI_WHITE, EFI_BLUE);
constexpr uint8_t kStatementAttribute = TextAttribute(EFI_DARKGRAY, EFI_LIGHTGRAY);
// A suppress-if whose value is this asks for the driver's text at each refresh.
constexpr uint16_t kDriverRefreshSuppressIf = 11;

void DrawLine(const CellRect& place, std::u16string_view text, uint8_t attribute) {
  if (place.height < 2) {
    DrawStringAt(place.column, place.row, text.substr(0, GetCharsForWidth(text, place.width)),
                 attribute);
  } else {
    DrawWrappedText(place, text, attribute);
  }
  MarkRowsDirty(place.row, place.row + std::max<size_t>(place.height, 1) - 1);
}

size_t LinesAt(std::u16string_view text, size_t width) {
  return std::max<size_t>(WrapText(text, std::max<size_t>(width, 1)).size(), 1);
}

// Counts a refresh interval down; true when it ran out.
bool CountDown(uint8_t& countdown, uint8_t interval) {
  if (interval == 0 || countdown == 0 || --countdown != 0) return false;
  countdown = interval;
  return true;
}

}  // namespace

bool IsPointerInside(const engine::MouseEvent& mouse, const CellRect& area) {
  return mouse.row >= area.row && mouse.row < area.row + std::max<size_t>(area.height, 1) &&
         mouse.column >= area.column && mouse.column < area.column + area.width;
}

bool IsActivation(const TextAction& action, const CellRect& area) {
  if (action.kind == InputKind::kKey) return RunKeyActionHook(action.key) == KeyAction::kEnter;
  if (action.kind != InputKind::kClick) return false;
  return RunMouseActionHook(action.mouse) == KeyAction::kEnter &&
         IsPointerInside(action.mouse, area);
}

std::u16string TextControl::ValueText() const {
  const engine::Opcode opcode(record_->opcode);
  if (!opcode.Is(EFI_IFR_TEXT_OP)) return {};
  return engine::HiiText(record_->handle, opcode.As<EFI_IFR_TEXT>().TextTwo);
}

EFI_STATUS TextControl::Draw() {
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  const std::u16string prompt = engine::HiiText(record_->handle, record_->prompt_id);
  if (prompt.empty()) return EFI_UNSUPPORTED;
  const CellRect& place = area();
  const uint8_t attribute = look->greyed ? look->prompt : kStatementAttribute;
  const size_t prompt_cells = std::min(PromptColumnWidth(), place.width);
  DrawLine({place.column, place.row, prompt_cells, place.height}, prompt, attribute);
  const size_t value_cells = ValueCells() > kControlIndent ? ValueCells() - kControlIndent : 0;
  DrawLine({ValueColumn(), place.row, value_cells, place.height}, ValueText(), attribute);
  return DrawResult(*look);
}

size_t TextControl::Height() const {
  const size_t prompt = LinesAt(engine::HiiText(record_->handle, record_->prompt_id),
                                PromptColumnWidth() - kPromptWrapMargin);
  const size_t value =
      LinesAt(ValueText(), ValueCells() > kControlIndent ? ValueCells() - kControlIndent : 1);
  return std::max(prompt, value);
}

EFI_STATUS TextControl::HandleAction(const TextAction& action) {
  if (action.kind != InputKind::kTimer) return EFI_UNSUPPORTED;
  return CountDown(refresh_countdown_, record_->refresh_interval) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS CallbackTextControl::Draw() {
  DrawLine(area(), engine::HiiText(handle_, text_id_),
           focused() ? kFocusedAttribute : kLineAttribute);
  return EFI_SUCCESS;
}

EFI_STATUS CallbackTextControl::HandleAction(const TextAction& action) {
  if (action.kind != InputKind::kKey || RunKeyActionHook(action.key) != KeyAction::kEnter)
    return EFI_UNSUPPORTED;
  if (run_) run_();
  return EFI_SUCCESS;
}

EFI_STATUS LineQuestionControl::Draw() {
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  DrawLine(area(), engine::HiiText(record_->handle, record_->prompt_id),
           focused() && !look->greyed ? kFocusedAttribute : look->prompt);
  return DrawResult(*look);
}

size_t LineQuestionControl::Height() const {
  return LinesAt(engine::HiiText(record_->handle, record_->prompt_id), area().width);
}

EFI_STATUS ActionControl::Tick() {
  if (!CountDown(refresh_countdown_, record_->refresh_interval)) return EFI_UNSUPPORTED;
  const engine::Opcode condition(record_->condition);
  if (condition &&
      engine::GetSuppressIfValue(condition, engine::Opcode(record_->opcode)) ==
          kDriverRefreshSuppressIf &&
      record_->flags.Has(ControlFlag::kInteractive)) {
    return engine::CallControlCallbackWithPrompt(*record_, record_->question_id);
  }
  return EFI_SUCCESS;
}

EFI_STATUS ActionControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer) return Tick();
  if (!focused() || !IsActivation(action, area())) return EFI_UNSUPPORTED;
  if (Refuses()) return EFI_UNSUPPORTED;
  if (record_->flags.Has(ControlFlag::kResetRequired))
    engine::Variables().defaults_loaded_flag = true;
  // A driver that refuses the action's configuration still hears of the action below.
  IgnoreError(engine::RouteActionConfig(*record_));
  if (record_->flags.Has(ControlFlag::kInteractive) && record_->handle != nullptr) {
    engine::SavePreviousValue(nullptr);
    // An action has no value to keep: what the driver makes of it shows when the page is drawn.
    IgnoreError(engine::CallControlCallback(*record_, engine::EngineAction::kChange));
  }
  return EFI_SUCCESS;
}

EFI_STATUS ResetButtonControl::HandleAction(const TextAction& action) {
  if (action.kind != InputKind::kKey && action.kind != InputKind::kClick) return EFI_UNSUPPORTED;
  const KeyAction code = action.kind == InputKind::kKey ? RunKeyActionHook(action.key)
                                                        : RunMouseActionHook(action.mouse);
  if (code != KeyAction::kEnter) return EFI_UNSUPPORTED;
  if (Refuses()) return EFI_UNSUPPORTED;
  const engine::Opcode opcode(record_->opcode);
  if (!opcode.Is(EFI_IFR_RESET_BUTTON_OP)) return EFI_UNSUPPORTED;
  return engine::ApplyDefaultIdToPage(*record_, opcode.As<EFI_IFR_RESET_BUTTON>().DefaultId);
}

}  // namespace vorn::post
