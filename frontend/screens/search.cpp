#include "frontend/screens/search.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "engine/variables/condition_question.h"
#include "engine/variables/control_values.h"
#include "frontend/menu/control_rows.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/dialog_frame.h"
#include "frontend/screens/easy_mode.h"
#include "frontend/screens/setup_exit.h"
#include "platform/base/format.h"
#include "platform/protocols/board_forms.h"
#include "resources/strings/easy_mode.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;

enum : ItemId { kScreen = 12, kCard = 15, kTitle = 16, kQuery, kOk, kExit, kNote, kRule, kResults };

constexpr size_t kQueryLength = 32;

// Pages that are only reached through the board's tools, or never shown: their settings are not
// offered out of their context.
constexpr EFI_FORM_ID kUnsearchedForms[] = {
    10076, 10005, 10075, 10355, 10261, 10039, 10025, 10022, 10023, 10024, 10259, 10027,
    10028, 10275, 10042, 10065, 10066, 10071, 10068, 10069, 10050, 10051, 10052, 10053,
};

constexpr int32_t kCardWidth = 100 * theme::kGrid;
constexpr int32_t kCardHeight = 84 * theme::kGrid;
constexpr int32_t kInset = dialog::kInset;
constexpr int32_t kInner = kCardWidth - 2 * kInset;
constexpr int32_t kQueryTop = dialog::kMessageTop;
constexpr int32_t kQueryWidth = kInner - theme::kPushButtonWidth - theme::kGrid;
constexpr int32_t kNoteTop = kQueryTop + theme::kValueHeight + 2 * theme::kGrid;
constexpr int32_t kNoteHeight = 6 * theme::kGrid;
constexpr int32_t kRuleTop = kNoteTop + kNoteHeight + theme::kGrid;
constexpr int32_t kResultsTop = kRuleTop + 2 * theme::kGrid;
constexpr int32_t kResultsHeight = dialog::ButtonTop(kCardHeight) - theme::kGrid - kResultsTop;
constexpr toolkit::Attribute kQueryLimits[] = {{toolkit::AttributeId::kFocusable, true}};

constexpr LayoutRecord kSearchLayout[] = {
    dialog::Shade(kScreen),
    dialog::Card(kCard, kScreen, kCardWidth, kCardHeight),
    dialog::Heading(kTitle, kCard, kCardWidth, strings::kSearchTitle),
    {kQuery,
     kCard,
     kTextInput,
     {kInset, kQueryTop, kQueryWidth, theme::kValueHeight},
     theme::kTextInput,
     0,
     nullptr,
     kQueryLimits},
    {kOk,
     kCard,
     kButton,
     {kCardWidth - kInset - theme::kPushButtonWidth,
      kQueryTop - (theme::kPushButtonHeight - theme::kValueHeight) / 2, 0, 0},
     theme::kPrimaryButton,
     strings::kSearchOk,
     nullptr,
     dialog::kTakesFocus},
    {kNote,
     kCard,
     kLabel,
     {kInset, kNoteTop, kInner, kNoteHeight},
     theme::kCaption,
     strings::kSearchNote},
    {kRule, kCard, kShape, {kInset, kRuleTop, kInner, 2}, theme::kSeparator},
    {kResults, kCard, kVerticalList, {kInset, kResultsTop, kInner, kResultsHeight}, theme::kList},
    dialog::SecondButton(kExit, kCard, kCardWidth, kCardHeight, strings::kSearchExit),
};

std::u16string UpperCase(std::u16string_view text) {
  std::u16string upper(text);
  std::ranges::transform(upper, upper.begin(), [](char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
  });
  return upper;
}

bool IsSearchedPage(const engine::PageInfo& page) {
  if (!page.handle || page.form_id == 0 || page.controls.empty()) return false;
  if (BoardFormIdOf(page) == 0) return false;
  return std::ranges::find(kUnsearchedForms, page.form_id) == std::end(kUnsearchedForms);
}

bool IsSearchedControl(const engine::ControlInfo& control) {
  switch (control.type) {
    case ControlType::kOneOf:
    case ControlType::kCheckbox:
    case ControlType::kNumeric:
    case ControlType::kString:
      return engine::GetConditionCompareValue(control) == engine::kNoCompareValue;
    default: return false;
  }
}

