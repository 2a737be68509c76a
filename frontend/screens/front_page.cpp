#include "frontend/screens/front_page.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/session.h"
#include "frontend/screens/boot_entry_text.h"
#include "frontend/screens/boot_menus.h"
#include "frontend/screens/graphical_setup.h"
#include "frontend/screens/setup_exit.h"
#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/protocols/order_variables.h"
#include "post/boot/boot_entries.h"
#include "post/boot/device_kind.h"
#include "post/boot/launch.h"
#include "post/boot/option_lists.h"
#include "resources/strings/exits.h"
#include "resources/strings/setup.h"
#include "toolkit/core/application.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using toolkit::Attribute;
using toolkit::AttributeId;
using toolkit::ItemOrder;
using enum front_page::StartItem;
using enum front_page::BootOrderItem;
using enum front_page::BbsItem;

constexpr int32_t kTileWidth = 152;
constexpr int32_t kTileHeight = 122;
constexpr Attribute kTileLook[] = {{AttributeId::kWidth, kTileWidth},
                                   {AttributeId::kHeight, kTileHeight},
                                   {AttributeId::kFocusable, true}};

void OpenSetup() { EnterAdvancedMode(); }
void LeaveSetup() { toolkit::App().Quit(); }
void OpenShell();
void OpenBootOrderPage();
void OpenBbsMenu();

constexpr LayoutRecord kFrontPageLayout[] = {
    {kFrontRoot, kNoItem, kPage, kWholeScreen, theme::kScreen},
    {kFrontStrip, kFrontRoot, kStack, {90, 105, 844, 508}, theme::kRowStack},
    {kFrontNotice,
     kFrontRoot,
     kLabel,
     {90, 705, 600, 20},
     theme::kSecondaryLabel,
     strings::kFrontPageNotice},
    {kFrontStart, kFrontRoot, kLabel, {90, 50, 400, 50}, theme::kTitle, strings::kFrontPageStart},
};

// The stored order numbers the tiles from 5, as their records stand in the page's full table,
// behind the root, the background, the strip and the two labels.
constexpr uint16_t kFirstTileNumber = 5;
constexpr LayoutRecord kTiles[] = {
    {kSetupTile,
     kFrontStrip,
     kButton,
     {},
     theme::kDraggedItem,
     strings::kFrontPageSetup,
     OpenSetup,
     kTileLook},
    {kExitTile,
     kFrontStrip,
     kButton,
     {},
     theme::kDraggedItem,
     strings::kFrontPageExit,
     LeaveSetup,
     kTileLook},
    {kShellTile,
     kFrontStrip,
     kButton,
     {},
     theme::kDraggedItem,
     strings::kFrontPageShell,
     OpenShell,
     kTileLook},
    {kBootOrderTile,
     kFrontStrip,
     kButton,
     {},
     theme::kDraggedItem,
     strings::kFrontPageBootOrder,
     OpenBootOrderPage,
     kTileLook},
    {kBbsMenuTile,
     kFrontStrip,
     kButton,
     {},
     theme::kDraggedItem,
     strings::kFrontPageBbsMenu,
     OpenBbsMenu,
     kTileLook},
};
// The tiles whose order is stored.
constexpr size_t kFrontPageOrderCount = std::size(kTiles);

bool IsTileNumber(uint16_t number) {
  return number >= kFirstTileNumber && number < kFirstTileNumber + kFrontPageOrderCount;
}

// The two boot pages begin alike: a back button that asks first, and a title beside it.
constexpr Place kBackPlace{40, 80, 0, 0};
constexpr Place kTitlePlace{180, 80, 400, 40};

template <ExitAction action>
void AskBeforeLeaving() {
  SetGuiMessageBoxTexts(engine::prompts::kSaveAndExit, action);
  ShowConfirmationBox();
}

constexpr LayoutRecord BackButton(ItemId id, ItemId root, void (*leave)()) {
  return {id, root, kButton, kBackPlace, theme::kButton, strings::kBackButton, leave};
}

