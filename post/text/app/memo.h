// A block of text read from a string package, wrapped to the control's width: the title lines,
// help and legend of a text setup page, and a form's subtitles. In the help pane it scrolls.
#pragma once

#include <memory>

#include "engine/forms/records.h"
#include "post/text/app/control.h"

namespace vorn::post {

class Memo : public Control {
 public:
  // A subtitle of a form, whose conditions may hide or grey it.
  explicit Memo(std::shared_ptr<const engine::ControlInfo> subtitle);
  // A fixed text of the page.
  Memo(EFI_HII_HANDLE handle, EFI_STRING_ID text_id, uint8_t attribute);

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  bool SetFocus(bool focus) override { return !focus; }
  bool Focusable() const override { return false; }
  bool Shown() const override;
  size_t Height() const override;
  const engine::ControlInfo* Question() const override { return subtitle_.get(); }

  void SetText(EFI_HII_HANDLE handle, EFI_STRING_ID text_id);
  // EFI_INVALID_PARAMETER for no alignment that there is; the old one stays.
  EFI_STATUS SetJustify(uint8_t justification);
  TextAlignment justification() const { return justification_; }
  size_t scroll_offset() const { return scroll_offset_; }
  size_t shown_lines() const { return shown_lines_; }

 private:
  bool InHelpPane() const;
  std::u16string Text() const;
  EFI_STATUS Scroll(bool down);

  std::shared_ptr<const engine::ControlInfo> subtitle_;
  EFI_HII_HANDLE handle_ = nullptr;
  EFI_STRING_ID text_id_ = 0;
  uint8_t attribute_;
  TextAlignment justification_ = TextAlignment::kLeft;
  size_t scroll_offset_ = 0;
  size_t shown_lines_ = 0;
  uint8_t refresh_countdown_ = 0;
};

}  // namespace vorn::post
