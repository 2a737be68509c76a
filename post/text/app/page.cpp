#include "post/text/app/page.h"

#include "engine/strings/hii_strings.h"
#include "platform/base/assert.h"
#include "post/text/app/control_factory.h"
#include "post/text/app/frame_layout.h"
#include "post/text/app/line_controls.h"
#include "post/text/app/memo.h"
#include "post/text/app/navigation_controls.h"
#include "resources/strings/common.h"
#include "resources/strings/post.h"
#include "resources/strings/text_setup.h"

namespace vorn::post {
namespace {

// The order in which the frames are offered an action.
constexpr std::array kFrameOrder{FrameType::kQuestions, FrameType::kFormSetTitle,
                                 FrameType::kHelp,      FrameType::kLegend,
                                 FrameType::kMenuBar,   FrameType::kBottomLine};

uint8_t AttributeOf(const FrameLayout& layout) { return layout.foreground | layout.background; }

}  // namespace

Page::Page(std::shared_ptr<const engine::PageInfo> info, std::span<const FixedLine> fixed_lines)
    : info_(std::move(info)) {
  const FrameLayoutTable& layouts = FrameLayoutsForScreen();
  for (size_t i = 0; i < kFramesPerPage; ++i) {
    frames_[i] = std::make_unique<Frame>(layouts[i], true);
    frames_[i]->set_page(info_);
    BuildFrameContents(*frames_[i], fixed_lines);
  }
}

Frame& Page::frame(FrameType type) {
  for (const auto& frame : frames_) {
    if (frame->layout().type == type) return *frame;
  }
  return *frames_.front();
}

const Frame& Page::frame(FrameType type) const { return const_cast<Page*>(this)->frame(type); }

void Page::BuildFrameContents(Frame& frame, std::span<const FixedLine> fixed_lines) {
  const FrameLayout& layout = frame.layout();
  const uint8_t attribute = AttributeOf(layout);
  auto text = [&](EFI_STRING_ID id, TextAlignment alignment) {
    auto memo = std::make_unique<Memo>(engine::OwnStrings(), id, attribute);
    const EFI_STATUS justified = memo->SetJustify(static_cast<uint8_t>(alignment));
    VORN_ASSERT(justified == EFI_SUCCESS);
    frame.AddTextControl(std::move(memo));
  };
  switch (layout.type) {
    case FrameType::kQuestions:
      if (info_->page_id == kRootPage) return AddCallbackTextLines(frame, fixed_lines);
      AddPageControls(frame, *info_);
      return;
    case FrameType::kFormSetTitle: return text(strings::kSetupTitle, TextAlignment::kCenter);
    case FrameType::kBottomLine: return text(strings::kVersionLine, TextAlignment::kCenter);
    case FrameType::kHelp: return text(strings::kNoItemHelp, TextAlignment::kLeft);
    case FrameType::kLegend: return text(strings::kTextKeyLegend, TextAlignment::kLeft);
    case FrameType::kMenuBar:
      return frame.AddControl(std::make_unique<MenuBarControl>(info_->page_id));
  }
}

void Page::AddCallbackTextLines(Frame& frame, std::span<const FixedLine> fixed_lines) {
  for (const FixedLine& line : fixed_lines) {
    frame.AddControl(
        std::make_unique<CallbackTextControl>(engine::OwnStrings(), line.text_id, line.run));
  }
  for (size_t i = 0; i < frame.control_count(); ++i) {
    if (frame.SetFocusedControl(i)) break;
  }
}

Memo& Page::TextOf(FrameType type) { return static_cast<Memo&>(frame(type).control(0)); }

// The titles come from the page's own package list, or else are the driver's own; the help is that
// of the focused question.
void Page::SetTexts() {
  if (info_->form_set_title_id != 0)
    TextOf(FrameType::kFormSetTitle).SetText(info_->handle, info_->form_set_title_id);
  Frame& pane = questions();
  const auto focus = pane.focus();
  const EFI_STRING_ID help = focus ? pane.control(*focus).HelpId() : 0;
  if (help != 0) {
    TextOf(FrameType::kHelp).SetText(info_->handle, help);
  } else {
    TextOf(FrameType::kHelp).SetText(engine::OwnStrings(), strings::kNoItemHelp);
  }
}

bool Page::PopupActive() const {
  for (const auto& frame : frames_) {
    if (const auto focus = frame->focus(); focus && frame->control(*focus).PopupOpen()) return true;
  }
  return false;
}

void Page::DrawFrames() {
  // A frame's greyed-out or hidden controls are no error here; the page only draws.
  for (const auto& frame : frames_) IgnoreError(frame->Draw());
}

EFI_STATUS Page::Draw() {
  Frame& pane = questions();
  if (const auto focus = pane.focus(); focus && pane.control(*focus).PopupOpen())
    return pane.Draw();
  SetTexts();
  const auto focus_before = pane.focus();
  DrawFrames();
  // Drawing found the focus a new home, whose help is another.
  if (pane.focus() != focus_before) {
    SetTexts();
    DrawFrames();
  }
  return EFI_SUCCESS;
}

EFI_STATUS Page::HandleAction(const TextAction& action) {
  for (FrameType type : kFrameOrder) {
    if (frame(type).HandleAction(action) == EFI_SUCCESS) return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

bool Page::FocusQuestion(EFI_QUESTION_ID question_id) {
  Frame& pane = questions();
  for (size_t i = 0; i < pane.control_count(); ++i) {
    if (pane.control(i).QuestionId() == question_id) return pane.SetFocusedControl(i);
  }
  return false;
}

void Page::RebuildMenuBar() {
  static_cast<MenuBarControl&>(frame(FrameType::kMenuBar).control(0)).Rebuild();
}

void Page::FocusFirstQuestion() {
  Frame& pane = questions();
  for (size_t i = 0; i < pane.control_count(); ++i) {
    if (pane.SetFocusedControl(i)) return;
  }
}

}  // namespace vorn::post
