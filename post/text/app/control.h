// What a frame of the text setup asks of the controls in it.
#pragma once

#include "engine/forms/records.h"
#include "post/text/text_drawing.h"
#include "post/text/text_input.h"

namespace vorn::post {

class Frame;

class Control {
 public:
  virtual ~Control() = default;

  virtual EFI_STATUS Draw() = 0;
  // EFI_UNSUPPORTED leaves the action to the frame.
  virtual EFI_STATUS HandleAction(const TextAction& /*action*/) { return EFI_UNSUPPORTED; }

  // False when the control cannot take the focus now.
  virtual bool SetFocus(bool focus) {
    if (focus && !Focusable()) return false;
    focused_ = focus;
    return true;
  }
  // Hidden controls take no room in a frame.
  virtual bool Shown() const { return true; }
  virtual bool Focusable() const { return Shown(); }
  // Lines at the given width; at least one.
  virtual size_t Height() const { return 1; }
  // While its own pop-up or edit is open, the frame draws nothing else.
  virtual bool PopupOpen() const { return false; }
  // The help string of a question, shown beside the pane while it has the focus.
  virtual EFI_STRING_ID HelpId() const { return 0; }
  // The form's record of a question or statement; null for the page's own lines.
  virtual const engine::ControlInfo* Question() const { return nullptr; }
  EFI_QUESTION_ID QuestionId() const { return Question() ? Question()->question_id : 0; }

  void SetPosition(size_t column, size_t row) {
    area_.column = column;
    area_.row = row;
  }
  void SetDimensions(size_t width, size_t height) {
    area_.width = width;
    area_.height = height;
  }

  const CellRect& area() const { return area_; }
  bool focused() const { return focused_; }

  // The frame that holds the control, once it was added to one.
  Frame* frame() const { return frame_; }
  void set_frame(Frame* frame) { frame_ = frame; }

 private:
  CellRect area_;
  bool focused_ = false;
  Frame* frame_ = nullptr;
};

}  // namespace vorn::post
