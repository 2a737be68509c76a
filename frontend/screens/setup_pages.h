// The engine's pages inside the advanced-mode window, and the ways from one to another.
#pragma once

#include <memory>

#include "frontend/menu/menu_node.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/menu/ports.h"

namespace vorn::frontend {

// Null while no page is shown.
MenuNode* CurrentPageNode();

// Within the window, which stays where it is among the trees. A page that cannot be shown leaves
// the current one.
void ShowSetupPage(PageId page);

// The same, and the window becomes the current tree and is shown.
void SelectPageById(PageId page);

// Shows the window on the control's page, with the focus on the control.
void GoToQuestion(const engine::ControlInfo& control);

// The page that the tab of that top-level page showed last.
void SelectTabPage(PageId top_page);

// The same when the user picks a tab: unless the user turned it off, the new page slides in.
void MenuTabSelected(PageId top_page);

// As if the user had chosen the tab of that board form.
void SelectMenuTab(EFI_FORM_ID form_id);

// Goes to the parent page; at the top it asks whether to leave without saving.
void ExitCurrentForm();

// Makes the rows of the shown page anew if it has lists, after they changed. Not from within a
// row's own event, whose widget it destroys.
void RebuildShownLists();

// The engine took the page away with its driver's forms: the node made from it goes, and a page
// that is shown gives way to the page under which other drivers' forms hang.
void ReleaseRemovedPage(const engine::PageInfo& page);

// Gives the favourites tab these rows.
void BuildFavouritesTabRows(std::vector<ControlPtr> controls);

// What the control rows set going.
std::unique_ptr<PagesPort> MakePages();

}  // namespace vorn::frontend
