#include "frontend/screens/advanced_window.h"

#include "engine/forms/table_builder.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/refresh.h"
#include "frontend/menu/special_controls.h"
#include "frontend/menu/tooltips.h"
#include "frontend/screens/advanced_layout.h"
#include "frontend/screens/change_list.h"
#include "frontend/screens/clock_dialog.h"
#include "frontend/screens/easy_mode.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/favourites.h"
#include "frontend/screens/language_popup.h"
#include "frontend/screens/save_dialog.h"
#include "frontend/screens/search.h"
#include "frontend/screens/setup_exit.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/tuning_wizard.h"
#include "frontend/screens/window_state.h"
#include "platform/protocols/board_forms.h"
#include "resources/strings/common.h"
#include "resources/strings/easy_mode.h"
#include "resources/strings/fan.h"
#include "resources/strings/setup.h"
#include "toolkit/containers/list_containers.h"
#include "toolkit/core/application.h"
#include "toolkit/text/font_table.h"
#include "toolkit/text/text_layout.h"
#include "utilities/board_info.h"
#include "utilities/providers.h"

namespace vorn::frontend {
namespace {

using namespace advanced;
using utilities::BoardInfoItem;

struct MonitorValue {
  EFI_STRING_ID name;
  EFI_STRING_ID value;  // Starts as "N/A"; the panel's timer writes the board's reading into it.
  BoardInfoItem reading;
};

struct MonitorSection {
  EFI_STRING_ID title;
  std::span<const MonitorValue> values;
};

constexpr MonitorValue kCpuValues[] = {
    {strings::kCpuFrequency, strings::kCpuFrequencyValue, BoardInfoItem::kProcessorClock},
    {strings::kCpuTemperature, strings::kCpuTemperatureValue, BoardInfoItem::kProcessorTemperature},
    {strings::kApuFrequency, strings::kApuFrequencyValue, BoardInfoItem::kReferenceClock},
    {strings::kCpuRatio, strings::kCpuRatioValue, BoardInfoItem::kProcessorRatio},
    {strings::kCoreVoltage, strings::kCoreVoltageValue, BoardInfoItem::kCoreVoltage},
};
constexpr MonitorValue kMemoryValues[] = {
    {strings::kMemoryFrequency, strings::kMemoryFrequencyValue, BoardInfoItem::kMemoryClock},
    {strings::kMemoryVoltage, strings::kMemoryVoltageValue, BoardInfoItem::kMemoryVoltage},
    {strings::kMemoryCapacity, strings::kMemoryCapacityValue, BoardInfoItem::kMemorySize},
};
constexpr MonitorValue kVoltageValues[] = {
    {strings::kVoltage12, strings::kVoltage12Value, BoardInfoItem::kRail12V},
    {strings::kVoltage5, strings::kVoltage5Value, BoardInfoItem::kRail5V},
    {strings::kVoltage33, strings::kVoltage33Value, BoardInfoItem::kRail3V3},
};
constexpr MonitorSection kMonitorSections[] = {
    {strings::kMonitorCpu, kCpuValues},
    {strings::kMonitorMemory, kMemoryValues},
    {strings::kMonitorVoltage, kVoltageValues},
};

// Two values share a line; the last of an odd number has a line to itself.
constexpr int32_t kMonitorInner = kMonitorWidth - 4 * theme::kGrid;
constexpr int32_t kCellWidth = (kMonitorInner - theme::kGrid) / 2;
constexpr int32_t kNameHeight = 2 * theme::kGrid;
constexpr int32_t kValueHeight = 3 * theme::kGrid;
constexpr int32_t kCellHeight = kNameHeight + kValueHeight + theme::kGrid;
constexpr int32_t kSectionTitleHeight = 3 * theme::kGrid;
constexpr toolkit::Attribute kSectionLook[] = {{kTextColor, theme::kAccent}};

int32_t AddMonitorSection(MenuNode& list, const MonitorSection& section, int32_t top) {
  list.Add({kMonitorSection,
            kNoItem,
            kLabel,
            {0, top, kMonitorInner, kSectionTitleHeight},
            theme::kCaption,
            section.title,
            nullptr,
            kSectionLook});
  top += kSectionTitleHeight;
  const size_t count = section.values.size();
  for (size_t i = 0; i < count; ++i) {
    const bool alone = i + 1 == count && count % 2 == 1;
    const int32_t x = i % 2 == 0 ? 0 : kCellWidth + theme::kGrid;
    const int32_t width = alone ? kMonitorInner : kCellWidth;
    const int32_t y = top + static_cast<int32_t>(i / 2) * kCellHeight;
    list.Add({kMonitorName,
              kNoItem,
              kLabel,
              {x, y, width, kNameHeight},
              theme::kCaption,
              section.values[i].name});
    MenuNode& value = list.Add({kMonitorValue,
                                kNoItem,
                                kLabel,
                                {x, y + kNameHeight, width, kValueHeight},
                                theme::kLabel,
                                section.values[i].value});
    Window().monitor_values.push_back({&value, section.values[i].value, section.values[i].reading});
  }
  return top + static_cast<int32_t>((count + 1) / 2) * kCellHeight + theme::kGrid;
}

// One value a tick, so that a slow sensor never holds up the screen: all of them within as many
// ticks as there are values. The reading goes into the value's string, where every screen that
// shows it finds it.
void RefreshHardwareMonitorValue() {
  AdvancedWindow& window = Window();
  if (window.monitor_values.empty() || !IsShown(window.tree.get())) return;
  // Reading a sensor is slow; while the pointer is held or moving, the screen follows it first.
  if (IsPointerBusy()) return;
  window.monitor_cursor %= window.monitor_values.size();
  MonitorReading& shown = window.monitor_values[window.monitor_cursor++];
  std::u16string text;
  utilities::kBoardInfoProviders.get_board_info_text(shown.reading, text, nullptr);
  MenuNode* node = shown.node.get();
  if (text.empty() || !node) return;
  const auto stored =
      engine::SetHiiStringAllLanguages(engine::OwnStrings(), shown.string_id, text.c_str());
  if (!stored) return;
  node->SetStringId(shown.string_id);
  ApplyTreeChanges(node);
}

void BuildHardwareMonitorPanel(MenuNode& list) {
  int32_t top = 0;
  for (const MonitorSection& section : kMonitorSections) {
    if (!section.values.empty()) top = AddMonitorSection(list, section, top);
  }
  list.item().on_tick = RefreshHardwareMonitorValue;
}

// Another driver that asked through SendForm for its form sets has a tab for each of them.
bool IsSentFormSet(const engine::PageInfo& page) {
  return !engine::CurrentFormRequest().handles.empty() && page.handle &&
         !page.flags.Has(PageFlag::kLink) && page.parent_page_id == kRootPage &&
         IsFirstOfFormSet(page);
}

bool IsTabPage(const engine::PageInfo& page, PageId top_page) {
  if (IsSentFormSet(page)) return true;
  if (BoardFormIdOf(page) == 0 || page.form_id == board_form::kTop) return false;
  if (page.flags.Has(PageFlag::kLink)) return false;
  return page.parent_page_id == top_page || page.parent_page_id == kRootPage;
}

void BuildMenuTabs(AdvancedWindow& window) {
  MenuNode& bar = (*window.tree)[kTabBar];
  const int32_t tabs = static_cast<int32_t>(std::size(board_form::kTabs));
  // The bar's spacing lies between the tabs, so that all of them fit without scrolling.
  constexpr int32_t kSpacing = theme::kGrid / 2;
  const int32_t width = (1024 - 2 * kMargin - (tabs - 1) * kSpacing) / tabs;
  for (const PagePtr& page : engine::LivePages()) {
    if (!IsTabPage(*page, window.top_page)) continue;
    MenuNode& tab = bar.Add({kTab,
                             kNoItem,
                             kButton,
                             {0, 0, width, kTabBarHeight},
                             theme::kFlatButton,
                             0,
                             nullptr,
                             kTakesFocus});
    const PageId id = page->page_id;
    tab.item().read_value = [id]() -> toolkit::Value {
      const PagePtr shown = FindPageByPageId(id);
      return shown ? GetPageTitle(*shown) : std::u16string();
    };
    tab.item().on_commit = [id](const auto&) { MenuTabSelected(id); };
    window.tabs.push_back({.page = id, .last_shown = id, .node = &tab});
  }
}

// Each key that the legend names is a button that does what the key does, so that a pointer
// alone reaches all of them. The legend lists the keys in this order, a wide gap apart. The buttons
// never take the focus, so that the key goes to what the keyboard would give it to.
constexpr KeyRecord kLegendKeys[] = {
    {.scan_code = SCAN_RIGHT}, {.scan_code = SCAN_DOWN}, {.character = CHAR_CARRIAGE_RETURN},
    {.character = u'+'},       {.scan_code = SCAN_F2},   {.scan_code = SCAN_F5},
    {.scan_code = SCAN_F10},   {.scan_code = SCAN_ESC},
};
constexpr std::u16string_view kLegendGap = u"    ";
constexpr auto kLegendButton =
    theme::Extend(theme::kFlatButton, {{kTextSize, theme::kCaptionSize}});
constexpr toolkit::Attribute kClickedNotFocused[] = {{kActivateWhenUnfocusable, true}};

std::vector<std::u16string_view> SplitLegend(std::u16string_view legend) {
  std::vector<std::u16string_view> keys;
  while (!legend.empty()) {
    const size_t gap = legend.find(kLegendGap);
    keys.push_back(legend.substr(0, gap));
    if (gap == std::u16string_view::npos) break;
    legend.remove_prefix(gap + kLegendGap.size());
    while (legend.starts_with(u' ')) legend.remove_prefix(1);
  }
  return keys;
}

// The row's width is shared out by the length of each key's text.
void BuildKeyLegend(MenuNode& legend) {
  const std::u16string text = engine::OwnText(strings::kKeyLegend);
  const std::vector<std::u16string_view> keys = SplitLegend(text);
  size_t letters = 0;
  for (const std::u16string_view key : keys) letters += key.size();
  if (letters == 0) return;
  int32_t x = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto width = static_cast<int32_t>(kLegendWidth * keys[i].size() / letters);
    MenuNode& button = legend.Add({kLegendKey,
                                   kNoItem,
                                   kButton,
                                   {x, 0, width, kLegendHeight},
                                   kLegendButton,
                                   0,
                                   nullptr,
                                   kClickedNotFocused});
    button.SetText(keys[i]);
    button.item().takes_focus = false;
    x += width;
    if (i >= std::size(kLegendKeys))
      continue;  // A key that this window does not know is only shown.
    const KeyRecord key = kLegendKeys[i];
    button.item().on_commit = [key](const auto&) { toolkit::App().DispatchKey(key); };
  }
}

// The top bar's tools. Each does what its key does, so that the pointer reaches all of them, and
// the keyboard walks them: Tab into the bar, then the arrows from one to the next.
struct TopBarTool {
  ItemId id;
  EFI_STRING_ID text;
  void (*open)();
  EFI_STRING_ID tooltip = 0;             // Shown while the pointer is over the tool.
  void (*pointer)(bool over) = nullptr;  // In place of the tooltip: the tool shows its own.
};

MenuNode& ToolNode(ItemId id) { return (*Window().tree)[id]; }

void LanguageButton() { ShowLanguagePopup(ToolNode(kLanguageTool)); }
void LightingButton() { ShowLightingPopup(ToolNode(kLightingTool)); }

// Below the button, where the pointer leaves the button free.
void FaqButton() {
  const toolkit::CView* button = ToolNode(kFaqTool).view();
  if (!button) return;
  constexpr int32_t kBubbleWidth = 30 * theme::kGrid;
  ShowTooltip(engine::OwnText(strings::kEasyFaqBubble),
              {button->GetAbsX(), button->GetAbsY() + button->GetHeight()}, kBubbleWidth);
}

void FaqPointer(bool over) { over ? FaqButton() : HideTooltip(); }

void OpenTuningTool() { OpenTuningWizard(); }

constexpr TopBarTool kBoardTools[] = {
    {kLanguageTool, strings::kLanguageName, LanguageButton, strings::kLanguageToolTip},
    {kPinlistTool, strings::kPinlistToolButton, PinlistHotKey, strings::kPinlistToolTip},
    {kFanTool, strings::kFanToolButton, OpenFanPage, strings::kFanToolTip},
    {kTuningTool, strings::kEasyTuningWizardButton, OpenTuningTool, 0, TuningWizardButtonPointer},
    {kSearchTool, strings::kEasySearchButton, SearchHotKey, strings::kSearchTitle},
};
constexpr TopBarTool kSetupTools[] = {
    {kLightingTool, strings::kEasyLightingButton, LightingButton, strings::kLightingToolTip},
    {kEasyModeTool, strings::kEasyEasyModeButton, QvModeButton},
    {kHotKeysTool, strings::kHotKeysToolButton, GeneralHelpHotKey, strings::kHotKeysToolTip},
    {kLastModifiedTool, strings::kLastModifiedButton, ShowLastModified},
    {kFaqTool, strings::kEasyFaqButton, FaqButton, 0, FaqPointer},
};
constexpr std::span<const TopBarTool> kToolRows[] = {kBoardTools, kSetupTools};

void AddTopBarTools(MenuNode& bar) {
  for (const std::span<const TopBarTool> row : kToolRows) {
    for (const TopBarTool& tool : row) {
      MenuNode& button = bar.Add({tool.id,
                                  kTopBar,
                                  toolkit::FactoryType::kButton,
                                  {},
                                  kToolLook,
                                  tool.text,
                                  tool.open,
                                  kTakesFocus});
      button.AddAttributes({{toolkit::AttributeId::kReportPointer, true}});
      button.item().tooltip = tool.tooltip;
      if (tool.pointer) button.item().on_pointer = tool.pointer;
      // What a tool showed in a bubble goes when the keyboard moves on.
      button.item().on_focus = [](bool gained) {
        if (!gained) HideTooltip();
      };
    }
  }
}

int32_t ToolWidth(const TopBarTool& tool) {
  const graphics::Paint paint{.typeface = &toolkit::GuiFontTable().Find(),
                              .text_size = theme::kCaptionSize};
  return toolkit::MeasureTextWidth(engine::OwnText(tool.text), paint) + 2 * kToolPadding;
}

// Each row ends at the clock, each tool as wide as its text in the language of the moment.
void ArrangeTopBarTools(MenuNode& bar) {
  int32_t top = kToolRowsTop;
  for (const std::span<const TopBarTool> row : kToolRows) {
    int32_t right = kClockPlace.x - theme::kGrid;
    for (auto tool = row.rbegin(); tool != row.rend(); ++tool) {
      const int32_t width = ToolWidth(*tool);
      right -= width;
      bar[tool->id].SetPlace({right, top, width, kToolRowHeight});
      right -= kToolSpacing;
    }
    top += kToolRowHeight;
  }
  ApplyTreeChanges(&bar);
}

// The texts whose widths share out a row are laid out again when the language changes.
void FollowLanguage() {
  AdvancedWindow& window = Window();
  if (!window.tree) return;
  const std::string language = engine::CurrentLanguageCode();
  if (language == window.laid_out_language) return;
  window.laid_out_language = language;
  ArrangeTopBarTools((*window.tree)[kTopBar]);
  MenuNode& legend = (*window.tree)[kKeyLegend];
  legend.RemoveChildren();
  BuildKeyLegend(legend);
  ApplyTreeChanges(&legend);
}

void RefreshShownPage() {
  AdvancedWindow& window = Window();
  MenuNode* page = CurrentPageNode();
  if (!page || !IsShown(window.tree.get())) return;
  FollowLanguage();
  if (window.lists_changed) return RebuildShownLists();
  if (RefreshTimedQuestions(*page)) ApplyTreeChanges(page);
}

// The window's fixed parts with the top bar's tools and clock; the tabs and the hardware monitor
// are filled in from the engine's pages and the board.
MenuTree BuildAdvancedModeTree() {
  MenuTree tree = BuildMenuTree(kWindowLayout);
  tree->item().on_tick = RefreshShownPage;
  tree->item().on_cancel = ExitCurrentForm;
  MenuNode& bar = (*tree)[kTopBar];
  AddTopBarTools(bar);
  bar.Add(kClockRecord).item().on_commit = [](const auto&) { ShowDateTimeDialog(); };
  return tree;
}

}  // namespace

