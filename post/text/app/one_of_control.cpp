#include "post/text/app/one_of_control.h"

#include <algorithm>

#include "engine/forms/questions.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocols/order_variables.h"
#include "post/boot/option_lists.h"
#include "post/boot/order_edits.h"
#include "post/core/key_actions.h"
#include "post/text/app/line_controls.h"
#include "post/text/page_host.h"
#include "post/text/popup.h"

namespace vorn::post {
namespace {

// The brackets, and the room that "..." needs when the text is cut.
constexpr size_t kBracketCells = 2;
constexpr size_t kEllipsisCells = 3;

std::optional<size_t> FindOption(const std::vector<engine::Option>& options, uint64_t value) {
  const auto found = std::ranges::find(options, value, &engine::Option::value);
  if (found == options.end()) return std::nullopt;
  return static_cast<size_t>(found - options.begin());
}

// The option number that '+' or '-' puts at a place of an order: the neighbour's when that is an
// enabled entry, else the entry itself, so that the entry trades places with its neighbour.
std::optional<uint16_t> OrderStepNumber(VariableIndex index, size_t offset, bool up) {
  if (index == VariableIndex::kLegacyDevOrder) {
    auto number = LegacyOrderStepValue(offset, up ? StepDirection::kUp : StepDirection::kDown);
    return number ? std::optional(*number) : std::nullopt;
  }
  OptionList& list = index == VariableIndex::kBootOrder ? BootOptions() : DriverOptions();
  const OptionOrder order = ParseOptionOrder(engine::GetCachedVariable(index));
  const size_t place = offset / sizeof(uint16_t);
  if (place >= order.size()) return std::nullopt;
  const uint16_t entry = order[place];
  if (entry == list.disabled_marker) return entry;
  if (up) return order[place == 0 ? 0 : place - 1];
  // Hidden options stand at the end and have no place of their own to trade.
  const bool has_next = place + 1 < order.size() && order[place + 1] != list.disabled_marker &&
                        !list.IsHidden(order[place + 1]);
  return has_next ? order[place + 1] : entry;
}

}  // namespace

OneOfControl::OneOfControl(std::shared_ptr<const engine::ControlInfo> record)
    : QuestionControl(std::move(record)) {
  list_ = engine::GetOptionList(*record_);
}

bool OneOfControl::IsOrderQuestion() const {
  const VariableIndex index = record_->variable_index;
  return index == VariableIndex::kBootOrder || index == VariableIndex::kDriverOrder ||
         index == VariableIndex::kLegacyDevOrder;
}

size_t OneOfControl::StorageWidth() const {
  return std::min(engine::GetQuestionWidth(engine::Opcode(record_->opcode)), sizeof(uint64_t));
}

void OneOfControl::SyncOneOfSelection() {
  list_ = engine::GetOptionList(*record_);
  selected_.reset();
  if (list_.options.empty()) return;
  const size_t width = StorageWidth();
  const size_t offset = engine::GetQuestionOffset(*record_);
  uint64_t value = 0;
  if (engine::GetVariableValue(record_->variable_index, offset,
                               AsWritableBytes(value).first(width)) != EFI_SUCCESS) {
    return;
  }
  // Compared and repaired at the whole storage width, so that no stale upper bytes stay behind.
  selected_ = FindOption(list_.options, value);
  if (selected_) return;
  selected_ = 0;
  if (IsOrderQuestion()) return;

  uint64_t fallback = 0;
  if (engine::GetVariableValue(record_->variable_index, offset,
                               AsWritableBytes(fallback).first(width),
                               engine::ValueSource::kDefaults) == EFI_SUCCESS) {
    if (const auto match = FindOption(list_.options, fallback)) {
      if (engine::SetVariableValue(record_->variable_index, offset,
                                   AsBytes(fallback).first(width)) == EFI_SUCCESS) {
        selected_ = match;
        return;
      }
    }
  }
  const auto smallest = std::ranges::min_element(list_.options, {}, &engine::Option::value);
  selected_ = static_cast<size_t>(smallest - list_.options.begin());
  // The list shows the smallest option either way; a cache that refuses it keeps what it held.
  IgnoreError(engine::SetVariableValue(record_->variable_index, offset,
                                       AsBytes(smallest->value).first(width)));
}

std::u16string OneOfControl::ValueText() const {
  if (!selected_) return {};
  return engine::HiiText(list_.handle, list_.options[*selected_].string_id);
}

EFI_STATUS OneOfControl::Draw() {
  if (highlighted_) {
    DrawList();
    return EFI_SUCCESS;
  }
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  SyncOneOfSelection();
  DrawPrompt(look->prompt);
  const size_t cells = ValueCells();
  FillRect({ValueColumn(), area().row, cells, 1}, look->prompt);
  // With every option suppressed there is no value to show.
  if (!selected_) return DrawResult(*look);

  std::u16string text = ValueText();
  if (cells > kBracketCells + kEllipsisCells && TextCells(text) > cells - kBracketCells) {
    text = CutWithDots(text, cells - kBracketCells);
  }
  DrawStringAt(ValueColumn(), area().row, u"[" + text + u"]", look->value);
  return DrawResult(*look);
}

void OneOfControl::CommitOneOfSelection() const {
  const size_t width = StorageWidth();
  // The user is told of a value that is lost.
  IgnoreError(ReportIfLost(StoreValue(AsBytes(list_.options[*selected_].value).first(width))));
}

EFI_STATUS OneOfControl::Tick() {
  if (highlighted_ || refresh_countdown_ == 0 || IsPagePopupActive()) return EFI_UNSUPPORTED;
  if (--refresh_countdown_ != 0) return EFI_UNSUPPORTED;
  refresh_countdown_ = record_->refresh_interval;
  return engine::ReloadControlValue(*record_);
}

EFI_STATUS OneOfControl::Step(KeyAction code) {
  const size_t count = list_.options.size();
  selected_ =
      code == KeyAction::kPlus ? (*selected_ + 1) % count : (*selected_ + count - 1) % count;
  CommitOneOfSelection();
  // Greyed out or hidden is no error here: the key was taken all the same.
  IgnoreError(Draw());
  return EFI_SUCCESS;
}

void OneOfControl::DrawList() {
  list_popup_.Draw(engine::HiiText(record_->handle, record_->prompt_id), list_.handle,
                   list_.options, *highlighted_);
}

EFI_STATUS OneOfControl::OpenList() {
  highlighted_ = selected_;
  list_popup_ = {};  // Each opening shows the list from its top.
  DrawList();
  return EFI_SUCCESS;
}

EFI_STATUS OneOfControl::HandleListKey(KeyAction code) {
  const size_t count = list_.options.size();
  switch (code) {
    case KeyAction::kUp:
    case KeyAction::kMinus: highlighted_ = (*highlighted_ + count - 1) % count; break;
    case KeyAction::kDown:
    case KeyAction::kPlus: highlighted_ = (*highlighted_ + 1) % count; break;
    case KeyAction::kPageUp: highlighted_ = list_popup_.PageUp(*highlighted_); break;
    case KeyAction::kPageDown: highlighted_ = list_popup_.PageDown(*highlighted_, count); break;
    case KeyAction::kEnter: {
      const size_t chosen = *highlighted_;
      highlighted_.reset();
      if (chosen != selected_) {
        selected_ = chosen;
        CommitOneOfSelection();
      }
      return EFI_SUCCESS;
    }
    case KeyAction::kEscape: highlighted_.reset(); return EFI_SUCCESS;
    default: return EFI_SUCCESS;  // The list holds every key while it is open.
  }
  DrawList();
  return EFI_SUCCESS;
}

EFI_STATUS OneOfControl::MoveOrderEntry(bool up) {
  const auto number =
      OrderStepNumber(record_->variable_index, engine::GetQuestionOffset(*record_), up);
  if (number) IgnoreError(ReportIfLost(StoreValue(AsBytes(*number))));  // The user is told.
  // Greyed out or hidden is no error here: the key was taken all the same.
  IgnoreError(Draw());
  return EFI_SUCCESS;
}

EFI_STATUS OneOfControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer) return Tick();
  if (record_->flags.Has(ControlFlag::kReadOnly) || !focused()) return EFI_UNSUPPORTED;
  KeyAction code = KeyAction::kNone;
  if (action.kind == InputKind::kKey) {
    code = RunKeyActionHook(action.key);
  } else if (action.kind == InputKind::kClick && !highlighted_ && IsActivation(action, area())) {
    code = KeyAction::kEnter;  // The list takes no pointer, but a click on the question opens it.
  } else {
    return EFI_UNSUPPORTED;
  }
  return highlighted_ ? HandleListKey(code) : OneOfHandleInput(code);
}

EFI_STATUS OneOfControl::OneOfHandleInput(KeyAction code) {
  if (code != KeyAction::kPlus && code != KeyAction::kMinus && code != KeyAction::kEnter)
    return EFI_UNSUPPORTED;
  SyncOneOfSelection();
  if (!selected_) return EFI_UNSUPPORTED;
  if (code == KeyAction::kEnter) return OpenList();
  // In an order the entry moves; its list still chooses which option takes the place.
  return IsOrderQuestion() ? MoveOrderEntry(code == KeyAction::kPlus) : Step(code);
}

}  // namespace vorn::post