std::optional<std::u16string> EnglishPrompt(const engine::ControlInfo& control) {
  if (auto english = engine::GetHiiString(control.handle, control.prompt_id, "en-US"))
    return *std::move(english);
  if (auto current = engine::GetHiiString(control.handle, control.prompt_id))
    return *std::move(current);
  return {};
}

void ClearSearchResults(MenuNode& list) {
  DetachTreeWidgets(list);
  list.RemoveChildren();
}

// Live rows, as on the settings' own pages.
void BuildSearchResultRows(MenuNode& list, const std::vector<ControlPtr>& found) {
  const RowOptions options{.width = kInner - theme::kScrollBarRoom};
  for (const ControlPtr& control : found) BuildControlRow(list, control, options);
}

void ShowSearchResults(MenuNode& list, const std::vector<ControlPtr>& found) {
  ClearSearchResults(list);
  BuildSearchResultRows(list, found);
  list.RaiseRefresh(Refresh::kWidgets);
  ApplyTreeChanges(&list);
}

void RunSearch(MenuNode& dialog, std::u16string_view typed) {
  const std::u16string_view query = typed.substr(0, kQueryLength);
  if (!IsQueryLongEnough(query)) {
    TellInDialog(u"", engine::OwnText(strings::kSearchTooShort));
    return;
  }
  const std::vector<ControlPtr> found = BuildSearchIndex(query);
  ShowSearchResults(dialog[kResults], found);
  if (found.empty()) {
    TellInDialog(engine::OwnText(strings::kSearchNotFoundTitle),
                 WideSPrint(engine::OwnText(strings::kSearchNotFound), UpperCase(query)));
  }
}

}  // namespace

bool IsQueryLongEnough(std::u16string_view query) {
  if (query.size() >= 2) return true;
  return query.size() == 1 && query[0] >= u'0' && query[0] <= u'9';
}

std::vector<ControlPtr> BuildSearchIndex(std::u16string_view query) {
  const std::u16string wanted = UpperCase(query);
  std::vector<ControlPtr> found;
  for (const PagePtr& page : engine::LivePages()) {
    if (!IsSearchedPage(*page)) continue;
    for (const ControlPtr& control : page->controls) {
      if (!IsSearchedControl(*control)) continue;
      const auto prompt = EnglishPrompt(*control);
      if (prompt && UpperCase(*prompt).find(wanted) != std::u16string::npos)
        found.push_back(control);
    }
  }
  return found;
}

namespace {

// What the dialog knows while it is open.
struct SearchDialog {
  MenuTree tree;
  std::u16string typed;
  std::optional<std::u16string> searched;
};

void Search(SearchDialog& search) {
  search.searched = search.typed;
  RunSearch(*search.tree, search.typed);
}

void SearchInputCommitted(SearchDialog& search, const toolkit::ControlEvent& event) {
  MenuNode& query = (*search.tree)[kQuery];
  search.typed = TextOf(event);
  query.SetText(search.typed);
  ApplyTreeChanges(&query);
  Search(search);
}

// Leaving the field for the button has committed it already, and searched.
void SearchOk(SearchDialog& search) {
  if (search.searched != search.typed) Search(search);
}

// The opening that ran the dialog has the window behind read the values again, which the rows may
// have changed.
void CloseSearch() { EndModal(); }
void CloseSearchOnEscape() { CloseSearch(); }

// Every opening starts with an empty query.
void BuildSearchTree(SearchDialog& search) {
  search.tree = BuildMenuTree(kSearchLayout);
  MenuNode& dialog = *search.tree;
  MenuNode& query = dialog[kQuery];
  query.SetData(toolkit::TextLimits{0, kQueryLength});
  query.SetText(u"");
  query.item().on_commit = [&search](const toolkit::ControlEvent& event) {
    SearchInputCommitted(search, event);
  };
  dialog[kOk].item().on_commit = [&search](const auto&) { SearchOk(search); };
  dialog[kExit].item().on_commit = [](const auto&) { CloseSearch(); };
  dialog[kCard].item().on_cancel = CloseSearchOnEscape;
  dialog.is_popup = true;
}

}  // namespace

void SearchHotKey() {
  if (!IsShown(AdvancedModeTree()) && !IsShown(EasyModeTree())) return;
  SearchDialog search;
  BuildSearchTree(search);
  RunModalTree(*search.tree, &(*search.tree)[kQuery].descriptor());
  RefreshBothModes();
}

}  // namespace vorn::frontend
