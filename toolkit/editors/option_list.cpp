/*
 * Shows the options of the bound list as rows in a scroll view and lets keys and clicks pick one.
 * BindData, attributes and width changes lead to BuildItems, which reuses the rows, refits the
 * height and corrects the scroll position. Two indices are kept apart: selected_ is the choice,
 * highlight_ is where the keys stand, and Cancel returns the second to the first. Picks end in
 * Choose, which either ends a modal pop-up through the shared state or reports to the owner.
 * Reports can destroy the list, so code that goes on after one holds a KeepAlive.
 */
#include "toolkit/editors/option_list.h"

#include <algorithm>

#include "toolkit/containers/layouts.h"
#include "toolkit/containers/scroll_view.h"
#include "toolkit/core/application.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/editors/option_tags.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

// Between the list's edges and its options.
constexpr Position kPadding = {2, 4};
constexpr int32_t kTextIndent = 10;

graphics::Color Either(graphics::Color preferred, graphics::Color otherwise) {
  return preferred ? preferred : otherwise;
}

}  // namespace

COptionList::COptionList(CView& parent)
    : CControl(parent),
      scroll_(Create<CScrollView>(inner_frame(), DragMode::kVertical)),
      content_(scroll_.content()) {
  scroll_.view().SetPosition(kPadding);
  content_.SetAutoHeight(true);
  content_.MakeLayout<CListLayout>(Axis::kVertical);
  view().SetFill(true);
  view().SetBorder(true);
  view().SetShadow(true);
  SetFrameColors(graphics::kWhite, graphics::kBlack);
}

void COptionList::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) TakeAttribute(attribute);
  // One rebuild after the whole set gives the existing rows their new colours and padding. Before
  // there are rows, BindData does this work.
  if (!items_.empty()) BuildItems();
}

void COptionList::TakeAttribute(const Attribute& attribute) {
  using enum AttributeId;
  // This relies on the order in which AttributeType is declared: types after kLengthY are skipped
  // before a conversion is tried.
  if (TypeOf(attribute.Id()) > AttributeType::kLengthY) return;
  const graphics::Color color = attribute.AsColor();
  switch (attribute.Id()) {
    // A height set anew has not got the list's padding yet, so FitHeight may add it once more.
    case kHeight: padded_ = false; break;
    case kListAutoHeight: fits_options_ = attribute.AsFlag(); break;
    case kCancelOnReleaseElsewhere: cancel_on_release_elsewhere_ = attribute.AsFlag(); break;
    case kLinePadding: option_padding_ = attribute.AsInt(); break;
    case kListFrameColor: SetFrameColors(color, 0); break;
    case kListFillColor: SetFrameColors(0, color); break;
    case kListTextColor: style().text.normal = color; break;
    case kListBackground: style().background.normal = color; break;
    case kListFocusedTextColor: style().text.focused = color; break;
    case kListFocusedBackground: style().background.focused = color; break;
    case kListHoverTextColor: style().text.hover = color; break;
    case kListHoverBackground: style().background.hover = color; break;
    case kOptionTextColor: option_text_.normal = color; break;
    case kOptionBackground: option_background_.normal = color; break;
    case kOptionFocusedTextColor: option_text_.focused = color; break;
    case kOptionFocusedBackground: option_background_.focused = color; break;
    case kOptionHoverTextColor: option_text_.hover = color; break;
    case kOptionHoverBackground: option_background_.hover = color; break;
    case kOptionHoverFocusedTextColor: option_text_.hover_focused = color; break;
    case kOptionHoverFocusedBackground: option_background_.hover_focused = color; break;
    default: break;
  }
}

void COptionList::BindData(BoundData data) {
  // Equal data keeps the rows, the highlight and the scroll position as they are.
  if (data == GetBoundData()) return;
  CControl::BindData(std::move(data));
  BuildItems();
}

