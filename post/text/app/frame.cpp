#include "post/text/app/frame.h"

#include <algorithm>

#include "engine/variables/conditions.h"
#include "post/core/key_actions.h"

namespace vorn::post {
namespace {

constexpr char16_t kScrollUpArrow = u'\x25B2';
constexpr char16_t kScrollDownArrow = u'\x25BC';
constexpr char16_t kScrollThumbCell = u'\x2588';
constexpr char16_t kScrollTrackCell = u'\x2591';

std::optional<ScrollThumb> last_scroll_thumb;

void PutCell(size_t column, size_t row, char16_t character, uint8_t attribute) {
  if (column >= ScreenColumns() || row >= ScreenRows()) return;
  auto& cell = TextScreen().active[CellIndex(column, row)];
  cell.character = character;
  cell.attribute = attribute;
}

}  // namespace

std::optional<ScrollThumb> LastScrollThumb() { return last_scroll_thumb; }

Frame::Frame(const FrameLayout& layout, bool belongs_to_page)
    : layout_(layout), clears_rows_(belongs_to_page) {}

size_t Frame::VisibleRows() const {
  // The pane's last row stays free, above the next pane or the bottom line.
  const size_t border = layout_.bordered ? 2 : 0;
  return layout_.height > border + 1 ? layout_.height - border - 1 : 1;
}

size_t Frame::ControlWidth() const {
  if (layout_.type == FrameType::kMenuBar) return layout_.width;
  return layout_.width > 2 * kControlMargin ? layout_.width - 2 * kControlMargin : 1;
}

size_t Frame::ControlHeight(size_t index) const {
  return controls_[index]->Shown() ? std::max<size_t>(controls_[index]->Height(), 1) : 0;
}

size_t Frame::ShownHeight(size_t begin, size_t end) const {
  size_t height = 0;
  for (size_t i = begin; i < end; ++i) height += ControlHeight(i);
  return height;
}

// From `from`, the other end of the controls that fill the pane: forwards for the last, backwards
// for the first.
size_t Frame::FitVisibleControls(size_t from, VisibleEnd which) const {
  const bool forwards = which == VisibleEnd::kLast;
  size_t end = from;
  size_t height = ControlHeight(from);
  while (forwards ? end + 1 < controls_.size() : end > 0) {
    const size_t next = forwards ? end + 1 : end - 1;
    if (height + ControlHeight(next) > VisibleRows()) break;
    height += ControlHeight(next);
    end = next;
  }
  return end;
}

void Frame::AddControl(std::unique_ptr<Control> control) {
  control->set_frame(this);
  control->SetDimensions(ControlWidth(), 1);
  control->SetPosition(layout_.left + kControlMargin, layout_.top + controls_.size());
  controls_.push_back(std::move(control));
  scroll_bar_shown_ = false;
  last_visible_ = FitVisibleControls(first_visible_, VisibleEnd::kLast);
}

void Frame::AddTextControl(std::unique_ptr<Control> control) {
  const size_t border = layout_.bordered ? 1 : 0;
  // The help keeps its last column for the blank beside it.
  const size_t spare = layout_.type == FrameType::kHelp ? 1 : 0;
  control->set_frame(this);
  control->SetDimensions(layout_.width - 2 * border - spare, VisibleRows());
  control->SetPosition(layout_.left + border, layout_.top + border);
  controls_.push_back(std::move(control));
  last_visible_ = controls_.size() - 1;
}

void Frame::RemoveControls() {
  controls_.clear();
  focus_.reset();
  first_visible_ = 0;
  last_visible_ = 0;
}

void Frame::DropFocus() {
  if (focus_) controls_[*focus_]->SetFocus(false);
  focus_.reset();
}

bool Frame::SetFocusedControl(size_t index) {
  if (index >= controls_.size() || !controls_[index]->SetFocus(true)) return false;
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (i != index) controls_[i]->SetFocus(false);
  }
  focus_ = index;
  return true;
}

