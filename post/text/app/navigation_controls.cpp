#include "post/text/app/navigation_controls.h"

#include <algorithm>

#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "post/core/key_actions.h"
#include "post/text/app/line_controls.h"
#include "post/text/app/text_special_action.h"
#include "post/text/page_host.h"
#include "post/text/popup.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

constexpr char16_t kLinkMark = u'\x25BA';
constexpr char16_t kMoreLeftMark = u'\x25C4';
constexpr char16_t kMoreRightMark = u'\x25BA';
constexpr uint8_t kBarAttribute = TextAttribute(EFI_WHITE, EFI_BLUE);
constexpr uint8_t kCurrentTitleAttribute = TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
constexpr uint8_t kLinkAttribute = TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
constexpr uint8_t kFocusedLinkAttribute = TextAttribute(EFI_WHITE, EFI_BLUE);
constexpr uint8_t kGreyedLinkAttribute = TextAttribute(EFI_DARKGRAY, EFI_LIGHTGRAY);
// A title's blank on either side, and the bar's margin at each end.
constexpr size_t kTitlePadding = 2;
constexpr size_t kBarMargin = 2;
constexpr size_t kEllipsisCells = 3;

bool IsRemoved(const engine::PageInfo& page) {
  return page.handle == nullptr || page.handle == reinterpret_cast<EFI_HII_HANDLE>(0xFFFF);
}

bool IsTopLevel(const engine::PageInfo& page) {
  return page.parent_page_id == kRootPage && page.page_id != kRootPage && !IsRemoved(page) &&
         !page.flags.Has(PageFlag::kLink);
}

}  // namespace

std::optional<PageId> TabsPage(std::span<const engine::PageInfo* const> pages) {
  for (const engine::PageInfo* top : pages) {
    if (!top || !IsTopLevel(*top)) continue;
    for (const engine::PageInfo* page : pages) {
      if (page && !IsRemoved(*page) && page->parent_page_id == top->page_id) return top->page_id;
    }
  }
  return std::nullopt;
}

bool IsBarPage(const engine::PageInfo& page, std::span<const engine::PageInfo* const> pages) {
  if (IsRemoved(page) || page.page_id == kRootPage || page.flags.Has(PageFlag::kLink)) return false;
  const std::optional<PageId> tabs = TabsPage(pages);
  if (tabs && page.page_id == *tabs) return false;
  return page.parent_page_id == kRootPage || (tabs && page.parent_page_id == *tabs);
}

namespace {

std::vector<const engine::PageInfo*> ListedPages() {
  if (const PageHost* host = CurrentPageHost()) return host->PageInfos();
  std::vector<const engine::PageInfo*> pages;
  for (const auto& page : engine::Tables().pages) pages.push_back(page.get());
  return pages;
}

const engine::PageInfo* FindListed(const std::vector<const engine::PageInfo*>& pages, PageId id) {
  for (const engine::PageInfo* page : pages) {
    if (page && page->page_id == id) return page;
  }
  return nullptr;
}

}  // namespace

MenuBarControl::MenuBarControl(PageId own_page) : own_page_(own_page) { Rebuild(); }

void MenuBarControl::Rebuild() {
  items_.clear();
  current_item_ = 0;
  sub_page_mode_ = false;
  // Sized by what is added, so pages that the application gained at run time fit too.
  const std::vector<const engine::PageInfo*> pages = ListedPages();
  for (const engine::PageInfo* page : pages) {
    if (!page || !IsBarPage(*page, pages)) continue;
    if (page->page_id == own_page_) current_item_ = items_.size();
    items_.push_back({page->handle, page->page_id, page->title_id});
  }
  const engine::PageInfo* own = FindListed(pages, own_page_);
  if (!own || IsBarPage(*own, pages)) return;
  sub_page_mode_ = true;
  // Up to the page of the bar that this one hangs below; a loop in the table ends the walk.
  for (size_t steps = 0; own && !IsBarPage(*own, pages) && steps < pages.size(); ++steps)
    own = FindListed(pages, own->parent_page_id);
  for (size_t i = 0; own && i < items_.size(); ++i) {
    if (items_[i].page_id == own->page_id) current_item_ = i;
  }
}

size_t MenuBarControl::BarWidth() const {
  return std::max(area().width, kBarMargin + kTitlePadding) - kBarMargin;
}

size_t MenuBarControl::ItemCells(const MenuBarItem& item) const {
  return std::min(TextCells(engine::HiiText(item.handle, item.title_id)) + kTitlePadding,
                  BarWidth() - kBarMargin);
}

// Bar pages break where the next title would pass the bar; the one shown holds the current title.
MenuBarControl::BarPage MenuBarControl::LayOut() const {
  BarPage page;
  size_t used = 0;
  bool holds_current = false;
  for (size_t i = 0; i < items_.size(); ++i) {
    const size_t cells = ItemCells(items_[i]);
    if (used > 0 && used + cells > BarWidth() - kBarMargin) {
      if (holds_current) {
        page.bar_page_breaks = page.bar_page + 1;
        return page;
      }
      page = {
          .first_shown = i, .shown_count = 0, .bar_page = page.bar_page + 1, .bar_page_breaks = 0};
      used = 0;
    }
    used += cells;
    ++page.shown_count;
    holds_current |= i == current_item_;
  }
  page.bar_page_breaks = page.bar_page;
  return page;
}