void COptionList::BuildItems() {
  const auto* list = std::get_if<OneOfList>(&GetBoundData());
  // The status tag takes one row away: three options, the last of them a status line, give two
  // rows.
  const size_t count = list ? list->options.size() - (ReadStatusTag(*list) ? 1 : 0) : 0;
  const bool shown = highlight_shown_;
  // The highlight is taken off while its row still exists; the loop below may remove that row. An
  // index past the new end falls back to 0. It is shown again once the rows are filled.
  SetHighlight(highlight_ < count ? highlight_ : 0, false);
  if (selected_ >= count) selected_ = 0;

  for (; items_.size() > count; items_.pop_back()) items_.back()->view().Remove();
  for (size_t index = 0; index < count; ++index) {
    if (index == items_.size()) {
      items_.push_back(&Create<COptionItem>(content_, content_.GetWidth()));
      items_.back()->SetValueKind(ValueKind::kText);
      // The captured index stays right because rows are added and removed at the end alone.
      items_.back()->SetDelegate([this, index] { Choose(index); });
    }
    FillItem(*items_[index], list->options[index]);
  }

  FitHeight();
  SetHighlight(highlight_, shown);
  // A shorter list must not stay scrolled past its end.
  FinishScroll();
  // With a window 100 high and content of 260, the lowest position is -160, so content left at
  // -200 moves to -160. Content shorter than the window gives 0.
  const int32_t lowest = std::min(scroll_.view().GetHeight() - content_.GetHeight(), 0);
  if (content_.GetY() < lowest) content_.SetY(lowest);
}

void COptionList::FillItem(COptionItem& item, std::u16string_view option) {
  const auto tag = ReadColorTag(option);
  // A tag of length 00 leaves a shown option as it was, its text and its colours.
  if (tag && tag->text.empty() && !item.text_element().GetText().empty()) return;
  ControlStyle& look = item.style();
  for (const Look each : {Look::kNormal, Look::kFocused, Look::kHover, Look::kHoverFocused}) {
    // A colour set for options wins over the list's own, look by look. A tag with text then
    // replaces the normal look's colours, and the focused and hover looks keep theirs.
    look.text[each] = Either(option_text_[each], style().text[each]);
    look.background[each] = Either(option_background_[each], style().background[each]);
  }
  look.text.greyed = style().text.greyed;
  if (tag && !tag->text.empty()) {
    look.text.normal = tag->text_color;
    look.background.normal = tag->background;
  }
  if (tag) option = tag->text;

  ApplyFont(item.text_element());
  item.text_element().style().margin_y = option_padding_;
  FitItem(item);
  if (!option.empty()) item.SetValue(std::u16string(option));
  item.UpdateStateStyle();
}

void COptionList::FitItem(COptionItem& item) const {
  ResizeAlong(Axis::kHorizontal, item.view(), content_.GetWidth());
  CView& text = item.text_element().view();
  text.SetAutoHeight(true);
  MoveAlong(Axis::kHorizontal, text, kTextIndent);
  ResizeAlong(Axis::kHorizontal, text, std::max(content_.GetWidth() - kTextIndent, 0));
}

// Sizes the list in one of two ways. If it follows its options, the first ten rows count: twelve
// rows of 20 give 200, plus 8 of padding, 208. Otherwise the given height grows by those 8 once,
// and padded_ keeps later rebuilds from adding them again.
void COptionList::FitHeight() {
  if (items_.empty()) return;
  if (!fits_options_) {
    if (!std::exchange(padded_, true)) view().SetHeight(view().GetHeight() + 2 * kPadding.y);
    return;
  }
  int32_t rows = 0;
  for (size_t index = 0; index < std::min(items_.size(), kVisibleRows); ++index) {
    rows += items_[index]->view().GetHeight();
  }
  if (rows > 0) view().SetHeight(rows + 2 * kPadding.y);
}

