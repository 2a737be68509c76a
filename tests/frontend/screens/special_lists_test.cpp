// The rows that the machine's lists give the setup pages: one for each entry there is now.
#include <map>

#include <gmock/gmock.h>

#include "board/forms/question_callbacks.h"
#include "engine/forms/questions.h"
#include "engine/variables/condition_question.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/control_rows.h"
#include "frontend/menu/engine_item.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/window_state.h"
#include "platform/base/byte_writer.h"
#include "platform/base/format.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/load_options.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/protocol.h"
#include "post/boot/load_option.h"
#include "post/boot/option_lists.h"
#include "post/core/languages.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/containers/page_containers.h"
#include "toolkit/core/application.h"

namespace vorn::test {
namespace {

using frontend::ControlPtr;
using frontend::MenuNode;

constexpr uint32_t kActive = ToUnderlying(LoadOptionFlag::kActive);
constexpr uint32_t kHidden = ToUnderlying(LoadOptionFlag::kHidden);

struct Row {
  ControlPtr control;
  std::u16string prompt;
};

class SpecialLists : public SetupOnBoard {
 protected:
  void PutOption(uint16_t number, uint32_t attributes, std::u16string_view description,
                 const uefi::DevicePath& drive = SataDevicePath(0)) {
    const uefi::DevicePath path = drive.WithFile(WideSPrint(u"\\os%d.efi", number));
    ByteWriter value;
    value.Write(attributes).Write(static_cast<uint16_t>(path.bytes().size()));
    value.WriteUcs2String(description).Write(path.bytes());
    firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
  }

  void PutOrder(std::vector<uint16_t> order) {
    firmware.variables().Put(kBootOrderVariable, AsBytes(std::span(order)));
  }

  // The rows of a board page as it is shown, in order.
  std::vector<Row> RowsOf(EFI_FORM_ID form) {
    const frontend::PagePtr page = frontend::FindBoardPage(form);
    EXPECT_TRUE(page);
    if (!page) return {};
    frontend::ShowSetupPage(page->page_id);
    Settle();
    std::vector<Row> rows;
    (*frontend::CurrentPageNode())[frontend::advanced::kPageBody].ForEachChild([&](MenuNode& row) {
      frontend::EngineItem* item = row.descriptor().AsEngineItem();
      if (!item) return;
      rows.push_back({item->control(), frontend::GetControlPrompt(*item->control())});
    });
    return rows;
  }

  // A program on the disk at that port that counts how often it starts, notes what the pointer
  // driver had been told by then, and returns.
  void PutCountingProgram(uint16_t port, std::u16string_view file) {
    firmware.AttachVolume(SataDevicePath(port))
        .Put(file, firmware.programs().Define([this](EFI_HANDLE) {
          ++launches;
          pointer_calls_at_launch = PointerCalls();
          return EFI_SUCCESS;
        }));
  }

  // Records the calls that hand the pointer over, from here on.
  static std::vector<std::string>& PointerCalls() {
    static std::vector<std::string> calls;
    return calls;
  }
  void WatchPointerHandOver() {
    auto* pointer = uefi::Locate<VendorPointerProtocol>();
    ASSERT_TRUE(pointer);
    static VendorPointerProtocol original;
    original = *pointer;
    PointerCalls().clear();
    pointer->Stop = [](VendorPointerProtocol* self) {
      PointerCalls().push_back("stop");
      return original.Stop(self);
    };
    pointer->Release = [](VendorPointerProtocol* self) {
      PointerCalls().push_back("release");
      return original.Release(self);
    };
    pointer->Initialize = [](VendorPointerProtocol* self, PointerScreenMode mode) {
      PointerCalls().push_back("initialize");
      return original.Initialize(self, mode);
    };
    pointer->Start = [](VendorPointerProtocol* self) {
      PointerCalls().push_back("start");
      return original.Start(self);
    };
  }

  std::vector<std::string> pointer_calls_at_launch;

  void PressEnterOn(const ControlPtr& control) {
    MenuNode* row = RowOf(control);
    ASSERT_TRUE(row && frontend::FocusControlRow(*row));
    Press(kEnterKey);
  }

  int launches = 0;

