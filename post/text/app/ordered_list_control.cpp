#include "post/text/app/ordered_list_control.h"

#include <algorithm>
#include <cstring>

#include "engine/forms/ifr/opcode.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "post/core/key_actions.h"
#include "post/text/page_host.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

constexpr size_t kBracketCells = 2;
constexpr size_t kEllipsisCells = 3;

// The orders whose stored form is kept by the boot manager: one option number goes to one place.
bool IsLoadOptionOrder(VariableIndex index) {
  return index == VariableIndex::kBootOrder || index == VariableIndex::kLegacyDevOrder ||
         index == VariableIndex::kDriverOrder;
}

}  // namespace

OrderedListControl::OrderedListControl(std::shared_ptr<const engine::ControlInfo> record)
    : QuestionControl(std::move(record)) {
  SyncOrderedListOrder();
}

size_t OrderedListControl::ElementSize() const {
  return std::clamp<size_t>(engine::GetOptionValueSize(*record_), 1, sizeof(uint64_t));
}

size_t OrderedListControl::MaxContainers() const {
  const engine::Opcode opcode(record_->opcode);
  return opcode.Is(EFI_IFR_ORDERED_LIST_OP) ? opcode.As<EFI_IFR_ORDERED_LIST>().MaxContainers : 0;
}

void OrderedListControl::SyncOrderedListOrder() {
  list_ = engine::GetOptionList(*record_);
  options_ = list_.options;
  const size_t width = ElementSize();
  Bytes stored(MaxContainers() * width);
  if (stored.empty() ||
      engine::GetVariableValue(record_->variable_index, engine::GetQuestionOffset(*record_),
                               stored) != EFI_SUCCESS) {
    return;
  }
  // The stored value holds no more than its containers, however many options there are.
  const size_t places = std::min(options_.size(), MaxContainers());
  for (size_t k = 0; k + 1 < options_.size() && k < places; ++k) {
    uint64_t wanted = 0;
    std::memcpy(&wanted, stored.data() + k * width, width);
    for (size_t j = k + 1; j < options_.size(); ++j) {
      uint64_t value = 0;
      std::memcpy(&value, &options_[j].value, width);
      if (value == wanted) {
        std::swap(options_[k], options_[j]);
        break;
      }
    }
  }
  if (selected_ >= options_.size()) selected_ = 0;
}

size_t OrderedListControl::Height() const { return std::max(PromptLines(), options_.size()); }

EFI_STATUS OrderedListControl::Draw() {
  if (popup_open_) {
    DrawPopup();
    return EFI_SUCCESS;
  }
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  SyncOrderedListOrder();
  DrawPrompt(look->prompt);
  const size_t cells = ValueCells();
  for (size_t i = 0; i < options_.size(); ++i) {
    std::u16string text = engine::HiiText(list_.handle, options_[i].string_id);
    if (cells > kBracketCells + kEllipsisCells && TextCells(text) > cells - kBracketCells)
      text = CutWithDots(text, cells - kBracketCells);
    DrawStringAt(ValueColumn(), area().row + i, u"[" + text + u"]", look->value);
  }
  MarkRowsDirty(area().row, area().row + std::max<size_t>(options_.size(), 1) - 1);
  return DrawResult(*look);
}

void OrderedListControl::DrawPopup() {
  popup_.Draw(engine::HiiText(record_->handle, record_->prompt_id), list_.handle, options_,
              selected_);
}

EFI_STATUS OrderedListControl::MoveOrderedOption(bool up) {
  if (options_.empty() || (up && selected_ == 0) || (!up && selected_ + 1 >= options_.size()))
    return EFI_NOT_FOUND;
  const size_t other = up ? selected_ - 1 : selected_ + 1;
  std::swap(options_[selected_], options_[other]);
  selected_ = other;
  return EFI_SUCCESS;
}

