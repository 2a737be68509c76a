// What the advanced-mode window knows between its handlers: its tree, its tabs and the pages
// that have been built in it. It lasts for one run of setup.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/variables/shown_state.h"
#include "frontend/menu/menu_node.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/menu/session.h"
#include "toolkit/core/deferred_call.h"
#include "utilities/board_info.h"

namespace vorn::frontend {

struct MenuTab {
  PageId page = kRootPage;        // The top-level page that the tab stands for.
  PageId last_shown = kRootPage;  // The page of it that was shown last, perhaps a sub-page.
  size_t favourites_depth = 0;    // For the favourites tab: how far below it that page lies.
  // The way in to that page, which Back and the title follow again when the tab is chosen again.
  std::vector<PageId> way_in;
  toolkit::Weak<MenuNode> node;
};

// The question last focused on a page, by the keys that outlast a new parse of its forms.
struct RememberedQuestion {
  uint16_t key = 0;
  uint16_t skipped_opcode_count = 0;
  // The entries of a list share their keys and differ by the value that their condition compares.
  uint16_t entry = 0;
};

// A value of the hardware-monitor panel, and the board's reading that fills it.
struct MonitorReading {
  toolkit::Weak<MenuNode> node;
  EFI_STRING_ID string_id = 0;
  utilities::BoardInfoItem reading{};
};

// What a page's rows were made from: the form, which a driver that updates its forms replaces, and
// a control for each row, the entries of the page's lists among them.
struct PageRows {
  std::weak_ptr<const engine::PageInfo> form;
  std::vector<ControlPtr> controls;
  std::optional<engine::ShownState> filled;  // What its widgets were last filled from.
};

struct AdvancedWindow {
  MenuTree tree;
  std::vector<MenuTab> tabs;
  std::map<PageId, toolkit::Weak<MenuNode>> pages;
  std::map<PageId, PageRows> page_rows;
  std::map<PageId, RememberedQuestion> remembered;
  PageId top_page = kRootPage;  // The board's first form, which is never shown.
  PageId current_page = kNoPage;
  toolkit::Weak<MenuItemDescriptor> focus;
  toolkit::Weak<MenuItemDescriptor> help_row;  // Whose help the help line shows.
  std::u16string help_text;                    // What the help line shows.
  std::vector<MonitorReading> monitor_values;
  size_t monitor_cursor = 0;      // The value that the panel's next tick reads.
  std::string laid_out_language;  // The top bar's tools and the key legend were measured in it.
  // The machine's lists changed while a row was busy: the shown page makes its rows anew later.
  bool lists_changed = false;
  // The shown page went with its driver's forms: at the end of the pass another takes its place,
  // unless the forms came back at once.
  toolkit::Ref<toolkit::CDeferredCall> replace_removed_page;
  // While the favourites tab leads: how many pages deep below it the user went, so that the way
  // back ends on the favourites.
  std::optional<size_t> favourites_depth;
  // The pages that the user went through, one link after another, to the one shown, the nearest
  // last: Back and the title follow them, as a form may be reached from several others. Empty
  // when the page was reached by a tab or a jump.
  std::vector<PageId> way_in;
};

inline AdvancedWindow& Window() { return Session<AdvancedWindow>(); }

// The tab whose page is this one or lies above it; null for a page outside every tab.
MenuTab* FindTabOfPage(PageId page);

// Fills the help line.
void ShowHelpText(std::u16string_view text);

}  // namespace vorn::frontend
