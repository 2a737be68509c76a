#include "post/text/popup_menu.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "engine/strings/hii_strings.h"
#include "post/core/key_actions.h"
#include "post/text/list_box.h"
#include "post/text/text_input.h"

namespace vorn::post {
namespace {

using Kind = PopupMenuItemKind;

bool IsVisible(Kind kind) { return kind == Kind::kNormal || kind == Kind::kGreyed; }

bool IsSelectable(const PopupMenuItem& item) {
  return item.kind == Kind::kNormal && item.string_id != PopupMenuItem::kSeparator;
}

bool ItemsEqual(const PopupMenuItem& a, const PopupMenuItem& b) {
  return a.string_id == b.string_id && a.kind == b.kind && a.callback == b.callback &&
         a.scan_code == b.scan_code && a.character == b.character && a.shift_state == b.shift_state;
}

bool MatchesShortcut(const PopupMenuItem& item, const KeyRecord& key) {
  if (item.scan_code == SCAN_NULL && item.character == 0 && item.shift_state == 0) return false;
  return key.scan_code == item.scan_code && key.character == item.character &&
         MatchShiftState(key.shift_state, item.shift_state);
}

struct Entry {
  PopupMenuItem item;
  uint16_t caller_index;  // Where it stands in the caller's array, whatever its place here.
};

enum class Outcome { kOpen, kChosen, kClosed, kCancelled };

class PopupMenu : public ListBox {
 public:
  PopupMenu(EFI_HII_HANDLE handle, EFI_STRING_ID title_id, EFI_STRING_ID legend_id,
            std::span<PopupMenuItem> caller)
      : handle_(handle ? handle : engine::OwnStrings()),
        title_id_(title_id),
        legend_id_(legend_id),
        caller_(caller),
        saved_(SaveScreen()) {
    legend_mode = true;
    RebuildMenu();
  }

  ~PopupMenu() {
    if (saved_) RestoreScreen(std::move(saved_));
    MarkRowsDirty(0, ScreenRows() - 1);
    FlushScreen();
  }

  // False when nothing can be selected.
  bool Select(uint16_t caller_index) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].caller_index == caller_index && IsSelectable(entries_[i].item)) {
        selected_ = i;
        return true;
      }
    }
    const auto first = FirstSelectable();
    if (first) selected_ = *first;
    return first.has_value();
  }

  uint16_t SelectedCallerIndex() const { return entries_[selected_].caller_index; }
  uint16_t ChosenCallerIndex() const { return chosen_; }

  void DrawMenu();
  Outcome HandleKey(const KeyRecord& key);

 private:
  void RebuildMenu();
  void Layout();
  void DrawEntry(size_t index);
  void Step(bool down);
  Outcome MenuItemChosen(size_t index);
  // True when the menu closes on what the callback did.
  bool RefreshMenuItems();
  std::optional<size_t> FirstSelectable() const;
  bool HasClosingKeys() const;
  size_t VisibleCount() const { return entries_.size() - invisible_; }

  EFI_HII_HANDLE handle_;
  EFI_STRING_ID title_id_;
  EFI_STRING_ID legend_id_;
  std::span<PopupMenuItem> caller_;
  std::vector<Entry> entries_;  // The visible ones first.
  size_t invisible_ = 0;
  size_t selected_ = 0;
  uint16_t chosen_ = 0;
  SavedScreen saved_;
};

void PopupMenu::RebuildMenu() {
  entries_.clear();
  for (PopupMenuItem& item : caller_) {
    if (item.string_id == PopupMenuItem::kInvisible) item.kind = Kind::kShortcutOnly;
  }
  for (const bool visible : {true, false}) {
    for (size_t i = 0; i < caller_.size(); ++i) {
      if (IsVisible(caller_[i].kind) == visible) {
        entries_.push_back({caller_[i], static_cast<uint16_t>(i)});
      }
    }
  }
  invisible_ = static_cast<size_t>(std::ranges::count_if(
      entries_, [](const Entry& entry) { return !IsVisible(entry.item.kind); }));
  Layout();
}

void PopupMenu::Layout() {
  size_t widest = 0;
  for (size_t i = 0; i < VisibleCount(); ++i) {
    widest = std::max(widest, TextCells(engine::HiiText(handle_, entries_[i].item.string_id)));
  }
  title =
      title_id_ == 0 || title_id_ == engine::kNoString ? u"" : engine::HiiText(handle_, title_id_);
  legend = legend_id_ == 0 || legend_id_ == engine::kNoString
               ? u""
               : engine::HiiText(handle_, legend_id_);
  Fit(VisibleCount(), widest);
  if (saved_) TextScreen().active = *saved_;  // A smaller menu leaves no remains.
}

std::optional<size_t> PopupMenu::FirstSelectable() const {
  for (size_t i = 0; i < VisibleCount(); ++i) {
    if (IsSelectable(entries_[i].item)) return i;
  }
  return std::nullopt;
}

bool PopupMenu::HasClosingKeys() const {
  return std::ranges::any_of(entries_,
                             [](const Entry& e) { return e.item.kind == Kind::kClosingKey; });
}

void PopupMenu::DrawMenu() {
  DrawBox(selected_);
  for (size_t i = first_shown(); i < shown_end(); ++i) DrawEntry(i);
  const size_t top = area.row >= TitleRows() ? area.row - TitleRows() : 0;
  MarkRowsDirty(top, area.row + area.height + LegendRows());
  FlushScreen();
}