void OrderedListControl::CommitOrderedList() {
  const size_t offset = engine::GetQuestionOffset(*record_);
  const VariableIndex index = record_->variable_index;
  engine::OrderedListEntryCount() = static_cast<uint16_t>(options_.size());
  engine::SavePreviousValue(record_.get());
  if (IsLoadOptionOrder(index)) {
    // Each place takes one option number, so every place is set in turn.
    for (size_t k = 0; k < options_.size(); ++k) {
      const uint16_t number = static_cast<uint16_t>(options_[k].value);
      const EFI_STATUS stored =
          engine::SetVariableValue(index, offset + k * sizeof(number), AsBytes(number));
      if (IsError(ReportIfLost(stored))) return;
    }
  } else {
    const size_t width = ElementSize();
    Bytes value(std::max(MaxContainers(), options_.size()) * width);
    for (size_t k = 0; k < options_.size(); ++k)
      std::memcpy(value.data() + k * width, &options_[k].value, width);
    value.resize(MaxContainers() * width);
    if (IsError(ReportIfLost(engine::SetVariableValue(index, offset, value)))) return;
  }
  if (record_->flags.Has(ControlFlag::kResetRequired))
    engine::Variables().defaults_loaded_flag = true;
  if (record_->flags.Has(ControlFlag::kInteractive) && record_->handle != nullptr) {
    // A driver that refuses the change leaves the cache with the order it had, which is shown.
    IgnoreError(engine::CallControlCallback(*record_, engine::EngineAction::kChange));
  }
}

EFI_STATUS OrderedListControl::HandlePopupKey(KeyAction code) {
  switch (code) {
    case KeyAction::kUp: selected_ = (selected_ + options_.size() - 1) % options_.size(); break;
    case KeyAction::kDown: selected_ = (selected_ + 1) % options_.size(); break;
    case KeyAction::kPageUp: selected_ = popup_.PageUp(selected_); break;
    case KeyAction::kPageDown: selected_ = popup_.PageDown(selected_, options_.size()); break;
    case KeyAction::kPlus: IgnoreError(MoveOrderedOption(true)); break;    // None past the top.
    case KeyAction::kMinus: IgnoreError(MoveOrderedOption(false)); break;  // Nor the bottom.
    case KeyAction::kEnter:
    case KeyAction::kEscape:
      popup_open_ = false;
      dragging_ = false;
      CommitOrderedList();
      return EFI_SUCCESS;
    default: return EFI_SUCCESS;  // The list holds every key while it is open.
  }
  DrawPopup();
  return EFI_SUCCESS;
}

EFI_STATUS OrderedListControl::HandlePopupPointer(const engine::MouseEvent& mouse) {
  const CellRect& box = popup_.area();
  const KeyAction code = RunMouseActionHook(mouse);
  const bool inside = mouse.row + 1 >= box.row && mouse.row <= box.row + box.height &&
                      mouse.column >= box.column && mouse.column < box.column + box.width;
  if (!inside || code == KeyAction::kEnter) return EFI_SUCCESS;
  if (code != KeyAction::kPointerDown) {
    dragging_ = false;
    return EFI_SUCCESS;
  }
  const size_t highlighted = popup_.RowOf(selected_);
  if (!dragging_) {
    dragging_ = mouse.row == highlighted;
  } else if (mouse.row != highlighted) {
    // At either end the option stays where it is.
    IgnoreError(MoveOrderedOption(mouse.row < highlighted));
    DrawPopup();
  }
  return EFI_SUCCESS;
}

EFI_STATUS OrderedListControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer) {
    if (popup_open_ || refresh_countdown_ == 0 || IsPagePopupActive()) return EFI_UNSUPPORTED;
    if (--refresh_countdown_ != 0) return EFI_UNSUPPORTED;
    refresh_countdown_ = record_->refresh_interval;
    return engine::ReloadControlValue(*record_);
  }
  if (record_->flags.Has(ControlFlag::kReadOnly) || !focused()) return EFI_UNSUPPORTED;
  if (popup_open_ && action.kind == InputKind::kClick) return HandlePopupPointer(action.mouse);
  if (action.kind != InputKind::kKey) return EFI_UNSUPPORTED;
  const KeyAction code = RunKeyActionHook(action.key);
  if (popup_open_) return HandlePopupKey(code);
  // A list whose options are all suppressed has nothing to order.
  if (code != KeyAction::kEnter || options_.empty()) return EFI_UNSUPPORTED;
  popup_open_ = true;
  popup_ = {};  // Each opening shows the list from its top.
  DrawPopup();
  return EFI_SUCCESS;
}

}  // namespace vorn::post