  // The entries of a list share their keys, so the row is found by the copy that it shows.
  static MenuNode* RowOf(const ControlPtr& control) {
    MenuNode* found = nullptr;
    (*frontend::CurrentPageNode())[frontend::advanced::kPageBody].ForEachChild([&](MenuNode& row) {
      frontend::EngineItem* item = row.descriptor().AsEngineItem();
      if (item && item->control() == control) found = &row;
    });
    return found;
  }

  static std::vector<std::u16string> PromptsOf(const std::vector<Row>& rows, VariableIndex variable,
                                               ControlType type) {
    std::vector<std::u16string> prompts;
    for (const Row& row : rows) {
      if (row.control->variable_index == variable && row.control->type == type)
        prompts.push_back(row.prompt);
    }
    return prompts;
  }
};

// Each row and choice that names an option also names its device's kind, as the other boot pages
// do; "Disabled" names none.
TEST_F(SpecialLists, TheBootListsLeaveOutHiddenOptionsAndTheBootNowListAlsoDisabledOnes) {
  PutOption(1, kActive, u"Windows Boot Manager");
  PutOption(2, kActive | kHidden, u"Recovery");
  PutOption(3, kActive, u"ubuntu", UsbDevicePath(1));
  PutOption(4, 0, u"Old Disk");
  PutOrder({2, 1, 3, 4});
  EnterSetup();
  const std::vector<Row> rows = RowsOf(board_form::kBoot);
  // A hidden option takes no number.
  EXPECT_THAT(PromptsOf(rows, VariableIndex::kBootOrder, ControlType::kOneOf),
              testing::ElementsAre(u"Boot Option #1", u"Boot Option #2", u"Boot Option #3"));
  std::vector<std::u16string> boot_now;
  for (const Row& row : rows) {
    if (row.control->type == ControlType::kRef &&
        engine::GetConditionVariableIndex(*row.control) == VariableIndex::kBootNowCount)
      boot_now.push_back(row.prompt);
  }
  EXPECT_THAT(boot_now, testing::ElementsAre(u"Windows Boot Manager  \u00B7  Hard disk",
                                             u"ubuntu  \u00B7  USB"));
  const auto first = std::ranges::find_if(rows, [](const Row& row) {
    return row.control->variable_index == VariableIndex::kBootOrder;
  });
  ASSERT_NE(first, rows.end());
  std::vector<std::u16string> choices;
  RowOf(first->control)->ForEachNode([&](MenuNode& node) {
    const toolkit::BoundData data = node.descriptor().BuildBoundData();
    if (const auto* list = std::get_if<toolkit::OneOfList>(&data)) choices = list->options;
  });
  EXPECT_THAT(choices, testing::ElementsAre(u"Windows Boot Manager  \u00B7  Hard disk",
                                            u"ubuntu  \u00B7  USB", u"Old Disk  \u00B7  Hard disk",
                                            u"Disabled"));
  // Each order row edits its own element of BootOrder.
  std::vector<size_t> offsets;
  for (const Row& row : rows) {
    if (row.control->variable_index == VariableIndex::kBootOrder)
      offsets.push_back(engine::GetQuestionOffset(*row.control));
  }
  EXPECT_THAT(offsets, testing::ElementsAre(0, 2, 4));
  SaveScreenshot(firmware.display(), "setup_boot_lists");
}

// A boot-now row boots its option at once; when the loader returns, the page is there again.
TEST_F(SpecialLists, ABootNowRowBootsItsOptionAndSetupComesBack) {
  PutOption(1, kActive, u"Windows Boot Manager");
  PutOption(3, kActive, u"ubuntu");
  PutOrder({1, 3});
  PutCountingProgram(0, u"os3.efi");
  EnterSetup();
  const std::vector<Row> rows = RowsOf(board_form::kBoot);
  // The name tells the disk's size too.
  const auto ubuntu = std::ranges::find_if(rows, [](const Row& row) {
    return row.control->type == ControlType::kRef && row.prompt.starts_with(u"ubuntu");
  });
  ASSERT_NE(ubuntu, rows.end());
  WatchPointerHandOver();
  PressEnterOn(ubuntu->control);
  EXPECT_TRUE(firmware.processor().RunUntil([&] { return launches == 1; }));
  EXPECT_TRUE(firmware.processor().RunUntil([] {
    return frontend::IsShown(frontend::AdvancedModeTree()) && toolkit::App().GetFocusedView();
  }));
  // The loader had the pointer's devices to itself, and setup took them back.
  EXPECT_THAT(pointer_calls_at_launch, testing::ElementsAre("stop", "release"));
  EXPECT_THAT(PointerCalls(), testing::ElementsAre("stop", "release", "initialize", "start"));
  EXPECT_EQ(frontend::CurrentPageNode(), frontend::Window().pages[ubuntu->control->page_id].get());
}

// The shell link tries its paths one after the other; when none starts, it says why.
class ShellLink : public SpecialLists, public testing::WithParamInterface<bool> {};

TEST_P(ShellLink, StartsTheShellFromTheFirstPathThatHasItOrWarns) {
  const bool on_stick = GetParam();
  // Only the second path has it.
  if (on_stick) PutCountingProgram(1, u"SHELLX64.EFI");
  EnterSetup();
  const std::vector<Row> rows = RowsOf(board_form::kExit);
  const auto shell =
      std::ranges::find(rows, std::u16string(u"Launch EFI Shell from USB drives"), &Row::prompt);
  ASSERT_NE(shell, rows.end());
  PressEnterOn(shell->control);
  SaveScreenshot(firmware.display(), on_stick ? "setup_shell_started" : "setup_shell_warning");
  EXPECT_EQ(launches, on_stick ? 1 : 0);
  // The warning is a box of its own, in front of the window.
  EXPECT_EQ(frontend::IsShown(frontend::AdvancedModeTree()), on_stick);
  if (!on_stick) Press(kEnterKey);
  EXPECT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
  EXPECT_EQ(frontend::CurrentPageNode(), frontend::Window().pages[shell->control->page_id].get());
}

INSTANTIATE_TEST_SUITE_P(Volumes, ShellLink, testing::Bool());

// The entries of a list share their question's keys; the page still goes back to the one that
// had the focus.
TEST_F(SpecialLists, APageFocusesTheListEntryThatHadTheFocusAgain) {
  PutOption(1, kActive, u"Windows Boot Manager");
  PutOption(3, kActive, u"ubuntu");
  PutOption(5, kActive, u"Fedora");
  PutOrder({1, 3, 5});
  EnterSetup();
  const std::vector<Row> rows = RowsOf(board_form::kBoot);
  const auto second = std::ranges::find(rows, std::u16string(u"Boot Option #2"), &Row::prompt);
  ASSERT_NE(second, rows.end());
  ASSERT_TRUE(frontend::FocusControlRow(*RowOf(second->control)));
  Settle();
  frontend::SelectMenuTab(board_form::kMain);
  Settle();
  frontend::SelectMenuTab(board_form::kBoot);
  Settle();
  // The rows are made anew, so the entry is found by its prompt.
  const toolkit::CView* focused = toolkit::App().GetFocusedView();
  ASSERT_TRUE(focused);
  std::u16string focused_prompt;
  (*frontend::CurrentPageNode())[frontend::advanced::kPageBody].ForEachChild([&](MenuNode& row) {
    frontend::EngineItem* item = row.descriptor().AsEngineItem();
    row.ForEachNode([&](MenuNode& part) {
      if (item && part.view() == focused)
        focused_prompt = frontend::GetControlPrompt(*item->control());
    });
  });
  EXPECT_EQ(focused_prompt, u"Boot Option #2");
}

// Each build of the page names the entries with the strings that it gave them before.
TEST_F(SpecialLists, AnEntryKeepsItsStringFromOneVisitToTheNext) {
  PutOption(1, kActive, u"Windows Boot Manager");
  PutOption(3, kActive, u"ubuntu");
  PutOrder({1, 3});
  EnterSetup();
  const auto prompt_ids = [this] {
    std::vector<EFI_STRING_ID> ids;
    for (const Row& row : RowsOf(board_form::kBoot)) ids.push_back(row.control->prompt_id);
    return ids;
  };
  const std::vector<EFI_STRING_ID> first = prompt_ids();
  for (int visit = 0; visit < 3; ++visit) {
    frontend::SelectMenuTab(board_form::kMain);
    Settle();
    EXPECT_EQ(prompt_ids(), first) << visit;
  }
  EXPECT_THAT(PromptsOf(RowsOf(board_form::kBoot), VariableIndex::kBootOrder, ControlType::kOneOf),
              testing::Contains(u"Boot Option #2"));
}

// Lists made again as they were keep their rows, with their widgets, and add no strings. After
// values have changed, the boot lists' options get new strings once, and so new rows.
TEST_F(SpecialLists, ListsThatAreAsTheyWereKeepTheirRowsFromOneVisitToTheNext) {
  PutOption(1, kActive, u"Windows Boot Manager");
  PutOption(3, kActive, u"ubuntu");
  PutOrder({1, 3});
  EnterSetup();
  engine::Variables().values_changed_flag = false;
  constexpr EFI_FORM_ID kForms[] = {board_form::kBoot, board_form::kMain};
  std::map<EFI_FORM_ID, std::vector<Row>> first;
  std::map<EFI_FORM_ID, std::vector<const toolkit::CView*>> views;
  for (const EFI_FORM_ID form : kForms) {
    first[form] = RowsOf(form);
    for (const Row& row : first[form]) views[form].push_back(RowOf(row.control)->view());
  }
  const size_t strings = firmware.hii().string_count();
  for (const EFI_FORM_ID form : kForms) {
    const std::vector<Row> again = RowsOf(form);
    ASSERT_EQ(again.size(), first[form].size()) << form;
    for (size_t i = 0; i < again.size(); ++i) {
      EXPECT_EQ(again[i].control, first[form][i].control) << form << " " << Narrow(again[i].prompt);
      EXPECT_EQ(RowOf(again[i].control)->view(), views[form][i]) << form;
    }
  }
  EXPECT_EQ(firmware.hii().string_count(), strings);

  engine::Variables().values_changed_flag = true;
  const auto entry = [](const std::vector<Row>& rows) {
    const auto found = std::ranges::find_if(rows, [](const Row& row) {
      return row.control->variable_index == VariableIndex::kBootOrder;
    });
    return found == rows.end() ? nullptr : found->control;
  };
  const ControlPtr before = entry(first[board_form::kBoot]);
  ASSERT_TRUE(before);
  EXPECT_NE(entry(RowsOf(board_form::kBoot)), before);
  // Made anew, the boot page clears the flag: later visits name the entries with the strings of
  // that visit, add none, and soon keep their rows again.
  EXPECT_FALSE(engine::Variables().values_changed_flag);
  const size_t renamed = firmware.hii().string_count();
  const ControlPtr settled = entry(RowsOf(board_form::kBoot));
  EXPECT_EQ(entry(RowsOf(board_form::kBoot)), settled);
  EXPECT_EQ(firmware.hii().string_count(), renamed);
}

// Kept rows show the page as the rows made for its first showing did.
TEST_F(SpecialLists, APageWithKeptRowsLooksAsItDidWithNewOnes) {
  PutOption(1, kActive, u"Windows Boot Manager");
  PutOption(3, kActive, u"ubuntu");
  PutOrder({1, 3});
  EnterSetup();
  engine::Variables().values_changed_flag = false;
  ASSERT_OK(engine::SetVariableValueQuiet(VariableIndex::kSetup, setup_offset::kNoPageSlides,
                                          AsBytes(uint8_t{1})));
  const auto page_pixels = [this] {
    const graphics::IntRect area = frontend::CurrentPageNode()->view()->GetBounds();
    std::vector<uint32_t> pixels;
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x)
        pixels.push_back(firmware.display().Pixel(x, y));
    }
    return pixels;
  };
  const ControlPtr first = RowsOf(board_form::kBoot).front().control;
  const std::vector<uint32_t> fresh = page_pixels();
  ASSERT_LT(static_cast<size_t>(std::ranges::count(fresh, fresh.at(0))), fresh.size());
  frontend::SelectMenuTab(board_form::kMain);
  Settle();
  ASSERT_EQ(RowsOf(board_form::kBoot).front().control, first);
  EXPECT_TRUE(page_pixels() == fresh);
}