MenuTab* FindTabOfPage(PageId page) {
  AdvancedWindow& window = Window();
  const std::vector<PagePtr> path = GetPagePath(page);
  for (const PagePtr& above : path) {
    for (MenuTab& tab : window.tabs) {
      if (tab.page == above->page_id) return &tab;
    }
  }
  // Another driver's forms hang below the page that lists them.
  const PageId driver_forms = engine::Tables().driver_forms_page_id;
  const bool other_driver = !path.empty() && path.front()->flags.Has(PageFlag::kOtherDriver) &&
                            path.front()->parent_page_id == kRootPage;
  if (other_driver && driver_forms != kRootPage && driver_forms != page)
    return FindTabOfPage(driver_forms);
  return nullptr;
}

void ShowHelpText(std::u16string_view text) {
  MenuNode* tree = AdvancedModeTree();
  if (!tree) return;
  std::u16string& shown = Window().help_text;
  if (shown == text) return;
  shown = text;
  MenuNode& help = (*tree)[kHelpLine];
  help.SetText(text);
  ApplyTreeChanges(&help);
  // Another question's help is read from its start, wherever the last one was scrolled to.
  if (auto* area = (*tree)[kHelpArea].WidgetAs<toolkit::CVerticalListContainer>())
    area->ScrollToOrigin();
}

