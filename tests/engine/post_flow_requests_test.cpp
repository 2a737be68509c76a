// PostFlowProtocol's slots hand a caller's arguments to the ports above the engine; an operation of
// more than four takes them as one request, made from them in their order. Neighbouring fields of
// one type would take each other's values without a word from the compiler, so each slot is called
// with a different value in every argument and each field is read by its name.
#include <optional>

#include <gmock/gmock.h>

#include "engine/core/flow_state.h"
#include "engine/flow/ports.h"
#include "engine/flow/post_flow_protocol.h"
#include "platform/base/scope.h"
#include "platform/uefi/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/ports/idle_ports.h"

namespace vorn::engine {
namespace {

// The last request that an operation was given.
template <typename Request>
struct Recorded {
  EFI_STATUS Keep(const Request& given) {
    request = given;
    return EFI_SUCCESS;
  }
  std::optional<Request> request;
};

class RecordingPopups final : public test::IdleTextPopups {
 public:
  EFI_STATUS ShowPopupMenu(const PopupMenuRequest& request) override { return menu.Keep(request); }
  EFI_STATUS ShowMessageBoxWithKeys(const KeyedMessageBox& request) override {
    return keyed_box.Keep(request);
  }
  EFI_STATUS ShowProgressBox(const ProgressBoxRequest& request) override {
    return progress_box.Keep(request);
  }
  EFI_STATUS ShowEditPopup(const EditPopupRequest& request) override {
    return edit_popup.Keep(request);
  }

  Recorded<PopupMenuRequest> menu;
  Recorded<KeyedMessageBox> keyed_box;
  Recorded<ProgressBoxRequest> progress_box;
  Recorded<EditPopupRequest> edit_popup;
};

class RecordingPostScreen final : public test::IdlePostScreen {
 public:
  EFI_STATUS DisplayQuietBootMessage(const QuietBootMessageRequest& request) override {
    return message.Keep(request);
  }
  EFI_STATUS InitProgressBar(const ProgressBarRequest& request) override {
    return bar.Keep(request);
  }

  Recorded<QuietBootMessageRequest> message;
  Recorded<ProgressBarRequest> bar;
};

class PostFlowRequests : public test::FirmwareTest {
 protected:
  PostFlowRequests() {
    test::BindIdlePorts();
    popups = &BindPort<TextPopupsPort, RecordingPopups>();
    screen = &BindPort<PostScreenPort, RecordingPostScreen>();
    Flow().StartPostFlow();
  }

  PostFlowProtocol& post = PostFlowInterface();
  RecordingPopups* popups = nullptr;
  RecordingPostScreen* screen = nullptr;

