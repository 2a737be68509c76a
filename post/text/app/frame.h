// One pane of a text setup page: its controls, which of them are on screen and which has the focus,
// and the scroll bar of the question pane.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/forms/records.h"
#include "platform/protocols/key_action.h"
#include "post/text/app/control.h"
#include "post/text/app/frame_layout.h"

namespace vorn::post {

// The rows of the question pane's scroll thumb when it was last drawn, for the pointer's handlers.
struct ScrollThumb {
  size_t first = 0;
  size_t last = 0;
};
std::optional<ScrollThumb> LastScrollThumb();

class Frame {
 public:
  // A frame of a page clears its rows before it draws; one without a page does not.
  Frame(const FrameLayout& layout, bool belongs_to_page);

  // Places the control below the others, as wide as the frame lets a control of its type be.
  void AddControl(std::unique_ptr<Control> control);
  // The one text of a title line or side pane, which fills the frame.
  void AddTextControl(std::unique_ptr<Control> control);
  // Drops every control, as a page does that gets fixed lines in place of its questions.
  void RemoveControls();

  // EFI_UNSUPPORTED when the frame is hidden or empty.
  EFI_STATUS Draw();

  // A key goes to the focused control first; what it leaves, moves the focus and scrolls.
  EFI_STATUS HandleAction(const TextAction& action);
  EFI_STATUS HandleKeyAction(KeyAction code);

  bool SetFocusedControl(size_t index);
  EFI_STATUS MoveFocus(bool up);
  void PageUp();
  void PageDown();

  // The page whose checks a key that leaves a question must pass.
  void set_page(std::shared_ptr<const engine::PageInfo> page) { page_ = std::move(page); }

  const FrameLayout& layout() const { return layout_; }
  size_t control_count() const { return controls_.size(); }
  Control& control(size_t index) const { return *controls_[index]; }
  std::optional<size_t> focus() const { return focus_; }
  size_t first_visible() const { return first_visible_; }
  size_t last_visible() const { return last_visible_; }
  bool scroll_bar_shown() const { return scroll_bar_shown_; }

 private:
  size_t VisibleRows() const;
  Control* ActionTarget() const;
  EFI_STATUS HandleLeftKey(const KeyRecord& key);
  size_t ControlWidth() const;
  size_t ControlHeight(size_t index) const;
  size_t ShownHeight(size_t begin, size_t end) const;
  enum class VisibleEnd : uint8_t { kFirst, kLast };
  size_t FitVisibleControls(size_t from, VisibleEnd which) const;
  bool FocusFirstIn(size_t first, size_t last, bool from_end);
  void DropFocus();
  void PlaceVisibleControls();
  void DrawScrollBar();
  void ClearScrollBar() const;

  FrameLayout layout_;
  std::shared_ptr<const engine::PageInfo> page_;
  bool clears_rows_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::optional<size_t> focus_;
  size_t first_visible_ = 0;
  size_t last_visible_ = 0;
  bool scroll_bar_shown_ = false;
};

}  // namespace vorn::post