bool Frame::FocusFirstIn(size_t first, size_t last, bool from_end) {
  for (size_t step = 0; step + first <= last; ++step) {
    const size_t index = from_end ? last - step : first + step;
    if (controls_[index]->Shown() && SetFocusedControl(index)) return true;
  }
  DropFocus();
  return false;
}

void Frame::PlaceVisibleControls() {
  if (ShownHeight(0, controls_.size()) <= VisibleRows()) first_visible_ = 0;
  const size_t last_row = layout_.top + VisibleRows() - 1;
  size_t row = layout_.top;
  last_visible_ = first_visible_;
  for (size_t i = first_visible_; i < controls_.size(); ++i) {
    Control& control = *controls_[i];
    if (!control.Shown()) {
      if (focus_ == i) DropFocus();
      last_visible_ = i;
      continue;
    }
    const size_t height = ControlHeight(i);
    if (i > first_visible_ && row + height - 1 > last_row) break;
    if (layout_.type == FrameType::kQuestions) control.SetDimensions(ControlWidth(), height);
    control.SetPosition(control.area().column, row);
    row += height;
    last_visible_ = i;
  }
}

EFI_STATUS Frame::Draw() {
  if (!layout_.visible || controls_.empty()) return EFI_UNSUPPORTED;
  if (focus_ && controls_[*focus_]->PopupOpen()) return controls_[*focus_]->Draw();
  if (focus_ && !controls_[*focus_]->Focusable() && layout_.type != FrameType::kHelp) DropFocus();

  const uint8_t attribute = layout_.foreground | layout_.background;
  if (clears_rows_) FillRect({layout_.left, layout_.top, layout_.width, VisibleRows()}, attribute);

  PlaceVisibleControls();
  if (!focus_ && layout_.type == FrameType::kQuestions)
    FocusFirstIn(first_visible_, last_visible_, false);
  for (size_t i = first_visible_; i <= last_visible_; ++i) {
    // Greyed out is no error here; the frame only draws.
    if (controls_[i]->Shown()) IgnoreError(controls_[i]->Draw());
  }
  if (layout_.type == FrameType::kQuestions) DrawScrollBar();
  MarkRowsDirty(layout_.top, layout_.top + layout_.height);
  return EFI_SUCCESS;
}

void Frame::ClearScrollBar() const {
  const uint8_t attribute = layout_.foreground | layout_.background;
  for (size_t row = 0; row < VisibleRows(); ++row) {
    PutCell(layout_.left + layout_.width, layout_.top + row, u' ', attribute);
  }
}

void Frame::DrawScrollBar() {
  const size_t total = ShownHeight(0, controls_.size());
  const size_t rows = VisibleRows();
  if (total <= rows || controls_.size() < 2) {
    if (scroll_bar_shown_) ClearScrollBar();
    scroll_bar_shown_ = false;
    last_scroll_thumb.reset();
    return;
  }
  scroll_bar_shown_ = true;
  const size_t column = layout_.left + layout_.width;
  const size_t top = layout_.top;
  // Between the two arrows.
  const size_t track = rows > 2 ? rows - 2 : 1;
  // As long as the pane's rows less one are to the page's height, but inside the track.
  const size_t thumb = std::clamp<size_t>((rows - 1) * rows / total, 1, track);
  size_t offset = ShownHeight(0, first_visible_) * track / total;
  if (last_visible_ + 1 >= controls_.size()) offset = track - thumb;
  offset = std::min(offset, track - thumb);

  PutCell(column, top, kScrollUpArrow, frame_colors::kScrollBar);
  for (size_t i = 0; i < track; ++i) {
    const bool in_thumb = i >= offset && i < offset + thumb;
    PutCell(column, top + 1 + i, in_thumb ? kScrollThumbCell : kScrollTrackCell,
            frame_colors::kScrollBar);
  }
  PutCell(column, top + rows - 1, kScrollDownArrow, frame_colors::kScrollBar);
  last_scroll_thumb = ScrollThumb{top + 1 + offset, top + offset + thumb};
}

