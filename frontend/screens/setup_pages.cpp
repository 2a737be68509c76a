#include "frontend/screens/setup_pages.h"

#include <algorithm>

#include "engine/core/flow_state.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/condition_question.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/control_rows.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/refresh.h"
#include "frontend/menu/special_controls.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/gpu_census.h"
#include "frontend/screens/page_title.h"
#include "frontend/screens/pointer_pause.h"
#include "frontend/screens/setup_exit.h"
#include "frontend/screens/window_state.h"
#include "platform/hardware/profile.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "platform/uefi/graphics_output.h"
#include "post/boot/launch.h"
#include "post/core/graphics_screen.h"
#include "resources/strings/prompts.h"
#include "toolkit/containers/page_containers.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "utilities/memory_readouts.h"
#include "utilities/providers.h"

namespace vorn::frontend {
namespace {

using namespace advanced;

void LeavePageArea();
bool GoToParentPage();

// The shown page's way is the one that the user took; any other page's is that of its parents.
std::vector<PagePtr> WayTo(PageId id) {
  const AdvancedWindow& window = Window();
  if (id != window.current_page || window.way_in.empty()) return GetPagePath(id);
  std::vector<PagePtr> way = GetPagePath(window.way_in.front());
  for (auto step = window.way_in.begin() + 1; step != window.way_in.end(); ++step) {
    if (PagePtr page = FindPageByPageId(*step)) way.push_back(std::move(page));
  }
  if (PagePtr page = FindPageByPageId(id)) way.push_back(std::move(page));
  return way;
}

std::u16string GetPageTitlePath(PageId id) {
  std::u16string path;
  for (const PagePtr& page : WayTo(id)) {
    if (!path.empty()) path += kPageTitleSeparator;
    path += GetPageTitle(*page);
  }
  return path;
}

// Another driver's first form hangs below the row that leads to it.
PageId ParentOf(const engine::PageInfo& page) {
  if (page.parent_page_id == kRootPage && page.flags.Has(PageFlag::kOtherDriver))
    return engine::Tables().driver_forms_page_id;
  return page.parent_page_id;
}

bool HasParentPage(const engine::PageInfo& page) {
  const PageId parent = ParentOf(page);
  return parent != kRootPage && parent != kNoPage && parent != Window().top_page;
}

// The row that the focus enters may hear of it before the row that it leaves.
void QuestionFocused(EngineItem& row, bool entered) {
  AdvancedWindow& window = Window();
  if (!entered) {
    if (window.help_row == &row) {
      window.help_row = nullptr;
      ShowHelpText({});
    }
    return;
  }
  const engine::ControlInfo& control = *row.control();
  window.remembered[window.current_page] = {control.key, control.skipped_opcode_count,
                                            engine::GetConditionCompareValue(control)};
  window.help_row = &row;
  ShowHelpText(GetControlHelp(control));
}

void ShowFocusedHelp() {
  MenuItemDescriptor* row = Window().help_row.get();
  EngineItem* item = row ? row->AsEngineItem() : nullptr;
  if (item && item->control()) ShowHelpText(GetControlHelp(*item->control()));
}

// How often the machine's present timings and voltages are read again beside their questions.
constexpr uint8_t kReadoutSeconds = 3;

bool HasReadouts(const engine::PageInfo& page) {
  const EFI_FORM_ID form = BoardFormIdOf(page);
  return form == board_form::kTuning || form == board_form::kDramTiming;
}

// What the machine runs with now, beside a tuning question: a timing for each memory channel, or
// one voltage.
using Readouts = std::vector<std::function<std::u16string()>>;

Readouts ReadoutsOf(const engine::ControlInfo& control) {
  using utilities::ReadoutType;
  if (control.type != ControlType::kOneOf && control.type != ControlType::kString) return {};
  utilities::ReadoutKind kind{};
  const uint16_t prompt = control.prompt_id;
  if (!utilities::kMonitorItemProviders.is_board_monitor_item(prompt, &kind)) return {};
  const auto reader = [prompt](ReadoutType type) {
    return [prompt, type] {
      std::u16string text;
      utilities::kMonitorItemProviders.get_board_monitor_item_text(prompt, type, text);
      return text;
    };
  };
  if (kind == utilities::ReadoutKind::kVoltage) return {reader(ReadoutType::kVoltage)};
  return {reader(ReadoutType::kChannelA), reader(ReadoutType::kChannelB)};
}

// The monitor page's drivers are asked for their drop-downs this often, unless they say otherwise.
constexpr uint8_t kMonitorCallSeconds = 3;

uint8_t ValueSecondsOf(const engine::PageInfo& page, const engine::ControlInfo& control) {
  const bool asks = BoardFormIdOf(page) == board_form::kMonitor &&
                    control.type == ControlType::kOneOf &&
                    control.flags.Has(ControlFlag::kInteractive) && control.refresh_interval == 0;
  return asks ? kMonitorCallSeconds : 0;
}

// The GPU Census page shows the cards seated at the moment.
bool IsGpuCensusPage(const engine::PageInfo& page) {
  return page.form_id == board_form::kGpuCensus && !page.flags.Has(PageFlag::kOtherDriver);
}

// Whether its rows follow lists that may have changed since they were made.
bool HasMachineLists(const engine::PageInfo& page) {
  return std::ranges::any_of(page.controls, [](const ControlPtr& control) {
    return IsListControl(*control) || IsDeleteQuestion(*control);
  });
}

// Whether its entries are named after the boot or the driver options.
bool HasBootLists(const engine::PageInfo& page) {
  return std::ranges::any_of(page.controls, [](const ControlPtr& control) {
    return control->variable_index == VariableIndex::kBootOrder ||
           control->variable_index == VariableIndex::kDriverOrder;
  });
}

// A list question's template has no row of its own: each entry that the machine has does.
std::vector<ControlPtr> PreparePageRows(const engine::PageInfo& page) {
  const hardware::ProfileScope profile(hardware::ProfileStep::kRowBuilding);
  std::vector<ControlPtr> rows;
  for (const ControlPtr& control : page.controls)
    std::ranges::move(PrepareControlRows(control), std::back_inserter(rows));
  // The boot pages' entries have just been named anew after the changes that set the flag; until
  // the next change they may keep those names, and with them their rows.
  if (HasBootLists(page)) engine::Variables().values_changed_flag = false;
  return rows;
}

void AddPageRows(MenuNode& body, const engine::PageInfo& page, std::span<const ControlPtr> rows) {
  const hardware::ProfileScope profile(hardware::ProfileStep::kRowBuilding);
  const bool readouts = HasReadouts(page);
  if (IsGpuCensusPage(page)) {
    for (auto& row : BuildGpuSlotPage(kRowWidth)) body.AppendChildNode(std::move(row));
  }
  for (const ControlPtr& shown : rows) {
    const RowOptions options{.width = kRowWidth,
                             .on_focus = QuestionFocused,
                             .readouts = readouts ? ReadoutsOf(*shown) : Readouts(),
                             .readout_seconds = kReadoutSeconds,
                             .value_seconds = ValueSecondsOf(page, *shown)};
    BuildControlRow(body, shown, options);
  }
}

// A page with lists shows each entry that there is now: an option added or deleted since the page
// was last shown has its row, or none. A form that its driver updated since has all its rows anew.
// Lists that are as they were keep their rows, and with them their widgets.
void BindPageControls(MenuNode& page, PageId id) {
  const PagePtr info = FindPageByPageId(id);
  if (!info) return;
  PageRows& built = Window().page_rows[id];
  const bool same_form = built.form.lock() == info;
  if (same_form && !HasMachineLists(*info) && !IsGpuCensusPage(*info)) return;
  std::vector<ControlPtr> rows = PreparePageRows(*info);
  if (same_form && !IsGpuCensusPage(*info) && SameRows(built.controls, rows)) return;
  built = {info, std::move(rows)};
  MenuNode& body = page[kPageBody];
  body.RemoveChildren();
  AddPageRows(body, *info, built.controls);
}

// The title stands level with the Back button of a sub-page, on one line across the header: a path
// too long for it gives up its upper pages rather than wrap onto the rows.
constexpr toolkit::Attribute kBesideBackButton[] = {
    {toolkit::AttributeId::kFixedHeight, kHeaderHeight},
    {toolkit::AttributeId::kTextVerticalAlign, toolkit::VerticalAlign::kMiddle}};

MenuNode* BuildPageNode(const PagePtr& page) {
  AdvancedWindow& window = Window();
  if (!window.tree) return nullptr;
  MenuNode& area = (*window.tree)[kPageArea];
  MenuNode& node =
      area.Add({kPageNode, kNoItem, toolkit::FactoryType::kPage, {0, 0, kPageWidth, kPageHeight}});
  const PageId id = page->page_id;
  node.item().on_cancel = LeavePageArea;

  const bool has_parent = HasParentPage(*page);
  // The Back button's right edge lines up with the rows' values below it; a title beside it ends a
  // grid step short of it, so that a long path is cut before the button instead of running under
  // it.
  constexpr int32_t kBackLeft = kPagePadding + kRowWidth - theme::kTextPadding - kBackWidth;
  constexpr int32_t kTitleLeft = kPagePadding + theme::kGrid;
  const int32_t title_right = (has_parent ? kBackLeft : kPagePadding + kBodyWidth) - theme::kGrid;
  MenuNode& header = node.Add({kPageHeader,
                               kNoItem,
                               kLabel,
                               {kTitleLeft, kPagePadding, title_right - kTitleLeft, kHeaderHeight},
                               theme::kHeading,
                               0,
                               nullptr,
                               kBesideBackButton});
  header.make_widget = MakePageTitle;
  header.item().read_value = [id]() -> toolkit::Value { return GetPageTitlePath(id); };
  if (has_parent) {
    node.Add({kBackButton,
              kNoItem,
              kButton,
              {kBackLeft, kPagePadding, kBackWidth, kHeaderHeight},
              theme::kButton,
              strings::kBackButton,
              nullptr,
              kTakesFocus})
        .item()
        .on_commit = [](const auto&) { GoToParentPage(); };
  }
  MenuNode& body = node.Add({kPageBody,
                             kNoItem,
                             kVerticalList,
                             {kPagePadding, kBodyTop, kBodyWidth, kBodyHeight},
                             theme::kList});
  PageRows& built = window.page_rows[id] = {page, PreparePageRows(*page)};
  AddPageRows(body, *page, built.controls);
  window.pages[id] = &node;
  return &node;
}

// Null for a page whose node was never built, or went with its forms.
MenuNode* FindSetupPageNode(PageId id) {
  AdvancedWindow& window = Window();
  const auto found = window.pages.find(id);
  return found == window.pages.end() ? nullptr : found->second.get();
}

MenuNode* FindOrBuildPage(PageId id) {
  if (MenuNode* built = FindSetupPageNode(id)) return built;
  const PagePtr page = FindPageByPageId(id);
  if (!page || BoardFormIdOf(*page) == board_form::kNeverShown) return nullptr;
  if (IsBootFlowOnlyPage(*page)) return nullptr;
  return BuildPageNode(page);
}

void HideAllSetupPages() {
  for (auto& [id, node] : Window().pages) {
    if (node) node->SetShown(false);
  }
}

// The row of the question, and of its entry if it is one of a list's.
MenuNode* FindRememberedQuestion(MenuNode& page, const RememberedQuestion& question) {
  MenuNode* first = nullptr;
  MenuNode* entry = nullptr;
  page[kPageBody].ForEachChild([&](MenuNode& row) {
    EngineItem* item = row.id() == kControlRow ? row.descriptor().AsEngineItem() : nullptr;
    if (!item || entry) return;
    const engine::ControlInfo& control = *item->control();
    if (control.key != question.key ||
        control.skipped_opcode_count != question.skipped_opcode_count)
      return;
    if (!first) first = &row;
    if (engine::GetConditionCompareValue(control) == question.entry) entry = &row;
  });
  return entry ? entry : first;
}

void FocusPage(MenuNode& page, PageId id) {
  AdvancedWindow& window = Window();
  if (const auto remembered = window.remembered.find(id); remembered != window.remembered.end()) {
    MenuNode* row = FindRememberedQuestion(page, remembered->second);
    if (row && FocusControlRow(*row)) return;
  }
  bool focused = false;
  page[kPageBody].ForEachChild([&](MenuNode& row) {
    if (!focused && row.id() == kControlRow) focused = FocusControlRow(row);
  });
  if (!focused) {
    if (MenuNode* back = page.FindNodeById(kBackButton); back && back->view()) FocusNode(*back);
  }
}

bool IsFavouritesPage(PageId id) {
  const PagePtr favourites = FindBoardPage(board_form::kFavorites);
  return favourites && favourites->page_id == id;
}

// How a page is reached: from the page before it, back from a page below it, by a jump, which
// starts the way anew, by the favourites tab, which takes up its own way again, or by another
// tab, which comes back to the page it showed last by the way the user took to it.
enum class Navigation : uint8_t { kForward, kBack, kJump, kResume, kReturn };

// A link adds the page that it leaves to the way in, unless it leads back to a page on it; Back
// takes the last off; a jump starts anew; a tab takes up the way that it kept.
void FollowWayIn(PageId id, Navigation how) {
  AdvancedWindow& window = Window();
  std::vector<PageId>& way = window.way_in;
  const PageId from = window.current_page;
  switch (how) {
    case Navigation::kForward: {
      if (id == from || from == kNoPage) return;
      const auto on_way = std::ranges::find(way, id);
      if (on_way != way.end()) {
        way.erase(on_way, way.end());
      } else {
        way.push_back(from);
      }
      return;
    }
    case Navigation::kBack:
      if (!way.empty()) way.pop_back();
      return;
    case Navigation::kJump:
    case Navigation::kResume: way.clear(); return;
    case Navigation::kReturn: {
      const MenuTab* tab = FindTabOfPage(id);
      way = tab && tab->last_shown == id ? tab->way_in : std::vector<PageId>{};
      return;
    }
  }
}

void FollowFavourites(PageId id, Navigation how) {
  AdvancedWindow& window = Window();
  std::optional<size_t>& depth = window.favourites_depth;
  switch (how) {
    case Navigation::kForward:
      if (depth && id != window.current_page) ++*depth;
      break;
    case Navigation::kBack:
      if (depth && *depth > 0) --*depth;
      break;
    case Navigation::kJump:
    case Navigation::kReturn:
      depth = IsFavouritesPage(id) ? std::optional<size_t>(0) : std::nullopt;
      break;
    case Navigation::kResume: break;
  }
}

// Below the favourites, their tab stays the one lit, and keeps the page for its next visit.
void SetTabLastPage(PageId id) {
  const std::optional<size_t> depth = Window().favourites_depth;
  const PagePtr favourites = depth ? FindBoardPage(board_form::kFavorites) : nullptr;
  MenuTab* tab = FindTabOfPage(favourites ? favourites->page_id : id);
  if (!tab) return;
  tab->last_shown = id;
  tab->favourites_depth = depth.value_or(0);
  tab->way_in = Window().way_in;
  MenuNode* node = tab->node.get();
  MenuNode* bar = node ? node->parent() : nullptr;
  if (!node || !node->view() || !bar || !bar->widget()) return;
  // The bar steps from its own active child, and the highlight follows its content's.
  toolkit::CView* content = bar->widget()->GetContentView();
  if (!content) return;
  content->SetActiveChild(node->view());
  bar->widget()->view().SetActiveChild(node->view());
  bar->widget()->view().UpdateActiveLeaf();
}

// Runs what leaves setup for a while, a loader or an application, and takes the screen back as it
// was when that returns.
void RunOutsideSetup(const std::function<void()>& run) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = post::LocateGraphicsOutput();
  const std::optional<uint32_t> mode =
      graphics && graphics->Mode ? std::optional(graphics->Mode->Mode) : std::nullopt;
  {
    const PointerPause pause;
    run();
  }
  if (graphics && mode && graphics->Mode && graphics->Mode->Mode != *mode)
    post::SetGraphicsModeUnderConsole(*graphics, *mode);
  if (toolkit::CDesktop::GetInstance().IsOpen())
    toolkit::CDesktop::GetInstance().GetScreenRoot().Invalidate();
  MenuNode* current = Menus().current_tree.get();
  RefreshTreeValues(current);
  ApplyTreeChanges(current);
  ShowCurrentTree();
}

// Changes that want a reset are saved first; in setup-only mode nothing starts. True when that was
// all.
bool HeldBack(bool& handled) {
  if (engine::Variables().defaults_loaded_flag) {
    RunExitAction(ExitAction::kSaveAndReset);
    handled = true;
    return true;
  }
  handled = false;
  return engine::Flow().setup_only_mode();
}

void BootFromSetup(size_t index) {
  bool handled = false;
  if (HeldBack(handled)) return;
  EFI_STATUS status = EFI_SUCCESS;
  RunOutsideSetup([index, &status] { status = post::BootNowByIndex(index); });
  post::ReportBootFailure(status);
}

// The record's paths, each up to a '|'.
std::vector<std::u16string> LaunchPaths(const ConditionVariableRecord& record) {
  // The list ends at its zero, or at the end of the field when the zero is missing. The record is
  // packed, so the field is read byte by byte.
  const ByteSpan field =
      AsBytes(record).subspan(offsetof(ConditionVariableRecord, paths), sizeof(record.paths));
  std::u16string all;
  for (size_t at = 0; at + 1 < field.size(); at += sizeof(char16_t)) {
    const auto character = static_cast<char16_t>(field[at] | field[at + 1] << 8);
    if (character == u'\0') break;
    all.push_back(character);
  }
  std::vector<std::u16string> paths;
  for (size_t start = 0; start <= all.size();) {
    const size_t end = std::min(all.find(u'|', start), all.size());
    if (end > start) paths.emplace_back(all.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

bool LaunchFromSetup(const ConditionVariableRecord& record) {
  bool handled = false;
  if (HeldBack(handled)) return handled;
  bool failed = false;
  RunOutsideSetup([&] {
    if (record.flags.Has(SpecialFlag::kLaunchVolumeFile)) {
      handled = !IsError(post::LaunchFirmwareVolumeFile(record.guid));
      failed = !handled;
    }
    if (!record.flags.Has(SpecialFlag::kLaunchPath) || handled) return;
    // One path after another, up to the first that starts.
    for (const std::u16string& path : LaunchPaths(record)) {
      handled = !IsError(post::LaunchFileFromAnyVolume(path));
      failed = !handled;
      if (handled) return;
    }
  });
  if (!failed) return handled;
  TellInDialog(engine::OwnText(strings::kWarningTitle),
               engine::OwnText(strings::kSecureBootShellMessage));
  return true;
}

// The user may turn the slides off.
bool IsSetupFlagClear() {
  const Bytes setup = engine::GetCachedVariable(VariableIndex::kSetup);
  return setup.size() > setup_offset::kNoPageSlides && setup[setup_offset::kNoPageSlides] == 0;
}

toolkit::CPageContainer* PageWidget(MenuNode* page) {
  return page && page->widget() ? page->WidgetAs<toolkit::CPageContainer>() : nullptr;
}

// A page that is still sliding is put where it belongs at once.
void StopPageTransitions() {
  for (auto& [id, node] : Window().pages) {
    if (auto* page = PageWidget(node.get())) page->EndSlide();
  }
}

// Unless the user turned it off, the page of another tab slides in over the page that was shown,
// which is hidden already.
void SlidePagesIn(const MenuNode* previous, MenuNode* current) {
  if (current == previous || !IsSetupFlagClear()) return;
  if (auto* page = PageWidget(current)) page->SlideIn();
}

class Pages final : public PagesPort {
 public:
  void ShowSetupPage(PageId page) override { frontend::ShowSetupPage(page); }
  void RunExitAction(uint16_t id) override { frontend::RunExitAction(id); }
  // The help line follows with the rest, so that no text stays in the old language.
  void RefreshMainTrees() override {
    RefreshTreeValues(AdvancedModeTree());
    ShowFocusedHelp();
  }
  void BootEntry(size_t index) override { BootFromSetup(index); }
  bool LaunchFile(const ConditionVariableRecord& record) override {
    return LaunchFromSetup(record);
  }
  void ListsChanged() override { Window().lists_changed = true; }
  MenuNode* CurrentPage() override {
    return IsCurrent(AdvancedModeTree()) ? CurrentPageNode() : nullptr;
  }
};

}  // namespace

MenuNode* CurrentPageNode() { return FindSetupPageNode(Window().current_page); }

namespace {

// What reads the machine of the moment: a readout, a clock, a question that its page times.
bool ReadsTheMoment(EngineItem& item) {
  if (item.role() == EngineItem::Role::kReadout || item.refresh.reload != 0) return true;
  const engine::ControlInfo& control = *item.control();
  return control.refresh_interval != 0 || control.type == ControlType::kDate ||
         control.type == ControlType::kTime;
}

// A page shown again reads its questions again only if what they show may have changed since it
// was last filled; what reads the machine of the moment is read at every showing, and so is the
// page's own frame, whose title follows the way the user took to it.
void RefreshShownPage(MenuNode& page, PageId id) {
  const auto rows = Window().page_rows.find(id);
  const engine::ShownState now = engine::CurrentShownState();
  if (rows == Window().page_rows.end() || rows->second.filled != now) {
    if (rows != Window().page_rows.end()) rows->second.filled = now;
    return RefreshTreeValues(&page);
  }
  page.ForEachNode([](MenuNode& node) {
    EngineItem* item = node.descriptor().AsEngineItem();
    if (!item || ReadsTheMoment(*item)) node.RaiseRefresh(Refresh::kData);
  });
}

void ShowPage(PageId id, Navigation how) {
  AdvancedWindow& window = Window();
  StopPageTransitions();
  window.replace_removed_page = {};
  const bool built = FindSetupPageNode(id) != nullptr;
  MenuNode* page = FindOrBuildPage(id);
  if (!page) return;
  FollowFavourites(id, how);
  FollowWayIn(id, how);
  if (built) BindPageControls(*page, id);
  HideAllSetupPages();
  page->SetShown(true);
  window.current_page = id;
  // The page that a driver's request to apply or to discard the shown form means.
  engine::Flow().ShowPage(id);
  RefreshShownPage(*page, id);
  ApplyTreeChanges(window.tree.get());
  SetTabLastPage(id);
  if (page->view()) page->view()->BringToFront();
  ShowHelpText({});
  if (IsShown(window.tree.get())) FocusPage(*page, id);
}

}  // namespace

void ShowSetupPage(PageId id) { ShowPage(id, Navigation::kForward); }

void RebuildShownLists() {
  AdvancedWindow& window = Window();
  window.lists_changed = false;
  MenuNode* page = CurrentPageNode();
  if (!page) return;
  BindPageControls(*page, window.current_page);
  RefreshTreeValues(page);
  ApplyTreeChanges(window.tree.get());
  if (IsShown(window.tree.get())) FocusPage(*page, window.current_page);
}

void SelectPageById(PageId id) {
  AdvancedWindow& window = Window();
  if (!window.tree) return;
  if (!IsShown(window.tree.get())) SwitchToTree(*window.tree);
  ShowPage(id, Navigation::kJump);
}

void SelectTabPage(PageId top_page) {
  for (MenuTab& tab : Window().tabs) {
    if (tab.page != top_page) continue;
    if (!IsFavouritesPage(tab.page)) return ShowPage(tab.last_shown, Navigation::kReturn);
    // Back where the user was below the favourites, with the way back to them.
    Window().favourites_depth = tab.favourites_depth;
    return ShowPage(tab.last_shown, Navigation::kResume);
  }
}

void MenuTabSelected(PageId top_page) {
  MenuNode* previous = CurrentPageNode();
  SelectTabPage(top_page);
  SlidePagesIn(previous, CurrentPageNode());
}

void GoToQuestion(const engine::ControlInfo& control) {
  SelectPageById(control.page_id);
  MenuNode* page = CurrentPageNode();
  if (MenuNode* row = page ? FindControlRow(*page, control) : nullptr) FocusControlRow(*row);
}

void SelectMenuTab(EFI_FORM_ID form_id) {
  const PagePtr page = FindBoardPage(form_id);
  if (!page) return;
  for (MenuTab& tab : Window().tabs) {
    if (tab.page == page->page_id && tab.node && tab.node->view()) FocusNode(*tab.node);
  }
  SelectTabPage(page->page_id);
}

namespace {

// Back to the page above, or to the favourites tab from a page opened there. False on a top page.
bool GoToParentPage() {
  AdvancedWindow& window = Window();
  if (window.favourites_depth == 1) {
    if (const PagePtr favourites = FindBoardPage(board_form::kFavorites)) {
      ShowPage(favourites->page_id, Navigation::kBack);
      return true;
    }
  }
  if (!window.way_in.empty()) {
    ShowPage(window.way_in.back(), Navigation::kBack);
    return true;
  }
  const PagePtr page = FindPageByPageId(window.current_page);
  if (!page || !HasParentPage(*page)) return false;
  ShowPage(ParentOf(*page), Navigation::kBack);
  return true;
}

// Esc among a page's rows: on a top page it offers to leave setup without saving.
void LeavePageArea() {
  if (!GoToParentPage()) AskToExitWithoutSaving();
}

}  // namespace

void ExitCurrentForm() {
  if (!GoToParentPage()) AskToLeaveToFrontPage();
}

namespace {

// Where other drivers' forms hang, or else the first tab's page.
void ShowPageInPlaceOfRemoved() {
  AdvancedWindow& window = Window();
  window.replace_removed_page = {};
  if (window.current_page != kNoPage) return;
  // Taken care of here, so that the next driver whose forms come does not move the window again.
  engine::TakeRemovedCurrentPage();
  ShowPage(engine::Tables().driver_forms_page_id, Navigation::kJump);
  if (window.current_page == kNoPage && !window.tabs.empty())
    SelectTabPage(window.tabs.front().page);
}

}  // namespace

void ReleaseRemovedPage(const engine::PageInfo& page) {
  AdvancedWindow& window = Window();
  const PageId id = page.page_id;
  const auto found = window.pages.find(id);
  if (found == window.pages.end()) return;
  // A node made anew from forms that came back under this id stays.
  const std::shared_ptr<const engine::PageInfo> built_from = window.page_rows[id].form.lock();
  if (built_from && (built_from->handle != page.handle || built_from->form_id != page.form_id))
    return;
  const toolkit::Weak<MenuNode> node = found->second;
  window.pages.erase(found);
  window.page_rows.erase(id);
  if (node && node->parent()) node->parent()->RemoveChildNode(*node);
  // A tab that showed it last opens on its own page again.
  for (MenuTab& tab : window.tabs) {
    if (tab.last_shown == id) {
      tab.last_shown = tab.page;
      tab.way_in.clear();
    }
  }
  if (id != window.current_page) return;

  // The engine shows the page again if its forms come back before the pass ends.
  window.current_page = kNoPage;
  toolkit::CView* owner = window.tree ? window.tree->view() : nullptr;
  if (!owner) return ShowPageInPlaceOfRemoved();
  window.replace_removed_page =
      toolkit::MakeRef<toolkit::CDeferredCall>(*owner, [] { ShowPageInPlaceOfRemoved(); });
  window.replace_removed_page->Post();
}

void BuildFavouritesTabRows(std::vector<ControlPtr> controls) {
  const PagePtr favourites = FindBoardPage(board_form::kFavorites);
  if (!favourites) return;
  MenuNode* page = FindOrBuildPage(favourites->page_id);
  if (!page) return;
  MenuNode& body = (*page)[kPageBody];
  body.RemoveChildren();
  const RowOptions options{.width = kRowWidth, .on_focus = QuestionFocused};
  for (const ControlPtr& control : controls) BuildControlRow(body, control, options);
  ApplyTreeChanges(page);
}

std::unique_ptr<PagesPort> MakePages() { return std::make_unique<Pages>(); }

}  // namespace vorn::frontend
