// The boxes that setup shows for itself and for other drivers, through PostFlowProtocol.
#include "frontend/screens/message_box.h"

#include <array>

#include <gmock/gmock.h>

#include "engine/flow/post_flow_protocol.h"
#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/front_page.h"
#include "platform/base/byte_writer.h"
#include "platform/base/text.h"
#include "platform/protocols/setup_services.h"
#include "platform/protocols/user_profile.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/protocol.h"
#include "post/boot/boot_entries.h"
#include "post/boot/load_option.h"
#include "post/boot/option_lists.h"
#include "post/text/added_strings.h"
#include "resources/strings/common.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/screenshot.h"
#include "tests/system/support/board_system.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/timer.h"
#include "toolkit/text/text_element.h"

namespace vorn::test {
namespace {

using frontend::AdvancedModeTree;
using frontend::BoxAnswer;
using frontend::ListEntry;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

TEST(ListBoxInfo, TheSelectableComeFirstAndEachKeepsItsPlaceInTheCallersArray) {
  using enum PopupMenuItemKind;
  PopupMenuItem items[] = {{.string_id = 10},
                           {.string_id = 11, .kind = kShortcutOnly},
                           {.string_id = 12, .kind = kGreyed},
                           {.string_id = PopupMenuItem::kInvisible},
                           {.string_id = 14, .kind = kClosingKey},
                           {.string_id = 15}};
  const frontend::ListBoxInfo entries = frontend::OrderSelectionEntries(items);
  EXPECT_THAT(entries.offered,
              ElementsAre(FieldsAre(10, 0), FieldsAre(12, 2), FieldsAre(15, 5), FieldsAre(11, 1),
                          FieldsAre(PopupMenuItem::kInvisible, 3), FieldsAre(14, 4)));
  EXPECT_EQ(entries.unselectable_count, 3);
  // An invisible entry is marked in the caller's array, as the text console's menu marks it.
  EXPECT_EQ(items[3].kind, kShortcutOnly);
}

TEST(ListBoxInfo, AListWithoutParametersIsRefusedBeforeAnythingIsShown) {
  PopupMenuItem item{.string_id = 10};
  uint16_t selected = 7;
  EXPECT_EQ(frontend::ShowGuiSelectionList(nullptr, 0, 0, nullptr, 1, &selected),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(frontend::ShowGuiSelectionList(nullptr, 0, 0, &item, 1, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(selected, 7);
}

class GuiBoxes : public FirmwareTest {
 protected:
  // Through SendForm, which comes back when setup is left; the boxes that were in place before
  // and after are kept.
  void EnterSetup() {
    StartBoard();
    const std::vector<EFI_HII_HANDLE> forms = uefi::ListPackageLists(EFI_HII_PACKAGE_FORMS);
    ASSERT_FALSE(forms.empty());
    firmware.processor().Start([this, forms] {
      before_ = engine::PostFlowInterface();
      auto* browser = uefi::Locate<EFI_FORM_BROWSER2_PROTOCOL>();
      IgnoreError(
          browser->SendForm(browser, forms.data(), forms.size(), nullptr, 0, nullptr, nullptr));
      after_ = engine::PostFlowInterface();
    });
    ASSERT_TRUE(
        firmware.processor().RunUntil([] { return frontend::IsShown(AdvancedModeTree()); }));
    Settle();
  }

  void Settle() { firmware.processor().RunFor(300ms); }

  void Press(const KeyRecord& key) {
    firmware.keyboard().Press(key);
    Settle();
  }

  // Runs `call` once from setup's own loop, as a driver that setup calls would run it.
  void CallFromSetup(std::function<void()> call) {
    pending_ = std::move(call);
    timer_ = toolkit::CTimerManager::GetInstance().AddCallbackTimer(
        *AdvancedModeTree()->view(), toolkit::TimerTicks(1), [this] {
          if (!pending_) return;
          const std::function<void()> call = std::exchange(pending_, nullptr);
          call();
          returned_ = true;
        });
    returned_ = false;
  }

  // Until a box is in front of the window.
  bool BoxIsShown() {
    return firmware.processor().RunUntil(
        [] { return !frontend::IsShown(AdvancedModeTree()) && frontend::IsModalRunning(); });
  }
  bool CallReturned() {
    return firmware.processor().RunUntil([this] { return returned_; });
  }

  PostFlowProtocol before_{};
  std::optional<PostFlowProtocol> after_;
  std::function<void()> pending_;
  toolkit::Timer timer_;
  bool returned_ = false;
};

TEST_F(GuiBoxes, ADriversMessageBoxIsDrawnInSetupAndTheTextOnesAreBackAfterwards) {
  EnterSetup();
  PostFlowProtocol& flow = engine::PostFlowInterface();
  EXPECT_EQ(flow.DisplayPostMessageBox, &frontend::ShowGuiMessageBoxWithStrings);
  EXPECT_EQ(flow.DisplayPostPopupMenu, &frontend::ShowGuiSelectionList);
  EXPECT_EQ(flow.DisplayPostTextBox, &frontend::ShowGuiProgressBox);
  EXPECT_NE(flow.InitPostProgressBar, before_.InitPostProgressBar);
  EXPECT_EQ(flow.InitPostProgressBar(0, 0, 100, 10, 5), EFI_SUCCESS);
  EXPECT_EQ(flow.UpdatePostProgressBar(), EFI_SUCCESS);

  struct Case {
    MessageBoxButtons buttons;
    std::vector<KeyRecord> keys;
    uint8_t answer;
  };
  const Case cases[] = {
      {MessageBoxButtons::kYesNo, {kEnterKey}, 0},
      {MessageBoxButtons::kYesNo, {ScanKey(SCAN_RIGHT), kEnterKey}, 1},
      {MessageBoxButtons::kOkCancel, {kEscapeKey}, 1},
      {MessageBoxButtons::kOk, {kEnterKey}, 0},
  };
  for (const Case& box : cases) {
    SCOPED_TRACE(static_cast<int>(box.buttons));
    uint8_t answer = 0xAA;
    EFI_STATUS status = EFI_NOT_STARTED;
    CallFromSetup([&] {
      status = engine::PostFlowInterface().DisplayPostMessageBox(
          u"Driver", u"Replace the controller's settings?", BoxType(box.buttons), &answer);
    });
    ASSERT_TRUE(BoxIsShown());
    Settle();
    SaveScreenshot(firmware.display(),
                   "gui_message_box_" + std::to_string(static_cast<int>(box.buttons)));
    // The hot keys wait while the box is up.
    const frontend::MenuNode* shown = frontend::Menus().shown_tree.get();
    Press(ScanKey(SCAN_F10));
    EXPECT_EQ(frontend::Menus().shown_tree.get(), shown);
    for (const KeyRecord& key : box.keys) Press(key);
    ASSERT_TRUE(CallReturned());
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(answer, box.answer);
    EXPECT_FALSE(frontend::IsModalRunning());
    Settle();
    EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));
  }

  // Out of setup without saving: Esc and Yes on the top page.
  Press(kEscapeKey);
  Press(ScanKey(SCAN_LEFT));  // From No to Yes.
  Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil([this] { return after_.has_value(); }));
  const PostFlowProtocol& flow_after = *after_;
  EXPECT_EQ(flow_after.DisplayPostMessageBox, before_.DisplayPostMessageBox);
  EXPECT_EQ(flow_after.InitPostProgressBar, before_.InitPostProgressBar);
  EXPECT_EQ(flow_after.UpdatePostProgressBar, before_.UpdatePostProgressBar);
  EXPECT_EQ(flow_after.DisplayPostPopupMenu, before_.DisplayPostPopupMenu);
  EXPECT_EQ(flow_after.DisplayPostTextBox, before_.DisplayPostTextBox);
}

TEST_F(GuiBoxes, TheProgressFigureStopsAt99AndDotsGrowOnceItIsComplete) {
  StartBoard();
  struct Case {
    uint64_t percent;
    unsigned dots;
    std::u16string_view text;
  };
  const Case cases[] = {
      {0, 0, u"Progress: 0%"},       {42, 2, u"Progress: 42%"},   {99, 3, u"Progress: 99%"},
      {100, 0, u"Progress: 99%"},    {150, 1, u"Progress: 99%."}, {150, 3, u"Progress: 99%..."},
      {150, 7, u"Progress: 99%..."},
  };
  for (const Case& c : cases) EXPECT_EQ(frontend::ProgressText(c.percent, c.dots), c.text);
}

// Each update gives the screen one pass and returns; an update the box refuses leaves no loop
// behind that would keep the hot keys away.
TEST_F(GuiBoxes, AProgressBoxStaysUpBetweenUpdatesAndItsDotsGoRound) {
  EnterSetup();
  EFI_STATUS refused = EFI_SUCCESS;
  CallFromSetup([&] {
    PostFlowProtocol& flow = engine::PostFlowInterface();
    void* box = nullptr;
    EXPECT_EQ(flow.DisplayPostTextBox(TextBoxOperation::kCreate, u"Flash", u"Writing the image",
                                      nullptr, 0, &box, nullptr),
              EFI_SUCCESS);
    refused = flow.DisplayPostTextBox(TextBoxOperation::kUpdate, u"Flash", u"Writing the image",
                                      nullptr, 10, nullptr, nullptr);
    EXPECT_FALSE(frontend::IsModalRunning());
    for (const uint64_t percent : {42, 150, 150, 150, 150, 150}) {
      EXPECT_EQ(flow.DisplayPostTextBox(TextBoxOperation::kUpdate, u"Flash", u"Writing the image",
                                        nullptr, percent, &box, nullptr),
                EFI_SUCCESS);
      EXPECT_FALSE(frontend::IsModalRunning());
      EXPECT_FALSE(frontend::IsShown(AdvancedModeTree()));
    }
    SaveScreenshot(firmware.display(), "gui_progress_box");
    EXPECT_FALSE(toolkit::CRenderManager::GetInstance().GetCursorView()->IsVisible());
    EXPECT_EQ(flow.DisplayPostTextBox(TextBoxOperation::kClose, nullptr, nullptr, nullptr, 0, &box,
                                      nullptr),
              EFI_SUCCESS);
  });
  ASSERT_TRUE(CallReturned());
  EXPECT_EQ(refused, EFI_UNSUPPORTED);
  EXPECT_TRUE(toolkit::CRenderManager::GetInstance().GetCursorView()->IsVisible());
  Settle();
  EXPECT_TRUE(frontend::IsShown(AdvancedModeTree()));
}

TEST_F(GuiBoxes, APickFromTheListIsTheCallersIndexAndNoPickIsUnsupported) {
  EnterSetup();
  using enum PopupMenuItemKind;
  // The second cannot be picked, so the third is shown second.
  PopupMenuItem items[] = {{.string_id = strings::kYes},
                           {.string_id = strings::kNo, .kind = kShortcutOnly},
                           {.string_id = strings::kCancel}};
  struct Case {
    std::vector<KeyRecord> keys;
    EFI_STATUS status;
    uint16_t selected;
  };
  constexpr uint16_t kUntouched = 0xBEEF;
  const Case cases[] = {
      {{ScanKey(SCAN_DOWN), kEnterKey}, EFI_SUCCESS, 2},
      {{kEnterKey}, EFI_SUCCESS, 0},
      {{kEscapeKey}, EFI_UNSUPPORTED, kUntouched},
  };
  for (const Case& pick : cases) {
    uint16_t selected = kUntouched;
    EFI_STATUS status = EFI_NOT_STARTED;
    CallFromSetup([&] {
      status = engine::PostFlowInterface().DisplayPostPopupMenu(nullptr, strings::kOk, 0xFFFF,
                                                                items, 3, &selected);
    });
    ASSERT_TRUE(BoxIsShown());
    Settle();
    SaveScreenshot(firmware.display(), "gui_selection_list");
    for (const KeyRecord& key : pick.keys) Press(key);
    ASSERT_TRUE(CallReturned());
    EXPECT_EQ(status, pick.status);
    EXPECT_EQ(selected, pick.selected);
  }

  // Nothing to pick: an error box, and no pick.
  PopupMenuItem none[] = {{.string_id = PopupMenuItem::kInvisible},
                          {.string_id = 5, .kind = kClosingKey}};
  uint16_t selected = kUntouched;
  EFI_STATUS status = EFI_NOT_STARTED;
  CallFromSetup([&] {
    status = engine::PostFlowInterface().DisplayPostPopupMenu(nullptr, 0, 0, none, 2, &selected);
  });
  ASSERT_TRUE(BoxIsShown());
  Settle();
  SaveScreenshot(firmware.display(), "gui_selection_list_empty");
  Press(kEnterKey);
  ASSERT_TRUE(CallReturned());
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_EQ(selected, kUntouched);
}

// The boot menu's names: one longer than its row is cut to it with an ellipsis, and one with
// control characters shows them as nothing.
TEST_F(GuiBoxes, ABootNameIsCutToItsRowAndShowsNoControlCharacters) {
  std::u16string long_name(2000, u'x');
  long_name.replace(0, 12, u"Long option ");
  const std::u16string descriptions[] = {long_name, u"\u202E\u0001RTL\x1b[1;31m\r\n disk\u0007"};
  for (uint16_t number = 0; number < std::size(descriptions); ++number) {
    const uefi::DevicePath path = SataDevicePath(0).WithFile(u"\\loader.efi");
    ByteWriter value;
    value.Write(uint32_t{1}).Write(static_cast<uint16_t>(path.bytes().size()));
    value.WriteUcs2String(descriptions[number]).Write(path.bytes());
    firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
  }
  EnterSetup();
  ASSERT_OK(post::EnumerateLoadOptions());
  EXPECT_EQ(post::GetBootEntryName(1), u"RTL disk");

  PopupMenuItem items[std::size(descriptions)];
  CallFromSetup([&] {
    for (size_t index = 0; index < std::size(items); ++index) {
      items[index].string_id =
          post::AddStringToAllLanguages(engine::EngineHiiHandle(), *post::GetBootEntryName(index));
    }
    uint16_t selected = 0;
    IgnoreError(engine::PostFlowInterface().DisplayPostPopupMenu(nullptr, strings::kOk, 0xFFFF,
                                                                 items, 2, &selected));
  });
  ASSERT_TRUE(BoxIsShown());
  Settle();
  SaveScreenshot(firmware.display(), "gui_boot_menu_long_names");
  const auto title_of = [](toolkit::CView& row) {
    toolkit::CTextElement* title = nullptr;
    const auto find = [&](toolkit::CView& view, auto& self) -> void {
      // The title's text stays inside the row, on one line.
      EXPECT_LE(view.GetWidth(), row.GetWidth());
      EXPECT_LE(view.GetHeight(), row.GetHeight());
      auto* text =
          view.GetController() ? view.GetController()->As<toolkit::CTextElement>() : nullptr;
      if (text && !text->GetText().empty()) title = text;
      for (toolkit::CView& child : view.Children()) self(child, self);
    };
    find(row, find);
    return title ? title->ShownText() : std::u16string();
  };
  toolkit::CView* row = toolkit::CApplication::GetInstance().GetFocusedView();
  ASSERT_NE(row, nullptr);
  const std::u16string long_row = title_of(*row);
  EXPECT_TRUE(long_row.starts_with(u"Long option xx")) << Narrow(long_row);
  EXPECT_TRUE(long_row.ends_with(u"...")) << Narrow(long_row);
  EXPECT_LT(long_row.size(), long_name.size());
  Press(ScanKey(SCAN_DOWN));
  row = toolkit::CApplication::GetInstance().GetFocusedView();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(title_of(*row), u"RTL disk");
  Press(kEscapeKey);
  ASSERT_TRUE(CallReturned());
}

// The field holds three characters at most; Enter and Ok store the text, Esc and Cancel leave the
// caller's buffer as it was.
TEST_F(GuiBoxes, AnEditBoxStoresItsTextOnlyWhenCommittedAndKeepsToTheLimit) {
  EnterSetup();
  struct Case {
    std::vector<KeyRecord> keys;
    std::u16string_view stored;
  };
  const Case cases[] = {
      {{CharacterKey(u'b'), CharacterKey(u'c'), CharacterKey(u'd'), CharacterKey(u'e'), kEnterKey},
       u"bcd"},
      {{CharacterKey(u'b'), kEscapeKey}, u"a"},
      {{CharacterKey(u'b'), ScanKey(SCAN_DOWN), kEnterKey}, u"b"},
      {{CharacterKey(u'b'), ScanKey(SCAN_DOWN), ScanKey(SCAN_DOWN), kEnterKey}, u"a"},
  };
  for (const Case& edit : cases) {
    std::array<char16_t, 4> buffer{u'a', 0, u'x', u'y'};
    CallFromSetup(
        [&] { frontend::ShowGuiEditBox(nullptr, 0, 0, buffer.data(), buffer.size() - 1); });
    ASSERT_TRUE(BoxIsShown());
    Settle();
    SaveScreenshot(firmware.display(), "gui_edit_box");
    for (const KeyRecord& key : edit.keys) Press(key);
    ASSERT_TRUE(CallReturned());
    EXPECT_EQ(std::u16string_view(buffer.data()), edit.stored);
  }
}

// A board module that asks through the setup services gets the same box and its typed text; the
// profile page, asked for with no stick, says so and fails as a load does.
TEST_F(GuiBoxes, TheSetupServicesEditBoxIsSetupsOwnAndTheProfilePageNeedsAStick) {
  EnterSetup();
  auto* services = uefi::Locate<SetupServicesProtocol>();
  ASSERT_NE(services, nullptr);
  std::array<char16_t, 4> buffer{};
  EFI_STATUS status = EFI_NOT_STARTED;
  CallFromSetup([&] { status = services->ShowEditBox(nullptr, 0, 0, buffer.data(), 3); });
  ASSERT_TRUE(BoxIsShown());
  firmware.keyboard().Type(u"abcd");
  Press(kEnterKey);
  ASSERT_TRUE(CallReturned());
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(std::u16string_view(buffer.data()), u"abc");

  const ProfileCallback never = [](ProfileOperation, size_t*, void**) {
    ADD_FAILURE() << "no profile is made or read without a stick";
    return ProfileResult::kUnknownError;
  };
  CallFromSetup([&] { status = services->ShowUsbProfilePage(never); });
  ASSERT_TRUE(BoxIsShown());
  Press(kEnterKey);
  ASSERT_TRUE(CallReturned());
  EXPECT_EQ(status, EFI_LOAD_ERROR);
}

}  // namespace
}  // namespace vorn::test