EFI_STATUS MenuBarControl::Draw() {
  const CellRect& place = area();
  FillRect({place.column, place.row, BarWidth(), 1}, kBarAttribute);
  MarkRowsDirty(place.row, place.row);
  if (items_.empty()) return EFI_SUCCESS;
  const BarPage page = LayOut();
  if (page.bar_page > 0 && !sub_page_mode_)
    DrawStringAt(place.column, place.row, std::u16string{kMoreLeftMark, u' '}, kBarAttribute);

  size_t column = place.column + 1;
  const size_t end = place.column + BarWidth() - kBarMargin;
  for (size_t i = page.first_shown; i < page.first_shown + page.shown_count && column < end; ++i) {
    const bool current = i == current_item_;
    const size_t cells = ItemCells(items_[i]);
    if (sub_page_mode_ && !current) continue;
    std::u16string title = engine::HiiText(items_[i].handle, items_[i].title_id);
    const size_t room = end - column;
    const bool last = cells > room;
    if (last)
      title =
          CutWithDots(title, room > kTitlePadding + kEllipsisCells ? room - kTitlePadding : room);
    DrawStringAt(column, place.row, u" " + title + u" ",
                 current ? kCurrentTitleAttribute : kBarAttribute);
    column += cells;
    if (last) break;
  }
  // The last column is no part of a fill, so its arrow is cleared here when no page follows.
  const bool more = page.bar_page < page.bar_page_breaks && !sub_page_mode_;
  DrawStringAt(ScreenColumns() - 1, place.row, std::u16string{more ? kMoreRightMark : u' '},
               kBarAttribute);
  return EFI_SUCCESS;
}

EFI_STATUS MenuBarControl::HandleAction(const TextAction& action) {
  PageHost* host = CurrentPageHost();
  if (action.kind != InputKind::kKey || !host || !host->CurrentPageInfo() ||
      host->CurrentPageInfo()->flags.Has(PageFlag::kModal)) {
    return EFI_UNSUPPORTED;
  }
  const KeyAction code = RunKeyActionHook(action.key);
  if (code != KeyAction::kLeft && code != KeyAction::kRight) return EFI_UNSUPPORTED;
  // A sub-page's bar takes the keys and does nothing with them; an empty one leaves them.
  if (items_.empty()) return EFI_UNSUPPORTED;
  if (sub_page_mode_) return EFI_SUCCESS;
  const size_t count = items_.size();
  const size_t next =
      code == KeyAction::kRight ? (current_item_ + 1) % count : (current_item_ + count - 1) % count;
  host->SelectPage(items_[next].page_id);
  return EFI_SUCCESS;
}

std::u16string SubmenuControl::Text() const {
  return std::u16string{kLinkMark, u' '} + engine::HiiText(record_->handle, record_->prompt_id);
}

size_t SubmenuControl::Height() const {
  const size_t width = area().width > kControlIndent ? area().width : kControlIndent + 1;
  return std::max<size_t>(WrapText(Text(), width).size(), 1);
}

EFI_STATUS SubmenuControl::Draw() {
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  const CellRect& place = area();
  const uint8_t attribute =
      focused() ? kFocusedLinkAttribute : (look->greyed ? kGreyedLinkAttribute : kLinkAttribute);
  std::u16string text = Text();
  // The mark stands in the indent, left of the column where prompts start.
  const size_t column = place.column >= kControlIndent ? place.column - kControlIndent : 0;
  const size_t cells = place.width + kControlIndent;
  if (place.height < 2) {
    if (TextCells(text) > cells) text = CutWithDots(text, cells);
    DrawStringAt(column, place.row, text, attribute);
  } else {
    DrawWrappedText({place.column, place.row, place.width, place.height}, text.substr(2),
                    attribute);
    DrawStringAt(column, place.row, text.substr(0, 2), attribute);
  }
  MarkRowsDirty(place.row, place.row + std::max<size_t>(place.height, 1) - 1);
  return DrawResult(*look);
}

EFI_STATUS SubmenuControl::Activate() {
  PageHost* host = CurrentPageHost();
  const engine::ControlInfo& link = *record_;
  if (host && link.destination_page_id != kNoPage) {
    engine::SavePreviousValue(nullptr);
    host->OpenPage(link.destination_page_id, link.ref_question_id);
  }
  if (link.flags.Has(ControlFlag::kInteractive) && link.handle != nullptr) {
    const EFI_STATUS status = engine::CallControlCallback(link, engine::EngineAction::kChange);
    // A driver that refuses the link keeps the user where the link was.
    if (IsError(status) && status != EFI_UNSUPPORTED) {
      if (host) host->SelectPage(link.page_id);
      return EFI_SUCCESS;
    }
  }
  // The board's own links do what their record says: the engine owns the record, and a driver
  // health link points it at the form that it opens.
  TextAppRequests requests;
  if (RunTextSpecialAction(*std::const_pointer_cast<engine::ControlInfo>(record_), requests) &&
      host) {
    if (requests.exit.value_or(false)) host->Leave();
    if (requests.redraw) host->RequestRedraw();
  }
  return EFI_SUCCESS;
}

EFI_STATUS SubmenuControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer) {
    if (refresh_countdown_ == 0) return EFI_UNSUPPORTED;
    if (--refresh_countdown_ != 0) return EFI_UNSUPPORTED;
    refresh_countdown_ = record_->refresh_interval;
    return EFI_SUCCESS;
  }
  if (!focused() || !IsActivation(action, area())) return EFI_UNSUPPORTED;
  return Activate();
}

}  // namespace vorn::post
