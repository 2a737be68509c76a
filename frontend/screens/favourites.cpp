#include "frontend/screens/favourites.h"

#include <algorithm>
#include <map>

#include "engine/variables/condition_question.h"
#include "engine/variables/control_values.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/session.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/dialog_frame.h"
#include "frontend/screens/easy_mode.h"
#include "frontend/screens/setup_pages.h"
#include "platform/base/byte_reader.h"
#include "platform/protocols/board_forms.h"
#include "resources/strings/common.h"
#include "resources/strings/easy_mode.h"
#include "resources/theme/art.h"
#include "toolkit/containers/list_containers.h"
#include "toolkit/containers/tree_node.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;

// Hidden by its condition, wherever it stands.
constexpr uint16_t kNeverShown = 0xFFFF;

struct DefaultPin {
  EFI_STRING_ID prompt;
  EFI_FORM_ID form;
};

// The board's most used questions, by prompt and form: memory frequency, boost, the processor's
// voltages and their regulation, SMT, the SATA mode, above-4G decoding, fast boot, secure boot,
// the IOMMU, CPPC and CSM.
constexpr EFI_FORM_ID kProcessorForm = 10038;
constexpr EFI_FORM_ID kProcessorFeaturesForm = 10083;
constexpr DefaultPin kDefaultPins[] = {
    {2016, board_form::kTuning},  {2062, board_form::kTuning},   {1880, board_form::kTuning},
    {1884, board_form::kTuning},  {1883, board_form::kTuning},   {1887, board_form::kTuning},
    {1890, board_form::kTuning},  {1979, board_form::kTuning},   {196, kProcessorForm},
    {506, board_form::kAdvanced}, {2959, board_form::kAdvanced}, {38, board_form::kBoot},
    {2358, board_form::kBoot},    {36, kProcessorFeaturesForm},  {1814, kProcessorFeaturesForm},
    {1215, board_form::kBoot},
};

// Forms that a REF may lead to but the map does not open: tools and pages filled at run time.
constexpr EFI_FORM_ID kUnopenedForms[] = {10005, 10025, 10022, 10023, 10024,
                                          10039, 10075, 10259, 10027, 10028};

struct PinlistState {
  std::vector<PinlistEntry> entries;
  bool loaded = false;
  bool changed = false;
};

PinlistState& Pins() { return Session<PinlistState>(); }

PinlistEntry EntryOf(const engine::ControlInfo& control) {
  const PagePtr page = FindPageByPageId(control.page_id);
  return {control.key, control.skipped_opcode_count, page ? page->form_id : EFI_FORM_ID{0}};
}

bool MayBeShown(const engine::ControlInfo& control) {
  return engine::GetConditionCompareValue(control) != kNeverShown;
}

void WriteCleared(bool cleared) {
  const uint8_t value = cleared ? 1 : 0;
  // The list itself is cleared; the mark only keeps it from coming back.
  IgnoreError(
      uefi::SetVariable(kPinlistClearedVariable, uefi::kPersistentBootTime, AsBytes(value)));
}

bool IsCleared() { return uefi::GetVariableAs<uint8_t>(kPinlistClearedVariable).ValueOr(0) != 0; }

void ShowOnFavouritesTab() {
  if (AdvancedModeTree()) BuildFavouritesTabRows(PinnedControls());
}

bool Append(const PinlistEntry& entry) {
  std::vector<PinlistEntry>& entries = Pins().entries;
  if (std::ranges::find(entries, entry) != entries.end()) return false;
  entries.push_back(entry);
  Pins().changed = true;
  return true;
}

void BuildDefaultPinlist() {
  for (const PagePtr& page : engine::LivePages()) {
    if (!page->handle || page->controls.empty() || BoardFormIdOf(*page) == 0) continue;
    if (page->form_id == board_form::kTop) continue;
    for (const ControlPtr& control : page->controls) {
      const bool wanted = std::ranges::any_of(kDefaultPins, [&](const DefaultPin& pin) {
        return pin.prompt == control->prompt_id && pin.form == page->form_id;
      });
      if (wanted && MayBeShown(*control))
        Append({control->key, control->skipped_opcode_count, page->form_id});
    }
  }
}

}  // namespace