constexpr void (*LeaveBootOrderPage)() = AskBeforeLeaving<ExitAction::kSaveBootOrder>;
constexpr LayoutRecord kBootOrderLayout[] = {
    {kBootRoot, kNoItem, kPage, kWholeScreen, theme::kScreen},
    BackButton(kBootBack, kBootRoot, LeaveBootOrderPage),
    {kBootTitle, kBootRoot, kLabel, kTitlePlace, theme::kTitle, strings::kBootPageTitle},
    {kBootSide, kBootRoot, kVerticalList, {40, 140, 280, 568}, theme::kList},
    {kBootSideItem,
     kBootSide,
     kLabel,
     {0, 0, 280, 40},
     theme::kSecondaryLabel,
     strings::kBootOrderHint},
    {kBootList, kBootRoot, kStack, {340, 130, 580, 568}, theme::kColumnStack},
};
constexpr int32_t kEntryWidth = 530;
constexpr int32_t kEntryHeight = 50;

constexpr void (*LeaveBbsMenu)() = AskBeforeLeaving<ExitAction::kLeaveBbsMenu>;
constexpr LayoutRecord kBbsMenuLayout[] = {
    {kBbsRoot, kNoItem, kPage, kWholeScreen, theme::kScreen},
    BackButton(kBbsBack, kBbsRoot, LeaveBbsMenu),
    {kBbsTitle, kBbsRoot, kLabel, kTitlePlace, theme::kTitle, strings::kBbsMenuTitle},
    {kBbsList, kBbsRoot, kVerticalList, {340, 130, 580, 568}, theme::kList},
};

struct FrontPages {
  MenuTree front_page;
  MenuTree boot_order_menu;
  MenuTree bbs_menu;
  std::optional<std::vector<uint16_t>> tile_order;  // Tile numbers, until saved.
  std::optional<std::vector<uint16_t>> pending_boot_order;
};

FrontPages& Pages() { return Session<FrontPages>(); }

// The stored order, if it names each tile once; the table's order otherwise.
std::vector<uint16_t> ReadTileOrder() {
  std::vector<uint16_t> table(kFrontPageOrderCount);
  for (size_t i = 0; i < kFrontPageOrderCount; ++i)
    table[i] = static_cast<uint16_t>(kFirstTileNumber + i);
  const auto stored = uefi::GetVariableAlloc(kFrontPageOrderVariable);
  if (!stored || stored->data.size() != kFrontPageOrderCount * sizeof(uint16_t)) return table;
  auto order = ByteReader(stored->data).ReadArray<uint16_t>(kFrontPageOrderCount);
  if (!order || !std::ranges::all_of(*order, IsTileNumber)) return table;
  std::vector<uint16_t> sorted = *order;
  std::ranges::sort(sorted);
  return sorted == table ? *order : table;
}

// Whether `moved` is `shown` in another order, as a drag reports it.
bool IsReordering(std::vector<uint16_t> moved, std::vector<uint16_t> shown) {
  std::ranges::sort(moved);
  std::ranges::sort(shown);
  return moved == shown;
}

// + moves the focused item of a list one place towards its start, - towards its end, as the text
// setup's order questions do. The moved number, or none.
std::optional<uint16_t> MoveFocusedItem(const MenuNode& list, std::vector<uint16_t>& order,
                                        const KeyRecord& key) {
  const int step = key.character == u'+' ? -1 : key.character == u'-' ? 1 : 0;
  const toolkit::CView* focused = toolkit::App().GetFocusedView();
  const auto& items = list.children();
  const auto at = std::ranges::find_if(
      items, [&](const auto& item) { return item->view() && item->view() == focused; });
  if (step == 0 || at == items.end() || order.size() != items.size()) return std::nullopt;
  const ptrdiff_t from = at - items.begin();
  const ptrdiff_t to = from + step;
  if (to < 0 || to >= static_cast<ptrdiff_t>(order.size())) return std::nullopt;
  std::swap(order[from], order[to]);
  return order[to];
}