void COptionList::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  if (!HasValue(GetValue()) || GetValueKind() != ValueKind::kOneOf) return;
  // The low 16 bits are the index. One without a row is ignored, so the rows must be built before
  // the value is set.
  const size_t index = static_cast<uint16_t>(NumberOf(GetValue()));
  if (index >= items_.size()) return;
  const bool moved = index != highlight_;
  selected_ = index;
  SetHighlight(index, highlight_shown_);
  // A value that confirms the highlighted option does not scroll, which leaves the user's scroll
  // position alone.
  if (!moved) return;
  ScrollToHighlight();
  FinishScroll();
}

void COptionList::ShowChoice() {
  SetHighlight(selected_, true);
  ScrollToHighlight();
  FinishScroll();
}

void COptionList::HideHighlight() { SetHighlight(selected_, false); }

// Moves the focused look from one row to another by calling the rows' focus handlers directly. The
// old row must be left before highlight_ changes, as the index is what finds it. Both bounds
// checks matter, because the list can be empty.
void COptionList::SetHighlight(size_t index, bool shown) {
  if (highlight_ < items_.size() && items_[highlight_]->IsFocused()) {
    items_[highlight_]->OnFocusOut();
  }
  highlight_ = index;
  highlight_shown_ = shown;
  if (shown && index < items_.size()) items_[index]->OnFocusIn();
}

void COptionList::MoveHighlight(size_t index) {
  // The list must not be empty, or the subtraction would wrap; OnKey checks this before it calls
  // Navigate. The clamp lets callers aim past the end: down on the last row stays there.
  SetHighlight(std::min(index, items_.size() - 1), true);
  ScrollToHighlight();
}

bool COptionList::IsAboveWindow(size_t index) const {
  return items_[index]->view().GetAbsY() < scroll_.view().GetAbsY();
}

bool COptionList::IsBelowWindow(size_t index) const {
  return items_[index]->view().GetBounds().bottom > scroll_.view().GetBounds().bottom;
}

void COptionList::ScrollToHighlight() {
  if (items_.empty()) return;
  // Any movement under way is ended first, so that the rows are measured where they come to rest.
  // A row already in sight moves nothing; one above is brought to the top edge, one below to the
  // bottom edge.
  scroll_.StopFling();
  FinishScroll();
  const bool above = IsAboveWindow(highlight_);
  if (!above && !IsBelowWindow(highlight_)) return;
  AnimateScrollTo(content_, items_[highlight_]->view(), scroll_.view(), 0, ScrollAxis::kVertical,
                  above ? ScrollEdge::kStart : ScrollEdge::kEnd);
}

bool COptionList::OnKey(KeyAction action) {
  using enum KeyAction;
  switch (action) {
    case kTab: return CControl::OnKey(action);
    case kEscape: Cancel(); return true;
    case kUp:
    case kDown:
    case kPageUp:
    case kPageDown:
    case kHome:
    case kEnd:
    case kEnter:
    case kPlus:
    case kMinus:
      // An empty or disabled list still uses up these keys, so they do not act on anything around
      // it.
      if (!items_.empty() && IsEnabled()) Navigate(action);
      return true;
    default: return false;
  }
}

void COptionList::Navigate(KeyAction action) {
  using enum KeyAction;
  const size_t count = items_.size();
  switch (action) {
    case kUp: return MoveHighlight(highlight_ > 0 ? highlight_ - 1 : 0);
    case kDown: return MoveHighlight(highlight_ + 1);
    case kPageUp: return PageUp();
    case kPageDown: return PageDown();
    case kHome: return MoveHighlight(0);
    case kEnd: return MoveHighlight(count - 1);
    // Plus and minus go round, unlike the arrows. With five options, plus on 4 gives 0, and minus
    // on 0 gives (0 + 5 - 1) % 5 = 4; adding the count first keeps the unsigned index from
    // wrapping.
    case kPlus: return StepChoice((highlight_ + 1) % count);
    case kMinus: return StepChoice((highlight_ + count - 1) % count);
    default: return Choose(highlight_);
  }
}