void BuildAdvancedModeWindow() {
  AdvancedWindow& window = Window();
  window = {};
  TakeSetupEntryValues();
  if (const PagePtr top = FindBoardPage(board_form::kTop)) window.top_page = top->page_id;
  window.tree = BuildAdvancedModeTree();
  BuildHardwareMonitorPanel((*window.tree)[kMonitorList]);
  BuildMenuTabs(window);
}

MenuNode* AdvancedModeTree() { return Window().tree.get(); }

void QvModeButton() {
  Window().focus = Menus().focus_descriptor;
  EnterQvMode();
}

namespace {

// The form that SendForm named, in one of the form sets that it asked for.
PagePtr SentFormPage() {
  const engine::FormRequest& request = engine::CurrentFormRequest();
  if (request.handles.empty() || request.form_id == 0) return nullptr;
  const auto& form_sets = engine::Tables().form_set_guid_list;
  for (const PagePtr& page : engine::LivePages()) {
    if (page->form_id != request.form_id || std::ranges::count(request.handles, page->handle) == 0)
      continue;
    const bool in_form_set =
        !request.form_set_guid || (page->form_set_index < form_sets.size() &&
                                   form_sets[page->form_set_index].guid == *request.form_set_guid);
    if (in_form_set) return page;
  }
  return nullptr;
}

}  // namespace

void OpenAdvancedModeWindow() {
  AdvancedWindow& window = Window();
  if (!window.tree) return;
  FollowLanguage();
  SwitchToTree(*window.tree);
  const PagePtr start = FindBoardPage(board_form::kMain);
  if (const PagePtr sent = SentFormPage()) {
    SelectPageById(sent->page_id);
  } else if (start) {
    SelectPageById(start->page_id);
  } else if (!window.tabs.empty()) {
    SelectPageById(window.tabs.front().page);
  }
}

void ShowAdvancedMode() {
  AdvancedWindow& window = Window();
  if (!window.tree) return;
  FollowLanguage();
  RefreshTreeValues(window.tree.get());
  SwitchToTree(*window.tree, window.focus.get());
}

}  // namespace vorn::frontend