std::optional<std::vector<PinlistEntry>> ParsePinlist(ByteSpan bytes) {
  if (bytes.size() % sizeof(PinlistEntry) != 0) return {};
  ByteReader in(bytes);
  std::vector<PinlistEntry> entries;
  while (!in.AtEnd()) {
    const auto entry = in.Read<PinlistEntry>();
    if (!entry) return {};
    entries.push_back(*entry);
  }
  return entries;
}

void LoadPinlist() {
  PinlistState& pins = Pins();
  if (!pins.loaded) {
    pins.loaded = true;
    std::optional<std::vector<PinlistEntry>> stored;
    if (const auto variable = uefi::GetVariableAlloc(kPinlistVariable))
      stored = ParsePinlist(variable->data);
    // A damaged list counts as none.
    if (stored) {
      pins.entries = *std::move(stored);
    } else if (!IsCleared()) {
      BuildDefaultPinlist();
    }
  }
  ShowOnFavouritesTab();
}

const std::vector<PinlistEntry>& PinlistEntries() { return Pins().entries; }

std::vector<ControlPtr> PinnedControls() {
  std::vector<ControlPtr> controls;
  for (const PinlistEntry& entry : Pins().entries) {
    const PagePtr page = FindBoardPage(entry.form_id);
    const ControlPtr control =
        page ? FindControlByKeys(*page, entry.key, entry.skipped_opcode_count) : nullptr;
    if (control && MayBeShown(*control)) controls.push_back(control);
  }
  return controls;
}

bool AddPinlistEntry(const engine::ControlInfo& control) {
  if (!Append(EntryOf(control))) return false;
  WriteCleared(false);
  ShowOnFavouritesTab();
  return true;
}

bool RemovePinlistEntry(const engine::ControlInfo& control) {
  std::vector<PinlistEntry>& entries = Pins().entries;
  const auto found = std::ranges::find(entries, EntryOf(control));
  if (found == entries.end()) return false;
  entries.erase(found);
  Pins().changed = true;
  ShowOnFavouritesTab();
  return true;
}

void DeleteAllPinlist() {
  WriteCleared(true);
  Pins().entries.clear();
  Pins().changed = true;
  ShowOnFavouritesTab();
}

void RecoverDefaultPinlist() {
  DeleteAllPinlist();
  BuildDefaultPinlist();
  Pins().changed = true;
  WriteCleared(false);
  ShowOnFavouritesTab();
}

EFI_STATUS SavePinlist() {
  PinlistState& pins = Pins();
  if (!pins.changed) return EFI_SUCCESS;
  TRY(uefi::SetVariable(kPinlistVariable, uefi::kPersistentRunTime, AsBytes(pins.entries)));
  pins.changed = false;
  return EFI_SUCCESS;
}