TEST_F(SpecialLists, TheMainPageHasOneLanguageRowWithEveryLanguage) {
  EnterSetup();
  const std::vector<Row> rows = RowsOf(board_form::kMain);
  const auto language = std::ranges::find_if(
      rows, [](const Row& row) { return row.control->variable_index == VariableIndex::kLanguage; });
  ASSERT_NE(language, rows.end());
  EXPECT_EQ(language->prompt, u"System Language");
  EXPECT_EQ(std::ranges::count_if(rows,
                                  [](const Row& row) {
                                    return row.control->variable_index == VariableIndex::kLanguage;
                                  }),
            1);
  EXPECT_EQ(engine::GetOptionList(*language->control).options.size(), post::Languages().size());
}

TEST_F(SpecialLists, DeletingAnOptionTakesItOutOfTheShownListsAtOnce) {
  PutOption(1, kActive, u"Windows Boot Manager");
  PutOption(3, kActive, u"ubuntu");
  PutOrder({1, 3});
  EnterSetup();
  const std::vector<Row> before = RowsOf(board_form::kBoot);
  const auto remove = std::ranges::find_if(before, [](const Row& row) {
    return row.control->variable_index == VariableIndex::kDeleteBootOption;
  });
  ASSERT_NE(remove, before.end());
  const std::vector<engine::Option> options = engine::GetOptionList(*remove->control).options;
  ASSERT_EQ(options.size(), 3u);  // The placeholder, and the two options.
  EXPECT_EQ(options[2].value, 3u);

  PressEnterOn(remove->control);  // Opens the drop-down on the placeholder.
  Press(ScanKey(SCAN_DOWN), 2);
  Press(kEnterKey);
  SaveScreenshot(firmware.display(), "setup_option_deleted");
  Press(kEnterKey);  // The box that says it is done.
  firmware.processor().RunFor(std::chrono::seconds(2));

  // The page that is still shown has lost the option's rows.
  std::vector<std::u16string> shown;
  (*frontend::CurrentPageNode())[frontend::advanced::kPageBody].ForEachChild([&](MenuNode& each) {
    frontend::EngineItem* item = each.descriptor().AsEngineItem();
    if (item && item->control()->variable_index == VariableIndex::kBootOrder)
      shown.push_back(frontend::GetControlPrompt(*item->control()));
  });
  EXPECT_THAT(shown, testing::ElementsAre(u"Boot Option #1"));
  const std::vector<Row> after = RowsOf(board_form::kBoot);
  EXPECT_THAT(PromptsOf(after, VariableIndex::kBootOrder, ControlType::kOneOf), testing::SizeIs(1));
  // Nothing is erased before the changes are saved.
  EXPECT_FALSE(firmware.variables().Get({post::BootVariableName(3)}).empty());
}