// A stack names its items by the order it is given, so the items it names must have their widgets
// first.
void ApplyNewItems(MenuNode& tree, MenuNode& stack, const std::vector<uint16_t>& order) {
  ApplyTreeChanges(&tree);
  stack.SetValue(ItemOrder(order));
  ApplyTreeChanges(&tree);
}

void AddTiles(MenuNode& strip, const std::vector<uint16_t>& order) {
  strip.RemoveChildren();
  for (const uint16_t number : order) strip.Add(kTiles[number - kFirstTileNumber]);
  strip.SetValue(ItemOrder(order));
}

void MoveFocusedTile(const KeyRecord& key) {
  FrontPages& pages = Pages();
  std::vector<uint16_t> order = pages.tile_order.value_or(ReadTileOrder());
  MenuNode& strip = (*pages.front_page)[kFrontStrip];
  const auto moved = MoveFocusedItem(strip, order, key);
  if (!moved) return;
  pages.tile_order = order;
  AddTiles(strip, order);
  ApplyNewItems(*pages.front_page, strip, order);
  if (MenuNode* tile = strip.FindNodeById(kTiles[*moved - kFirstTileNumber].id);
      tile && tile->view())
    FocusNode(*tile);
}

MenuTree BuildFrontPageTree(const std::vector<uint16_t>& order) {
  MenuTree tree = BuildMenuTree(kFrontPageLayout);
  // The redirected console goes away behind it, as behind the boxes and lists.
  tree->is_popup = true;
  MenuNode& strip = (*tree)[kFrontStrip];
  AddTiles(strip, order);
  strip.item().on_commit = [](const toolkit::ControlEvent& event) {
    const auto* moved = event.As<ItemOrder>();
    if (!moved || !IsReordering(*moved, ReadTileOrder())) return;
    Pages().tile_order = *moved;
    (*Pages().front_page)[kFrontStrip].SetValue(*moved);
  };
  tree->item().on_key = MoveFocusedTile;
  return tree;
}

std::vector<uint16_t> ShownBootOrder() {
  if (const auto& pending = Pages().pending_boot_order) return *pending;
  const auto stored = uefi::GetVariableAlloc(kBootOrderVariable);
  if (!stored) return {};
  return ByteReader(stored->data).ReadArray<uint16_t>(stored->data.size() / 2).ValueOr({});
}

// One button for each option of the order, in the order's sequence.
void AddBootOrderEntries(MenuNode& list, const std::vector<uint16_t>& order) {
  list.RemoveChildren();
  ItemOrder ids;
  for (size_t position = 0; position < order.size(); ++position) {
    const uint16_t number = order[position];
    const ItemId id = front_page::kFirstBootEntry + static_cast<ItemId>(position);
    MenuNode& entry =
        list.Add({id, kBootList, kButton, {0, 0, kEntryWidth, kEntryHeight}, theme::kDraggedItem});
    entry.SetText(BootEntryText(number));
    ids.push_back(number);
  }
  list.SetValue(ids);
}

void ShowBootOrder(const std::vector<uint16_t>& order, std::optional<uint16_t> focus) {
  MenuNode& list = (*Pages().boot_order_menu)[kBootList];
  AddBootOrderEntries(list, order);
  ApplyNewItems(*Pages().boot_order_menu, list, order);
  // The entry that was moved keeps the focus; on opening, the first has it.
  const MenuItemDescriptor* focused =
      list.children().empty() ? nullptr : &list.children().front()->descriptor();
  for (size_t position = 0; focus && position < order.size(); ++position) {
    if (order[position] == *focus) focused = &list.children()[position]->descriptor();
  }
  ShowMenuTree(Pages().boot_order_menu.get(), focused);
}