namespace {

using enum favourites::Item;

constexpr int32_t kGrid = theme::kGrid;
constexpr int32_t kCardWidth = 1024 - 4 * kGrid;
constexpr int32_t kCardHeight = 768 - 4 * kGrid;
constexpr int32_t kInset = dialog::kInset;
constexpr int32_t kTabTop = kInset;
constexpr int32_t kTabHeight = 5 * kGrid;
constexpr int32_t kTitleTop = kTabTop + kTabHeight + 2 * kGrid;
constexpr int32_t kTitleHeight = 3 * kGrid;
constexpr int32_t kAreaTop = kTitleTop + kTitleHeight + kGrid;
constexpr int32_t kHelpHeight = 9 * kGrid;
constexpr int32_t kButtonTop = dialog::ButtonTop(kCardHeight);
constexpr int32_t kHelpTop = kButtonTop - kGrid - kHelpHeight;
constexpr int32_t kAreaHeight = kHelpTop - kGrid - kAreaTop;
constexpr int32_t kMapWidth = 70 * kGrid;
constexpr int32_t kListX = kInset + kMapWidth + 3 * kGrid;
constexpr int32_t kListWidth = kCardWidth - kListX - kInset;
constexpr int32_t kRowWidth = kMapWidth - theme::kScrollBarRoom;
constexpr int32_t kEntryWidth = kListWidth - theme::kScrollBarRoom;
constexpr int32_t kTabWidth = 15 * kGrid;
constexpr int32_t kWideButton = 20 * kGrid;
constexpr int32_t kToggleWidth = 16 * kGrid;
constexpr int32_t kToggleX = kInset + kMapWidth - kToggleWidth;
constexpr int32_t kScrollButtonWidth = 6 * kGrid;
constexpr int32_t kScrollDownX = kToggleX - kGrid - kScrollButtonWidth;
constexpr int32_t kScrollUpX = kScrollDownX - kGrid / 2 - kScrollButtonWidth;
constexpr toolkit::Attribute kTakesFocus[] = {{toolkit::AttributeId::kFocusable, true}};
// The map's own buttons page through it, as Page Up and Page Down do.
constexpr toolkit::Attribute kScrollUpFaces[] = {
    {toolkit::AttributeId::kFocusable, true},
    {toolkit::AttributeId::kNormalImage, theme::art::kSpinUp},
    {toolkit::AttributeId::kFocusedImage, theme::art::kSpinUpFocused}};
constexpr toolkit::Attribute kScrollDownFaces[] = {
    {toolkit::AttributeId::kFocusable, true},
    {toolkit::AttributeId::kNormalImage, theme::art::kSpinDown},
    {toolkit::AttributeId::kFocusedImage, theme::art::kSpinDownFocused}};
constexpr toolkit::Attribute kAreaTitle[] = {{toolkit::AttributeId::kTextColor, theme::kAccent}};

constexpr LayoutRecord kPageLayout[] = {
    dialog::Shade(kShade),
    {kCard, kShade, kPage, {2 * kGrid, 2 * kGrid, kCardWidth, kCardHeight}, theme::kDialogCard},
    {kTabBar,
     kCard,
     kHorizontalList,
     {kInset, kTabTop, kCardWidth - 2 * kInset, kTabHeight},
     theme::kTabBar},
    {kTreeMapTitle,
     kCard,
     kLabel,
     {kInset, kTitleTop, kMapWidth, kTitleHeight},
     theme::kHeading,
     strings::kPinlistTreeMap,
     nullptr,
     kAreaTitle},
    {kListTitle,
     kCard,
     kLabel,
     {kListX, kTitleTop, kListWidth, kTitleHeight},
     theme::kHeading,
     strings::kPinlistTitle,
     nullptr,
     kAreaTitle},
    {kScrollUp,
     kCard,
     kImageButton,
     {kScrollUpX, kTitleTop, kScrollButtonWidth, kTitleHeight},
     theme::kImageButton,
     0,
     nullptr,
     kScrollUpFaces},
    {kScrollDown,
     kCard,
     kImageButton,
     {kScrollDownX, kTitleTop, kScrollButtonWidth, kTitleHeight},
     theme::kImageButton,
     0,
     nullptr,
     kScrollDownFaces},
    {kExpandToggle,
     kCard,
     kButton,
     {kToggleX, kTitleTop - kGrid / 2, kToggleWidth, kTitleHeight + kGrid},
     theme::kFlatButton,
     strings::kPinlistExpandAll,
     nullptr,
     kTakesFocus},
    {kMaps, kCard, kPage, {kInset, kAreaTop, kMapWidth, kAreaHeight}},
    {kEntries, kCard, kVerticalList, {kListX, kAreaTop, kListWidth, kAreaHeight}, theme::kList},
    {kHelp,
     kCard,
     kLabel,
     {kInset, kHelpTop, kCardWidth - 2 * kInset, kHelpHeight},
     theme::kCaption,
     strings::kPinlistHelp},
    {kRecover,
     kCard,
     kButton,
     {kCardWidth - kInset - 3 * kWideButton - 2 * kGrid, kButtonTop, kWideButton, 0},
     theme::kButton,
     strings::kPinlistRecover,
     nullptr,
     kTakesFocus},
    {kDeleteAll,
     kCard,
     kButton,
     {kCardWidth - kInset - 2 * kWideButton - kGrid, kButtonTop, kWideButton, 0},
     theme::kButton,
     strings::kPinlistDeleteAll,
     nullptr,
     kTakesFocus},
    {kExit,
     kCard,
     kButton,
     {kCardWidth - kInset - kWideButton, kButtonTop, kWideButton, 0},
     theme::kPrimaryButton,
     strings::kExitWithEsc,
     nullptr,
     kTakesFocus},
};

struct PinlistPage {
  MenuNode* tree = nullptr;
  std::map<PageId, MenuNode*> maps;          // Built on first use.
  std::optional<engine::ControlInfo> go_to;  // Chosen with F4 on an entry.
  PageId shown = kNoPage;
  std::vector<std::pair<MenuNode*, PageId>> tabs;  // The tab bar's buttons and their pages.
  bool expand_next = true;                         // What the toggle offers.
};

MenuNode* FindVisiblePinlistPage(const PinlistPage& page) {
  const auto map = page.maps.find(page.shown);
  return map == page.maps.end() ? nullptr : map->second;
}

void ScrollShownMap(const PinlistPage& page, KeyAction action) {
  MenuNode* map = FindVisiblePinlistPage(page);
  if (auto* list = map ? map->WidgetAs<toolkit::CVerticalListContainer>() : nullptr)
    list->OnKey(action);
}

void PinlistScrollUp(const PinlistPage& page) { ScrollShownMap(page, KeyAction::kPageUp); }
void PinlistScrollDown(const PinlistPage& page) { ScrollShownMap(page, KeyAction::kPageDown); }

// Opens or closes every branch of the map in sight, and the toggle offers the other.
void ToggleExpandAll(PinlistPage& page) {
  MenuNode* map = FindVisiblePinlistPage(page);
  if (!map) return;
  map->ForEachNode([&](MenuNode& node) {
    auto* branch =
        node.factory_type() == kTreeNode ? node.WidgetAs<toolkit::CTreeNodeContainer>() : nullptr;
    if (!branch) return;
    if (page.expand_next) {
      branch->Expand();
    } else {
      branch->Collapse();
    }
  });
  // The map is read again from its top, whatever was in sight before.
  if (auto* list = map->WidgetAs<toolkit::CVerticalListContainer>()) list->ScrollToOrigin();
  page.expand_next = !page.expand_next;
  MenuNode& toggle = (*page.tree)[kExpandToggle];
  toggle.SetStringId(page.expand_next ? strings::kPinlistExpandAll : strings::kPinlistCollapseAll);
  ApplyTreeChanges(&toggle);
}

bool IsMapTab(const engine::PageInfo& page, PageId top) {
  if (!page.handle || BoardFormIdOf(page) == 0) return false;
  if (page.form_id == board_form::kTop || page.form_id == board_form::kFavorites) return false;
  if (page.flags.Has(PageFlag::kLink)) return false;
  return page.parent_page_id == top || page.parent_page_id == kRootPage;
}

bool IsMapped(const engine::ControlInfo& control) {
  if (control.prompt_id == 0 || !MayBeShown(control)) return false;
  switch (control.type) {
    case ControlType::kNone:
    case ControlType::kText:
    case ControlType::kSubtitle: return false;
    default: return true;
  }
}

// The page that a REF opens in place, or null. A page already on the way down is not opened
// again, so that REFs that lead round in a circle end.
PagePtr OpenedDestination(const engine::ControlInfo& control, const std::vector<PageId>& path) {
  if (control.type != ControlType::kRef) return nullptr;
  const PagePtr destination = FindPageByPageId(control.destination_page_id);
  if (!destination || destination->form_id == 0) return nullptr;
  if (std::ranges::find(kUnopenedForms, destination->form_id) != std::end(kUnopenedForms))
    return nullptr;
  if (std::ranges::find(path, destination->page_id) != path.end()) return nullptr;
  return destination;
}

void BuildPinlistEntryNodes(PinlistPage& page);

enum class QuestionEvent : uint8_t { kFocused, kLeft, kChosen };

// A question of the map shows its help while it has the focus, and joins the list when chosen.
void PinlistQuestionEvent(PinlistPage& page, const engine::ControlInfo& control,
                          QuestionEvent event) {
  MenuNode& help = (*page.tree)[kHelp];
  switch (event) {
    case QuestionEvent::kFocused: help.SetText(GetControlHelp(control)); break;
    case QuestionEvent::kLeft: break;
    case QuestionEvent::kChosen:
      if (AddPinlistEntry(control)) BuildPinlistEntryNodes(page);
      return;
  }
  ApplyTreeChanges(&help);
}

void AddPinlistQuestionNodes(PinlistPage& page, MenuNode& parent, const engine::PageInfo& info,
                             std::vector<PageId>& path) {
  path.push_back(info.page_id);
  for (const ControlPtr& control : info.controls) {
    if (!IsMapped(*control)) continue;
    const PagePtr destination = OpenedDestination(*control, path);
    const toolkit::AttributeList look =
        destination ? toolkit::AttributeList(theme::kTreeBranch) : theme::kTreeLeaf;
    MenuNode& node = parent.Add({control->type == ControlType::kRef ? kReference : kQuestion,
                                 kNoItem,
                                 kTreeNode,
                                 {0, 0, kRowWidth, 0},
                                 look,
                                 0,
                                 nullptr,
                                 kTakesFocus});
    node.SetText(GetControlPrompt(*control));
    node.item().on_focus = [&page, control](bool entered) {
      PinlistQuestionEvent(page, *control,
                           entered ? QuestionEvent::kFocused : QuestionEvent::kLeft);
    };
    node.item().on_commit = [&page, control](const auto&) {
      PinlistQuestionEvent(page, *control, QuestionEvent::kChosen);
    };
    if (destination) AddPinlistQuestionNodes(page, node, *destination, path);
  }
  path.pop_back();
}

// A form's map: its questions, with the pages that its REFs lead to opened in place.
MenuNode& BuildPinlistPageNodes(PinlistPage& page, MenuNode& maps, const engine::PageInfo& info) {
  MenuNode& map =
      maps.Add({kMap, kNoItem, kVerticalList, {0, 0, kMapWidth, kAreaHeight}, theme::kTreeList});
  std::vector<PageId> path;
  AddPinlistQuestionNodes(page, map, info, path);
  return map;
}

void ShowPinlistPage(PinlistPage& page, PageId id) {
  MenuNode& maps = (*page.tree)[kMaps];
  auto [found, added] = page.maps.try_emplace(id, nullptr);
  if (added) {
    const PagePtr info = FindPageByPageId(id);
    if (!info) return;
    found->second = &BuildPinlistPageNodes(page, maps, *info);
  }
  for (const auto& [other, map] : page.maps) {
    if (map) map->SetShown(other == id);
  }
  page.shown = id;
  // The shown page's tab keeps the accent, also before any tab has had the focus.
  for (const auto& [tab, tab_page] : page.tabs) {
    tab->AddAttributes(tab_page == id ? toolkit::AttributeList(theme::kChosenText)
                                      : toolkit::AttributeList(theme::kFlatText));
  }
  ApplyTreeChanges(&maps);
  ApplyTreeChanges(&(*page.tree)[kTabBar]);
}

// The focus stays where the entry stood: on the entry after it, or on the one before the last.
void DeletePinlistEntryAtFocus(PinlistPage& page, const engine::ControlInfo& control) {
  const std::vector<ControlPtr> before = PinnedControls();
  const auto at = std::ranges::find_if(
      before, [&](const ControlPtr& pinned) { return pinned.get() == &control; });
  if (!RemovePinlistEntry(control)) return;
  BuildPinlistEntryNodes(page);
  const std::vector<std::unique_ptr<MenuNode>>& entries = (*page.tree)[kEntries].children();
  if (entries.empty() || at == before.end()) return;
  const auto index = std::min<size_t>(at - before.begin(), entries.size() - 1);
  if (entries[index]->view()) FocusNode(*entries[index]);
}

// F4 on an entry goes to its question, once the page has closed; anything else removes it.
void PinlistEntryEvent(PinlistPage& page, const engine::ControlInfo& control, uint64_t action) {
  if (action == toolkit::kValueButtonOpen) {
    page.go_to = control;
    return EndModal();
  }
  DeletePinlistEntryAtFocus(page, control);
}

void BuildPinlistEntryNodes(PinlistPage& page) {
  MenuNode& list = (*page.tree)[kEntries];
  DetachTreeWidgets(list);
  list.RemoveChildren();
  for (const ControlPtr& control : PinnedControls()) {
    MenuNode& entry = list.Add({kEntry,
                                kNoItem,
                                kValueButton,
                                {0, 0, kEntryWidth, 0},
                                theme::kValueButton,
                                0,
                                nullptr,
                                kTakesFocus});
    entry.SetText(GetControlPrompt(*control));
    entry.item().on_commit = [&page, control](const toolkit::ControlEvent& event) {
      PinlistEntryEvent(page, *control, NumberOf(event));
    };
  }
  list.RaiseRefresh(Refresh::kWidgets);
  ApplyTreeChanges(&list);
}

void AddTabs(PinlistPage& page) {
  const PagePtr top = FindBoardPage(board_form::kTop);
  const PageId top_id = top ? top->page_id : kRootPage;
  MenuNode& bar = (*page.tree)[kTabBar];
  std::optional<PageId> first;
  for (const PagePtr& info : engine::LivePages()) {
    if (!IsMapTab(*info, top_id)) continue;
    MenuNode& tab = bar.Add({kTab,
                             kNoItem,
                             kButton,
                             {0, 0, kTabWidth, kTabHeight},
                             theme::kFlatButton,
                             0,
                             nullptr,
                             kTakesFocus});
    tab.SetText(GetPageTitle(*info));
    const PageId id = info->page_id;
    tab.item().on_commit = [&page, id](const auto&) { ShowPinlistPage(page, id); };
    page.tabs.emplace_back(&tab, id);
    if (!first) first = id;
  }
  if (first) ShowPinlistPage(page, *first);
}

// The page with its buttons and the tabs of the forms, the first form's map shown.
MenuTree BuildPinlistTree(PinlistPage& page) {
  MenuTree tree = BuildMenuTree(kPageLayout);
  page.tree = tree.get();
  (*tree)[kRecover].item().on_commit = [&page](const auto&) {
    RecoverDefaultPinlist();
    BuildPinlistEntryNodes(page);
  };
  (*tree)[kDeleteAll].item().on_commit = [&page](const auto&) {
    DeleteAllPinlist();
    BuildPinlistEntryNodes(page);
  };
  (*tree)[kExit].item().on_commit = [](const auto&) { EndModal(); };
  (*tree)[kExpandToggle].item().on_commit = [&page](const auto&) { ToggleExpandAll(page); };
  (*tree)[kScrollUp].item().on_commit = [&page](const auto&) { PinlistScrollUp(page); };
  (*tree)[kScrollDown].item().on_commit = [&page](const auto&) { PinlistScrollDown(page); };
  tree->is_popup = true;
  AddTabs(page);
  return tree;
}

}  // namespace

void PinlistHotKey() {
  if (!IsShown(AdvancedModeTree()) && !IsShown(EasyModeTree())) return;
  LoadPinlist();
  PinlistPage page;
  const MenuTree tree = BuildPinlistTree(page);
  BuildPinlistEntryNodes(page);
  RunModalTree(*tree, &(*tree)[kExit].descriptor());
  if (!page.go_to) return;
  // The question is on a page of the advanced mode: easy mode is left as F7 leaves it.
  if (Menus().current_tree.get() == EasyModeTree()) LeaveQvMode();
  GoToQuestion(*page.go_to);
}

}  // namespace vorn::frontend
