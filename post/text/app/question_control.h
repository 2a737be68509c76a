// What every question of the text setup shares: its record, whether its conditions show it, and
// its prompt to the left of the value column.
#pragma once

#include <memory>

#include "engine/forms/records.h"
#include "post/text/app/control.h"
#include "post/text/app/screen_layout.h"

namespace vorn::post {

class QuestionControl : public Control {
 public:
  explicit QuestionControl(std::shared_ptr<const engine::ControlInfo> record)
      : record_(std::move(record)) {}

  bool Shown() const override;
  bool Focusable() const override;
  // As many lines as the prompt takes in its column.
  size_t Height() const override;
  EFI_STRING_ID HelpId() const override { return record_->help_id; }
  const engine::ControlInfo* Question() const override { return record_.get(); }

  const engine::ControlInfo& record() const { return *record_; }

 protected:
  struct Look {
    bool greyed;
    uint8_t prompt;
    uint8_t value;
  };
  // Nothing when the conditions hide the question.
  std::optional<Look> Prepare() const;
  // Cut to the prompt column on one line, wrapped in it on a taller control.
  void DrawPrompt(uint8_t attribute) const;
  size_t PromptLines() const;
  // The cells from the value column to the control's right edge.
  size_t ValueCells() const;
  size_t ValueColumn() const { return area().column + PromptColumnWidth(); }
  // Greyed out is not an error, but tells the frame.
  static EFI_STATUS DrawResult(const Look& look);
  // Keeps the value for the driver's undo and stores it.
  EFI_STATUS StoreValue(ByteSpan value) const;
  // A value the user committed that the cache refuses would be lost without a word, so the user
  // is told. Passes the status on.
  static EFI_STATUS ReportIfLost(EFI_STATUS stored);

  std::shared_ptr<const engine::ControlInfo> record_;
};

}  // namespace vorn::post