EFI_STATUS Frame::MoveFocus(bool up) {
  const size_t count = controls_.size();
  if (count == 0) return EFI_UNSUPPORTED;
  const size_t start = focus_ ? *focus_ : (up ? first_visible_ : last_visible_);
  // With no focus the start itself is a candidate; with one, the search begins beside it.
  for (size_t step = focus_ ? 1 : 0; step <= count; ++step) {
    const size_t index = up ? (start + count - step % count) % count : (start + step) % count;
    if (!controls_[index]->Shown() || !SetFocusedControl(index)) continue;
    // Beyond the range, the range moves so that the control is at its near end.
    if (index < first_visible_) {
      first_visible_ = index;
      last_visible_ = FitVisibleControls(index, VisibleEnd::kLast);
    } else if (index > last_visible_) {
      last_visible_ = index;
      first_visible_ = FitVisibleControls(index, VisibleEnd::kFirst);
    }
    return EFI_SUCCESS;
  }
  if (ShownHeight(0, count) == 0) {
    first_visible_ = 0;
    last_visible_ = 0;
  }
  return EFI_UNSUPPORTED;
}

void Frame::PageUp() {
  if (first_visible_ == 0) return;
  last_visible_ = first_visible_ - 1;
  first_visible_ = FitVisibleControls(last_visible_, VisibleEnd::kFirst);
  if (first_visible_ == 0) last_visible_ = FitVisibleControls(0, VisibleEnd::kLast);
  FocusFirstIn(first_visible_, last_visible_, false);
}

void Frame::PageDown() {
  if (last_visible_ + 1 >= controls_.size()) return;
  first_visible_ = last_visible_ + 1;
  last_visible_ = FitVisibleControls(first_visible_, VisibleEnd::kLast);
  FocusFirstIn(first_visible_, last_visible_, true);
}

EFI_STATUS Frame::HandleKeyAction(KeyAction code) {
  switch (code) {
    case KeyAction::kUp: return MoveFocus(true);
    case KeyAction::kDown: return MoveFocus(false);
    case KeyAction::kPageUp: PageUp(); return EFI_SUCCESS;
    case KeyAction::kPageDown: PageDown(); return EFI_SUCCESS;
    case KeyAction::kHome:
      while (first_visible_ > 0) PageUp();
      return EFI_SUCCESS;
    case KeyAction::kEnd:
      while (last_visible_ + 1 < controls_.size()) PageDown();
      return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

// A key that the focused control left may move away from it, which the page's checks must allow;
// when one of them failed it has told the user, and the key is spent.
EFI_STATUS Frame::HandleLeftKey(const KeyRecord& key) {
  const KeyAction code = RunKeyActionHook(key);
  if (code == KeyAction::kNone) return EFI_UNSUPPORTED;
  if (page_ && engine::CheckInconsistentIf(*page_)) return EFI_SUCCESS;
  return HandleKeyAction(code);
}

// The help pane's text takes its scrolling keys without ever having the focus.
Control* Frame::ActionTarget() const {
  if (focus_) return controls_[*focus_].get();
  if (layout_.type == FrameType::kHelp || layout_.type == FrameType::kMenuBar)
    return controls_.front().get();
  return nullptr;
}

EFI_STATUS Frame::HandleAction(const TextAction& action) {
  if (controls_.empty()) return EFI_UNSUPPORTED;
  switch (action.kind) {
    case InputKind::kKey:
    case InputKind::kClick:
      if (Control* target = ActionTarget(); target && target->HandleAction(action) == EFI_SUCCESS)
        return EFI_SUCCESS;
      if (action.kind == InputKind::kClick) return EFI_UNSUPPORTED;
      return HandleLeftKey(action.key);
    case InputKind::kTimer: {
      bool taken = false;
      for (const auto& control : controls_) taken |= control->HandleAction(action) == EFI_SUCCESS;
      return taken ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }
    default: return EFI_UNSUPPORTED;
  }
}

}  // namespace vorn::post
