// The text setup run over the board's own forms: the board's drivers and the setup driver started
// on the host firmware, the engine's setup run opened, and the application made on its pages. Keys
// go to the application as its loop would hand them over.
#pragma once

#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/setup_values.h"
#include "post/boot/option_lists.h"
#include "post/screen/version_strings.h"
#include "post/text/app/application.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {

class TextSetupHost : public FirmwareTest {
 protected:
  void SetUp() override {
    StartBoard();
    // As the POST does before setup opens, so that the boot pages list the board's options.
    ASSERT_OK(post::EnumerateLoadOptions());
    ASSERT_OK(engine::OpenSetupValues());
    post::FormatVersionStrings();
    ASSERT_OK(post::AllocateScreenBuffers());
    post::SetScreenSize(post::kMaxScreenColumns, post::kMaxScreenRows);
    application_ = std::make_unique<post::Application>();
    ASSERT_OK(application_->Initialize());
    Show();
  }

  void TearDown() override { application_.reset(); }

  post::Application& app() { return *application_; }

  // One pass of the loop: the action, then the page drawn and sent to the console.
  EFI_STATUS Handle(const post::TextAction& action) {
    const EFI_STATUS status = application_->HandleAction(action);
    Show();
    return status;
  }
  EFI_STATUS Press(const KeyRecord& key) {
    post::TextAction action;
    action.kind = post::InputKind::kKey;
    action.key = key;
    return Handle(action);
  }
  EFI_STATUS Tick() {
    post::TextAction action;
    action.kind = post::InputKind::kTimer;
    action.ticks = 1;
    return Handle(action);
  }
  void Show() {
    (void)application_->Draw();
    post::FlushScreen();
  }

  std::u16string Screen() { return firmware.console().Screen(); }
  std::u16string Row(size_t row) { return firmware.console().Row(row); }

  std::u16string PageTitle() const {
    const engine::PageInfo* page = application_->CurrentPageInfo();
    return page ? engine::HiiText(page->handle, page->title_id) : std::u16string();
  }

  // Moves the focus down to the question with that prompt. False when it is not on the page.
  bool FocusPrompt(std::u16string_view prompt) {
    post::Frame& pane = application_->CurrentPage()->questions();
    for (size_t step = 0; step <= pane.control_count(); ++step) {
      if (const auto focus = pane.focus(); focus && Prompt(pane.control(*focus)) == prompt)
        return true;
      (void)Press(ScanKey(SCAN_DOWN));
    }
    return false;
  }

  static std::u16string Prompt(const post::Control& control) {
    const engine::ControlInfo* record = control.Question();
    return record ? engine::HiiText(record->handle, record->prompt_id) : std::u16string();
  }

  // The first page whose title is that, opened as a link would open it.
  bool OpenPageTitled(std::u16string_view title) {
    for (const auto& page : engine::Tables().pages) {
      if (page && page->handle && engine::HiiText(page->handle, page->title_id) == title) {
        application_->OpenPage(page->page_id, 0);
        Show();
        return true;
      }
    }
    return false;
  }

 private:
  std::unique_ptr<post::Application> application_;
};

}  // namespace vorn::test