// The first option that is out of sight becomes the last one in sight.
void COptionList::PageUp() {
  FinishScroll();
  for (size_t index = highlight_ + 1; index-- > 0;) {
    // If row 14 is the nearest one hidden above, the highlight goes to 14 - 9 = 5; from row 4 it
    // goes to 0. With no row hidden there, the highlight stays.
    if (IsAboveWindow(index)) return MoveHighlight(index - std::min(index, kVisibleRows - 1));
  }
}

void COptionList::PageDown() {
  FinishScroll();
  for (size_t index = highlight_; index < items_.size(); ++index) {
    // The first row hidden below becomes the top of the next page: row 10 leads to 19, which
    // MoveHighlight cuts to the last row.
    if (IsBelowWindow(index)) return MoveHighlight(index + kVisibleRows - 1);
  }
}

// Hands the index on without changing selected_, which is left to SetValue or StepChoice. The
// index goes into the shared state first; a modal pop-up then sets the flag and quits its loop
// without a report, while otherwise kCommitted carries the index.
void COptionList::Choose(size_t index) {
  if (!HasCallback() || !view().IsFocusable() || !IsEnabled()) return;
  SharedState& shared = Shared();
  shared.popup_chosen_index = static_cast<uint16_t>(index);
  if (shared.popup_modal_active) {
    shared.popup_chosen_flag = true;
    App().QuitModal();
    return;
  }
  Report({EventCode::kCommitted, uint64_t{index}});
}

// It also works in a closed drop-down, whose list is not focusable.
void COptionList::StepChoice(size_t index) {
  const KeepAlive alive(&view());
  selected_ = index;
  SetHighlight(index, highlight_shown_);
  if (highlight_shown_) ScrollToHighlight();

  // Choose refuses a list that cannot take the focus, so it is made focusable for the call and put
  // back afterwards. The KeepAlive covers that last step, since the report may remove the list.
  const bool focusable = view().IsFocusable();
  SetFocusable(true);
  Choose(index);
  if (!focusable) SetFocusable(false);
}

void COptionList::Cancel() {
  const KeepAlive alive(&view());
  if (view().IsFocusable()) Report({EventCode::kCancelled});
  // The owner may have closed the list in answer to the report, and then the rows must not be
  // touched.
  if (view().expired()) return;
  SetHighlight(selected_, highlight_shown_);
  ScrollToHighlight();
}

void COptionList::OnReleaseElsewhere(const PointerEvent& event) {
  // A click on an option is a release on another view than the list's.
  const bool inside = event.hit && event.hit->IsInside(view());
  if (cancel_on_release_elsewhere_ && !inside && view().IsFocusable()) {
    Report({EventCode::kCancelled});
  }
}

void COptionList::OnFocusIn() {
  CControl::OnFocusIn();
  // Focus changes whether the highlight shows, not which option has it.
  SetHighlight(highlight_, true);
}

void COptionList::OnFocusOut() {
  CControl::OnFocusOut();
  SetHighlight(highlight_, false);
}

void COptionList::OnMessage(ViewMessage message) {
  // An option that loses the highlight says so, but the focus has not left.
  if (message != ViewMessage::kFocusLost) CControl::OnMessage(message);
}

void COptionList::OnWidthChanged() {
  CControl::OnWidthChanged();
  const int32_t width = std::max(inner_frame().GetWidth() - 2 * kPadding.x, 0);
  if (width == content_.GetWidth()) return;
  scroll_.view().SetWidth(width);
  content_.SetWidth(width);
  // The rows take their width from content_, so they are refilled after it has changed, and the
  // list's height is fitted again.
  if (!items_.empty()) BuildItems();
}

void COptionList::OnHeightChanged() {
  CControl::OnHeightChanged();
  scroll_.view().SetHeight(std::max(inner_frame().GetHeight() - 2 * kPadding.y, 0));
}

}  // namespace vorn::toolkit
