// One page of the text setup: an engine page shown in six frames, its title lines, its questions,
// the focused question's help, the key legend and the bottom line.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/forms/records.h"
#include "post/text/app/frame.h"

namespace vorn::post {

class Memo;

// The lines that a page without questions of its own offers: what ends or resets a setup run.
struct FixedLine {
  EFI_STRING_ID text_id;
  std::function<void()> run;
};

class Page {
 public:
  // `fixed_lines` fills the question pane of the engine's root page.
  Page(std::shared_ptr<const engine::PageInfo> info, std::span<const FixedLine> fixed_lines);

  // Only the frame whose question has its pop-up open is drawn while it is open.
  EFI_STATUS Draw();
  // Offers the action to the frames in the order of their types, until one takes it.
  EFI_STATUS HandleAction(const TextAction& action);

  bool PopupActive() const;
  // Gives the question with that id the focus, if it is on the page.
  bool FocusQuestion(EFI_QUESTION_ID question_id);
  void FocusFirstQuestion();
  // The bar lists the top-level pages there are now.
  void RebuildMenuBar();

  const engine::PageInfo& info() const { return *info_; }
  Frame& frame(FrameType type);
  const Frame& frame(FrameType type) const;
  Frame& questions() { return frame(FrameType::kQuestions); }

 private:
  void BuildFrameContents(Frame& frame, std::span<const FixedLine> fixed_lines);
  void AddCallbackTextLines(Frame& frame, std::span<const FixedLine> fixed_lines);
  Memo& TextOf(FrameType type);
  void SetTexts();
  void DrawFrames();

  std::shared_ptr<const engine::PageInfo> info_;
  std::array<std::unique_ptr<Frame>, kFramesPerPage> frames_;
};

}  // namespace vorn::post