TEST_F(SpecialLists, TheBoardsHiddenFormGetsNeitherATabNorAPage) {
  EnterSetup();
  const frontend::PagePtr hidden = frontend::FindBoardPage(board_form::kNeverShown);
  ASSERT_TRUE(hidden);
  for (const frontend::MenuTab& tab : frontend::Window().tabs) EXPECT_NE(tab.page, hidden->page_id);
  const PageId shown = frontend::Window().current_page;
  frontend::ShowSetupPage(hidden->page_id);
  EXPECT_EQ(frontend::Window().current_page, shown);
  EXPECT_FALSE(frontend::Window().pages.contains(hidden->page_id));
}

// The texts beside each row whose prompt is one of those.
std::map<uint16_t, std::vector<std::u16string>> ReadoutsOnPage(std::span<const uint16_t> prompts) {
  std::map<uint16_t, std::vector<std::u16string>> found;
  (*frontend::CurrentPageNode())[frontend::advanced::kPageBody].ForEachChild([&](MenuNode& row) {
    frontend::EngineItem* item = row.descriptor().AsEngineItem();
    if (!item || std::ranges::find(prompts, item->control()->prompt_id) == prompts.end()) return;
    std::vector<std::u16string>& texts = found[item->control()->prompt_id];
    row.ForEachChild([&](MenuNode& part) {
      if (part.id() != frontend::kReadout) return;
      texts.push_back(std::get<std::u16string>(part.descriptor().GetDescriptorValue()));
    });
  });
  return found;
}