void PopupMenu::DrawEntry(size_t index) {
  const PopupMenuItem& item = entries_[index].item;
  const size_t row = RowOf(index);
  if (item.string_id == PopupMenuItem::kSeparator) {
    // The scroll bar keeps its column.
    std::u16string line =
        u'\u251C' + std::u16string(area.width - (has_scroll_bar() ? 3 : 2), u'\u2500');
    if (!has_scroll_bar()) line += u'\u2524';
    DrawStringAt(area.column, row, line, kKeepAttribute);
    return;
  }
  const size_t room = LabelRoom();
  const uint8_t greyed = (attribute & 0xF0) | EFI_LIGHTGRAY;
  uint8_t shown = item.kind == Kind::kGreyed ? greyed : attribute;
  if (index == selected_) shown = item.kind == Kind::kGreyed ? greyed : kListSelectedAttribute;
  std::u16string label = CutWithDots(engine::HiiText(handle_, item.string_id), room);
  label.resize(room, u' ');
  DrawStringAt(area.column + 2, row, label, shown);
}

void PopupMenu::Step(bool down) {
  const size_t count = VisibleCount();
  for (size_t tries = 0; tries < count; ++tries) {
    selected_ = down ? (selected_ + 1) % count : (selected_ + count - 1) % count;
    if (IsSelectable(entries_[selected_].item)) return;
  }
}

Outcome PopupMenu::MenuItemChosen(size_t index) {
  const Entry chosen = entries_[index];
  chosen_ = chosen.caller_index;
  if (!chosen.item.callback) return Outcome::kChosen;
  uint16_t caller_index = chosen.caller_index;
  chosen.item.callback(chosen.item.context, this, &caller_index, 0);
  return RefreshMenuItems() ? Outcome::kChosen : Outcome::kOpen;
}

// An item's callback may have changed the caller's items.
bool PopupMenu::RefreshMenuItems() {
  const bool same = std::ranges::all_of(entries_, [&](const Entry& entry) {
    return entry.caller_index < caller_.size() &&
           ItemsEqual(entry.item, caller_[entry.caller_index]);
  });
  if (same && entries_.size() == caller_.size()) return false;
  const uint16_t kept = SelectedCallerIndex();
  RebuildMenu();
  const auto at = std::ranges::find(entries_, kept, &Entry::caller_index);
  // An item that its callback made invisible, and left without a callback of its own, is the
  // answer: nothing on the screen could be chosen instead.
  if (at != entries_.end() && !IsVisible(at->item.kind) && !at->item.callback) {
    chosen_ = kept;
    return true;
  }
  // An item that its callback greyed hands the selection on, as Down would.
  if (at != entries_.end() && at->item.kind == Kind::kGreyed) {
    selected_ = static_cast<size_t>(at - entries_.begin());
    Step(true);
    if (IsSelectable(entries_[selected_].item)) return false;
  }
  if (!Select(kept)) selected_ = 0;
  return false;
}

Outcome PopupMenu::HandleKey(const KeyRecord& key) {
  if (HasClosingKeys()) {
    for (const Entry& entry : entries_) {
      if (entry.item.kind == Kind::kClosingKey && MatchesShortcut(entry.item, key)) {
        return Outcome::kCancelled;
      }
    }
  }
  switch (RunKeyActionHook(key)) {
    case KeyAction::kUp: Step(false); return Outcome::kOpen;
    case KeyAction::kDown: Step(true); return Outcome::kOpen;
    // With nothing left to choose the greyed entry under the bar is no answer.
    case KeyAction::kEnter:
      return IsSelectable(entries_[selected_].item) ? MenuItemChosen(selected_) : Outcome::kOpen;
    case KeyAction::kEscape: return HasClosingKeys() ? Outcome::kOpen : Outcome::kCancelled;
    default: break;
  }
  for (size_t step = 0; step < entries_.size(); ++step) {
    const size_t index = (selected_ + step) % entries_.size();
    const PopupMenuItem& item = entries_[index].item;
    if (item.kind != Kind::kNormal && item.kind != Kind::kShortcutOnly) continue;
    if (!MatchesShortcut(item, key)) continue;
    if (item.kind == Kind::kNormal) selected_ = index;
    return MenuItemChosen(index);
  }
  return Outcome::kOpen;
}

}  // namespace

EFI_STATUS ShowPopupMenu(const engine::PopupMenuRequest& request) {
  uint16_t* const selected = request.selected;
  if (!request.items || !selected) return EFI_INVALID_PARAMETER;
  const ScopedAction scoped;
  TextAction* action = scoped.get();
  if (!action) return EFI_OUT_OF_RESOURCES;
  PopupMenu menu(request.handle, request.title_id, request.legend_id,
                 {request.items, request.item_count});
  if (!menu.Select(*selected)) return EFI_UNSUPPORTED;

  while (true) {
    action->ClearAction();
    menu.DrawMenu();
    *selected = menu.SelectedCallerIndex();
    if (IsError(action->GetAction()) || action->kind != InputKind::kKey) continue;
    const Outcome outcome = menu.HandleKey(action->key);
    *selected = menu.SelectedCallerIndex();
    if (outcome == Outcome::kCancelled) return EFI_ABORTED;
    if (outcome == Outcome::kChosen) {
      *selected = menu.ChosenCallerIndex();
      return EFI_SUCCESS;
    }
  }
}

}  // namespace vorn::post