void MoveFocusedBootEntry(const KeyRecord& key) {
  std::vector<uint16_t> order = ShownBootOrder();
  const auto moved = MoveFocusedItem((*Pages().boot_order_menu)[kBootList], order, key);
  if (!moved) return;
  Pages().pending_boot_order = order;
  ShowBootOrder(order, *moved);
}

MenuTree BuildBootOrderMenuTree() {
  MenuTree tree = BuildMenuTree(kBootOrderLayout);
  (*tree)[kBootList].item().on_commit = [](const toolkit::ControlEvent& event) {
    const auto* moved = event.As<ItemOrder>();
    if (!moved || !IsReordering(*moved, ShownBootOrder())) return;
    Pages().pending_boot_order = *moved;
    (*Pages().boot_order_menu)[kBootList].SetValue(*moved);
  };
  tree->item().on_cancel = LeaveBootOrderPage;
  tree->item().on_key = MoveFocusedBootEntry;
  return tree;
}

void OpenBootOrderPage() { ShowBootOrder(ShownBootOrder(), std::nullopt); }

MenuTree BuildBbsMenuTree() {
  MenuTree tree = BuildMenuTree(kBbsMenuLayout);
  tree->item().on_cancel = LeaveBbsMenu;
  return tree;
}

// The entries as they stand when the menu opens; a hidden one has no name, and no row.
void OpenBbsMenu() {
  IgnoreError(post::BuildBootNowList());  // A list that cannot be built is shown empty.
  MenuNode& list = (*Pages().bbs_menu)[kBbsList];
  list.RemoveChildren();
  const size_t count = post::BootNow().entries.size();
  for (size_t index = 0; index < count; ++index) {
    const auto name = post::GetBootEntryNameWithKind(index);
    if (!name) continue;
    MenuNode& entry = list.Add({kFirstBbsEntry + static_cast<ItemId>(index),
                                kBbsList,
                                kButton,
                                {0, 0, kEntryWidth, kEntryHeight},
                                theme::kRowButton});
    entry.SetText(*name);
    entry.item().on_commit = [index](const auto&) { BootFromSetup(index); };
  }
  ApplyTreeChanges(Pages().bbs_menu.get());
  const MenuItemDescriptor* first =
      list.children().empty() ? nullptr : &list.children().front()->descriptor();
  ShowMenuTree(Pages().bbs_menu.get(), first);
}

void OpenShell() {
  LaunchFrontPageShell();
  ShowCurrentTree();
}

}  // namespace

void BuildFrontPageTrees() {
  FrontPages& pages = Pages();
  pages.tile_order = ReadTileOrder();
  pages.front_page = BuildFrontPageTree(*pages.tile_order);
  pages.boot_order_menu = BuildBootOrderMenuTree();
  pages.bbs_menu = BuildBbsMenuTree();
}

MenuNode* FrontPageTree() { return Pages().front_page.get(); }
MenuNode* BootOrderMenuTree() { return Pages().boot_order_menu.get(); }
MenuNode* BbsMenuTree() { return Pages().bbs_menu.get(); }

void ShowFrontPage(FrontPageShow how) {
  MenuNode* tree = FrontPageTree();
  if (!tree) return;
  if (how == FrontPageShow::kMakeCurrent) return SwitchToTree(*tree, &tree->descriptor());
  ShowMenuTree(tree, &tree->descriptor());
}

EFI_STATUS SaveFrontPageOrder() {
  FrontPages& pages = Pages();
  if (!pages.tile_order) return EFI_SUCCESS;
  TRY(uefi::SetVariable(kFrontPageOrderVariable, uefi::kPersistentRunTime,
                        AsBytes(std::span(*pages.tile_order))));
  // Kept until it is stored, so that the next save tries again.
  pages.tile_order.reset();
  return EFI_SUCCESS;
}

std::optional<std::vector<uint16_t>> TakePendingBootOrder() {
  return std::exchange(Pages().pending_boot_order, std::nullopt);
}

}  // namespace vorn::frontend