TEST_F(SpecialLists, TuningQuestionsShowWhatTheMachineRunsWithBesideThem) {
  constexpr uint16_t kCoreVoltage = 1880;
  constexpr uint16_t kCasLatency = 0x800;
  constexpr uint16_t kPrompts[] = {kCoreVoltage, kCasLatency};
  EnterSetup();
  RowsOf(board_form::kTuning);
  auto readouts = ReadoutsOnPage(kPrompts);
  ASSERT_THAT(readouts[kCoreVoltage], testing::SizeIs(1));
  EXPECT_TRUE(readouts[kCoreVoltage][0].ends_with(u"V"));

  RowsOf(board_form::kDramTiming);
  readouts = ReadoutsOnPage(kPrompts);
  // One for each memory channel.
  ASSERT_THAT(readouts[kCasLatency], testing::SizeIs(2));
  EXPECT_THAT(readouts[kCasLatency][0], testing::Not(testing::IsEmpty()));
  SaveScreenshot(firmware.display(), "setup_dram_readouts");
}

// The board answers for its fan headers when it is asked, which the monitor page does every few
// seconds; the answer is stored too, so that it is no change of the user's.
TEST_F(SpecialLists, TheMonitorPageAsksTheBoardWhetherItsFansTurn) {
  EnterSetup();
  const std::vector<Row> rows = RowsOf(board_form::kMonitor);
  std::vector<ControlPtr> fans;
  for (const Row& row : rows) {
    if (row.control->question_id >= board::kFanHeaders[0].question &&
        row.control->question_id <= std::end(board::kFanHeaders)[-1].question)
      fans.push_back(row.control);
  }
  ASSERT_EQ(fans.size(), std::size(board::kFanHeaders));
  firmware.processor().RunFor(std::chrono::seconds(4));

  const auto shown = [](const ControlPtr& control) {
    MenuNode* row = frontend::FindControlRow(*frontend::CurrentPageNode(), *control);
    MenuNode* value = row ? row->FindNodeById(frontend::kControlValue) : nullptr;
    return value ? std::get<uint64_t>(value->descriptor().GetDescriptorValue()) : ~uint64_t{0};
  };
  constexpr uint64_t kNotDetected = 0;
  constexpr uint64_t kRunning = 1;
  // The water pump's header has nothing on it.
  std::vector<uint64_t> states;
  for (const ControlPtr& fan : fans) states.push_back(shown(fan));
  EXPECT_THAT(states, testing::ElementsAre(kRunning, kRunning, kRunning, kNotDetected, kRunning));
  EXPECT_EQ(firmware.variables().Get(board::kFanStatusVariable), (Bytes{1, 1, 1, 0, 1}));
  SaveScreenshot(firmware.display(), "setup_monitor_fans");
}

