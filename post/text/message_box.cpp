#include "post/text/message_box.h"

#include <algorithm>

#include "engine/core/flow_state.h"
#include "platform/base/bytes.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "post/core/graphics_screen.h"
#include "post/core/key_actions.h"
#include "post/text/text_layout.h"
#include "resources/strings/common.h"

namespace vorn::post {
namespace {

using engine::Flow;
using engine::PostFlowState;

constexpr size_t kMaxBoxWidth = 45;
constexpr size_t kTextMargin = 4;  // The frame and a blank on each side of the message.
constexpr size_t kLegendMargin = 8;
constexpr size_t kFrameRows = 4;   // Border, blank, ..., blank, border.
constexpr size_t kButtonRows = 2;  // The separator and the buttons.
constexpr size_t kMaxLabelCells = 10;
constexpr size_t kButtonGap = 2;  // Between two labels, and around them.
constexpr uint8_t kSelectedAttribute = TextAttribute(EFI_WHITE, EFI_BLACK);
constexpr uint8_t kEscapeAnswer = 1;
constexpr uint64_t kFullProgress = 100;
constexpr char16_t kBarCell = u'\u2588';

// The shown state of setup, in which the screen under a box is put back afterwards.
constexpr auto kSetupShown = PostFlowState{5};

uint8_t KindAttribute(MessageBoxKind kind) {
  switch (kind) {
    case MessageBoxKind::kInverse: return TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
    case MessageBoxKind::kSuccess: return TextAttribute(EFI_WHITE, EFI_GREEN);
    case MessageBoxKind::kWarning:
    case MessageBoxKind::kCritical: return TextAttribute(EFI_WHITE, EFI_RED);
    case MessageBoxKind::kNotice:
    case MessageBoxKind::kQuestion: return TextAttribute(EFI_WHITE, EFI_LIGHTGRAY);
    default: return TextAttribute(EFI_WHITE, EFI_BLUE);
  }
}

std::pair<EFI_STRING_ID, EFI_STRING_ID> FixedLabels(MessageBoxButtons buttons) {
  if (buttons == MessageBoxButtons::kYesNo) return {strings::kYes, strings::kNo};
  return {strings::kOk, strings::kCancel};
}

// The bar has one cell per so many points, chosen so that it ends evenly at 100.
size_t ProgressCells(uint64_t progress, size_t inner) {
  size_t steps = inner;
  while (steps > 1 && kFullProgress % steps != 0 && (kFullProgress - 1) % steps != 0 &&
         (kFullProgress - 2) % steps != 0) {
    --steps;
  }
  progress = std::min(progress, kFullProgress);
  if (progress == kFullProgress || steps == 0) return inner;
  const uint64_t points_per_cell = kFullProgress / steps;
  return std::min<size_t>((progress + points_per_cell - 1) / points_per_cell, inner);
}

bool Matches(const KeyRecord& key, const MessageBoxHotKey& hot) {
  return key.scan_code == hot.scan_code && key.character == hot.character &&
         MatchShiftState(key.shift_state, hot.shift_state);
}

}  // namespace

MessageBox::MessageBox(const engine::ConfirmPrompt& prompt, MessageBoxLook look)
    : prompt_(prompt), look_(std::move(look)) {}

std::unique_ptr<MessageBox> MessageBox::Create(const engine::ConfirmPrompt& prompt,
                                               MessageBoxLook look) {
  std::unique_ptr<MessageBox> box(new MessageBox(prompt, std::move(look)));
  box->attribute = KindAttribute(box->look_.kind);
  box->title = prompt.title_id != 0 && prompt.title_id != engine::kNoString ? prompt.Title() : u"";
  if (box->title.empty()) box->title = u" ";

  const std::u16string message = prompt.Message();
  size_t widest = TextCells(box->title);
  for (const auto line : LegendLines(message)) widest = std::max(widest, TextCells(line));
  box->area.width = std::min(widest + kTextMargin, kMaxBoxWidth);

  if (Flow().post_flow_state() == kSetupShown) box->saved_ = SaveScreen();
  // While booting, whatever the boot left on either screen goes.
  if (Flow().post_flow_state() == PostFlowState::kBooting) ClearGraphicsScreen();
  if (Flow().post_flow_state() == PostFlowState::kBooting || box->look_.clears_screen)
    ClearScreen();
  const size_t lines = WrapText(message, box->area.width - 2).size();
  box->area.height = lines + kFrameRows;
  return box;
}

MessageBox::~MessageBox() {
  if (saved_) RestoreScreen(std::move(saved_));
}

void MessageBox::SetType(MessageBoxType type) {
  buttons_ = ButtonsOf(type);
  justification_ = JustificationOf(type);
  if (buttons_ == MessageBoxButtons::kNone) {
    if (TextCells(look_.legend) + kTextMargin > area.width) {
      area.width = std::min(TextCells(look_.legend) + kLegendMargin, kMaxBoxWidth);
    }
    return;
  }
  area.height += kButtonRows;
  // Two labels need room for both side by side.
  if (buttons_ == MessageBoxButtons::kOkCancel || buttons_ == MessageBoxButtons::kYesNo) {
    const auto [first, second] = FixedLabels(buttons_);
    const size_t needed =
        3 * (std::max(TextCells(engine::OwnText(first)), TextCells(engine::OwnText(second))) +
             kButtonGap);
    area.width = std::max(area.width, std::min(needed, kMaxBoxWidth));
  }
}

bool MessageBox::HasSingleOk() const {
  if (buttons_ == MessageBoxButtons::kCustom) return look_.labels.empty();
  return buttons_ == MessageBoxButtons::kOk ||
         ToUnderlying(buttons_) > ToUnderlying(MessageBoxButtons::kProgress);
}

void MessageBox::Draw() {
  Popup::Draw();
  if (buttons_ != MessageBoxButtons::kNone) DrawButtons();
  DrawMessage();
  if (buttons_ == MessageBoxButtons::kNone && !look_.legend.empty()) {
    DrawPopupLine(look_.legend, area.row + area.height - 1);
  }
  MarkRowsDirty(area.row, area.row + area.height);
  FlushScreen();
}

void MessageBox::DrawMessage() const {
  const size_t width = area.width - 2;
  const size_t rows =
      area.height - kFrameRows - (buttons_ == MessageBoxButtons::kNone ? 0 : kButtonRows);
  const auto lines = WrapText(prompt_.Message(), width);
  for (size_t i = 0; i < std::min(rows, lines.size()); ++i) {
    const size_t row = area.row + 2 + i;
    DrawStringAt(area.column + 1, row, std::u16string(width, u' '), attribute);
    DrawAlignedString(area.column + 1, area.column + 1 + width, row,
                      TextAlignment(ToUnderlying(justification_)), lines[i], attribute);
  }
}

void MessageBox::DrawLabel(std::u16string_view label, size_t column, bool selected) const {
  DrawStringAt(column, area.row + area.height - 2, CutWithDots(label, kMaxLabelCells),
               selected ? kSelectedAttribute : attribute);
}

void MessageBox::DrawButtons() const {
  const size_t separator = area.row + area.height - 3;
  DrawStringAt(area.column, separator,
               u'\u251C' + std::u16string(area.width - 2, u'\u2500') + u'\u2524', kKeepAttribute);
  if (buttons_ == MessageBoxButtons::kProgress) return DrawProgress();
  if (HasSingleOk())
    return DrawLabel(engine::OwnText(strings::kOk), area.column + area.width / 2, true);

  if (buttons_ == MessageBoxButtons::kCustom) {
    const size_t slot = area.width / look_.labels.size();
    for (size_t i = 0; i < look_.labels.size(); ++i) {
      const std::u16string label =
          CutWithDots(engine::OwnText(look_.labels[i]), std::min(slot, kMaxLabelCells));
      DrawLabel(label, area.column + i * slot + (slot - TextCells(label)) / 2, i == selected_);
    }
  } else {
    const auto [first, second] = FixedLabels(buttons_);
    const size_t third = area.width / 3;
    DrawLabel(engine::OwnText(first), area.column + third - kButtonGap, selected_ == 0);
    DrawLabel(engine::OwnText(second), area.column + third * 2 - kButtonGap, selected_ == 1);
  }
  MarkRowsDirty(separator, area.row + area.height);
}

void MessageBox::DrawProgress() const {
  const size_t inner = area.width - 2;
  const size_t bar_row = area.row + area.height - 2;
  const uint8_t bar = (attribute & 0xF0) | EFI_CYAN;
  DrawStringAt(area.column + 1, bar_row, std::u16string(inner, u' '), attribute);
  DrawStringAt(area.column + 1, bar_row, std::u16string(ProgressCells(progress_, inner), kBarCell),
               bar);
  const std::u16string percent =
      WideSPrint(u"%d%%", static_cast<int>(std::min(progress_, kFullProgress)));
  DrawAlignedString(area.column, area.column + area.width, area.row + area.height - 3,
                    TextAlignment::kCenter, percent, attribute);
  if (!look_.legend.empty()) {
    DrawAlignedString(area.column, area.column + area.width, area.row + area.height - 1,
                      TextAlignment::kCenter, CutWithDots(look_.legend, inner), attribute);
  }
  MarkRowsDirty(area.row + area.height - 3, area.row + area.height);
}

std::optional<uint8_t> MessageBox::HandleKey(const KeyRecord& key) {
  const size_t last =
      buttons_ == MessageBoxButtons::kCustom && !look_.labels.empty() ? look_.labels.size() - 1 : 1;
  switch (RunKeyActionHook(key)) {
    case KeyAction::kLeft:
      if (!HasSingleOk() && selected_ > 0) --selected_;
      break;
    case KeyAction::kRight:
      if (!HasSingleOk() && selected_ < last) ++selected_;
      break;
    case KeyAction::kEnter:
      if (buttons_ != MessageBoxButtons::kNone) return selected_;
      break;
    case KeyAction::kEscape: selected_ = kEscapeAnswer; return kEscapeAnswer;
    default: break;
  }
  return std::nullopt;
}

MessageBoxResult RunMessageBoxLoop(MessageBox& box, std::span<const MessageBoxHotKey> hot_keys,
                                   bool any_key) {
  const ScopedAction scoped;
  TextAction* action = scoped.get();
  if (!action) return {};
  while (true) {
    action->ClearAction();
    box.Draw();
    if (IsError(action->GetAction()) || action->kind != InputKind::kKey) continue;
    const KeyRecord key = action->key;
    // Hot keys come first: Esc among them is given back rather than taken as the box's answer.
    for (const MessageBoxHotKey& hot : hot_keys) {
      if (Matches(key, hot))
        return {.hot_key = MessageBoxHotKey{key.scan_code, key.character, key.shift_state}};
    }
    if (const auto answer = box.HandleKey(key)) return {.answer = answer};
    if (any_key && box.buttons() == MessageBoxButtons::kNone) return {};
    FlushScreen();
  }
}

uint8_t RunMessageBox(const engine::ConfirmPrompt& prompt, MessageBoxType type) {
  const auto box = MessageBox::Create(prompt);
  box->SetType(type);
  return RunMessageBoxLoop(*box).answer.value_or(kNoButtonChosen);
}

}  // namespace vorn::post