  // Stand-ins for the caller's handle, texts and buffers: only their addresses travel.
  const EFI_HII_HANDLE handle = reinterpret_cast<EFI_HII_HANDLE>(uintptr_t{0x5EED});
  const char16_t* const title = u"Title";
  const char16_t* const text = u"Text";
  const char16_t* const legend = u"Legend";
  PopupMenuItem items[3]{};
  PopupEditItem fields[2]{};
  uint16_t selected = 0;
  void* box = nullptr;
  MessageBoxHotKey pressed{};
  uint8_t answer = 0;
};

TEST_F(PostFlowRequests, ThePopUpsGetEachArgumentInItsOwnField) {
  ASSERT_OK(post.DisplayPostPopupMenu(handle, 0x21, 0x22, items, 3, &selected));
  ASSERT_TRUE(popups->menu.request.has_value());
  const PopupMenuRequest& menu = *popups->menu.request;
  EXPECT_EQ(menu.handle, handle);
  EXPECT_EQ(menu.title_id, 0x21);
  EXPECT_EQ(menu.legend_id, 0x22);
  EXPECT_EQ(menu.items, items);
  EXPECT_EQ(menu.item_count, 3);
  EXPECT_EQ(menu.selected, &selected);

  ASSERT_OK(
      post.DisplayPostTextBox(TextBoxOperation::kUpdate, title, text, legend, 40, &box, &pressed));
  ASSERT_TRUE(popups->progress_box.request.has_value());
  const ProgressBoxRequest& progress = *popups->progress_box.request;
  EXPECT_EQ(progress.operation, TextBoxOperation::kUpdate);
  EXPECT_EQ(progress.title, title);
  EXPECT_EQ(progress.text, text);
  EXPECT_EQ(progress.legend, legend);
  EXPECT_EQ(progress.progress, 40);
  EXPECT_EQ(progress.box, &box);
  EXPECT_EQ(progress.pressed, &pressed);

  const PopupEditValidator validate = [](uint16_t, uint64_t, char16_t*) -> BOOLEAN { return 1; };
  ASSERT_OK(post.DisplayPostPopupEdit(handle, 0x23, fields, 2, validate));
  ASSERT_TRUE(popups->edit_popup.request.has_value());
  const EditPopupRequest& edit = *popups->edit_popup.request;
  EXPECT_EQ(edit.handle, handle);
  EXPECT_EQ(edit.title_id, 0x23);
  EXPECT_EQ(edit.items, fields);
  EXPECT_EQ(edit.item_count, 2);
  EXPECT_EQ(edit.validate, validate);

  const EFI_STRING_ID labels[] = {0x31, 0x32};
  const MessageBoxHotKey keys[] = {{SCAN_F1, 0, 0}};
  ASSERT_OK(post.DisplayPostMessageBoxWithButtons(title, text, legend, MessageBoxKind::kWarning,
                                                  MessageBoxButtons::kCustom, labels, 2, keys, 1,
                                                  &answer, &pressed));
  ASSERT_TRUE(popups->keyed_box.request.has_value());
  const KeyedMessageBox& keyed = *popups->keyed_box.request;
  EXPECT_EQ(keyed.title, title);
  EXPECT_EQ(keyed.text, text);
  EXPECT_EQ(keyed.legend, legend);
  EXPECT_EQ(keyed.kind, MessageBoxKind::kWarning);
  EXPECT_EQ(keyed.buttons, MessageBoxButtons::kCustom);
  EXPECT_EQ(keyed.label_ids, labels);
  EXPECT_EQ(keyed.label_count, 2);
  EXPECT_EQ(keyed.hot_keys, keys);
  EXPECT_EQ(keyed.hot_key_count, 1);
  EXPECT_EQ(keyed.answer, &answer);
  EXPECT_EQ(keyed.pressed, &pressed);
}

TEST_F(PostFlowRequests, TheLogoScreenGetsEachArgumentInItsOwnField) {
  constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kInk{1, 2, 3, 0};
  constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kPaper{4, 5, 6, 0};
  ASSERT_OK(post.DisplayQuietBootMessage(text, 11, 12, ImagePlacement::kCenterTop, kInk, kPaper));
  ASSERT_TRUE(screen->message.request.has_value());
  const QuietBootMessageRequest& message = *screen->message.request;
  EXPECT_EQ(message.text, text);
  EXPECT_EQ(message.x, 11);
  EXPECT_EQ(message.y, 12);
  EXPECT_EQ(message.placement, ImagePlacement::kCenterTop);
  EXPECT_EQ(message.foreground.Red, kInk.Red);
  EXPECT_EQ(message.background.Red, kPaper.Red);

  ASSERT_OK(post.InitPostProgressBar(13, 14, 15, 16, 17));
  ASSERT_TRUE(screen->bar.request.has_value());
  const ProgressBarRequest& bar = *screen->bar.request;
  EXPECT_EQ(bar.x, 13);
  EXPECT_EQ(bar.y, 14);
  EXPECT_EQ(bar.width, 15);
  EXPECT_EQ(bar.height, 16);
  EXPECT_EQ(bar.step_count, 17);
}

// A menu before the POST flow runs, or any pop-up without a console, is not ready, and the port is
// not called.
TEST_F(PostFlowRequests, ASlotThatCannotShowItsPopUpLeavesThePortAlone) {
  Flow().StartDriver();
  EXPECT_EQ(post.DisplayPostPopupMenu(nullptr, 0, 0, items, 3, &selected), EFI_NOT_READY);
  EXPECT_EQ(popups->menu.request, std::nullopt);

  Flow().StartPostFlow();
  const ScopedValue no_console(uefi::SystemTable().ConOut, nullptr);
  EXPECT_EQ(post.DisplayPostPopupMenu(nullptr, 0, 0, items, 3, &selected), EFI_NOT_READY);
  EXPECT_EQ(post.DisplayPostPopupEdit(nullptr, 0, fields, 2, nullptr), EFI_NOT_READY);
  EXPECT_EQ(post.DisplayQuietBootMessage(u"Hello", 0, 0, ImagePlacement::kCenter, {}, {}),
            EFI_NOT_READY);
  EXPECT_EQ(popups->menu.request, std::nullopt);
  EXPECT_EQ(popups->edit_popup.request, std::nullopt);
  EXPECT_EQ(screen->message.request, std::nullopt);
  // The progress bar is drawn without the console.
  EXPECT_OK(post.InitPostProgressBar(0, 0, 100, 10, 5));
}

}  // namespace
}  // namespace vorn::engine