// A tab that the user picks slides its page in, unless the setting says no; a page picked by the
// program never slides.
class PageSlides : public SpecialLists, public testing::WithParamInterface<uint8_t> {};

TEST_P(PageSlides, APickedTabSlidesItsPageInUnlessTheSettingSaysNo) {
  const bool slides = GetParam() == 0;
  EnterSetup();
  ASSERT_OK(engine::SetVariableValueQuiet(VariableIndex::kSetup, setup_offset::kNoPageSlides,
                                          AsBytes(GetParam())));
  frontend::SelectMenuTab(board_form::kAdvanced);
  Settle();
  auto* advanced = frontend::CurrentPageNode()->WidgetAs<toolkit::CPageContainer>();
  EXPECT_FALSE(advanced->IsSliding());
  frontend::MenuTabSelected(frontend::FindBoardPage(board_form::kBoot)->page_id);
  auto* boot = frontend::CurrentPageNode()->WidgetAs<toolkit::CPageContainer>();
  EXPECT_EQ(boot->IsSliding(), slides);
  EXPECT_TRUE(firmware.processor().RunUntil([&] { return !boot->IsSliding(); }));
  EXPECT_FALSE(advanced->view().IsVisible());
  EXPECT_TRUE(boot->view().IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Setting, PageSlides, testing::Values(uint8_t{0}, uint8_t{1}));

}  // namespace
}  // namespace vorn::test
