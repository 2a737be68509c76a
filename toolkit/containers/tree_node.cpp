#include "toolkit/containers/tree_node.h"

#include <algorithm>

#include "graphics/canvas.h"
#include "resources/theme/palette.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kRow = CTreeNodeContainer::kRowHeight;
constexpr int32_t kTitleSize = 20;
constexpr graphics::Color kFocusedRowColor = theme::kPlainFocusVeil;
constexpr graphics::Color kHoveredRowColor = theme::kPlainVeil;

// The indicator lights up under the pointer in a smaller area than a click may hit.
constexpr int32_t kIndicatorMargin = 5;
constexpr int32_t kIndicatorWidth = 10;
constexpr int32_t kIndicatorTop = 7;
constexpr int32_t kIndicatorBottom = 21;

void Show(CView& row, bool shown) {
  row.SetPointerEnabled(shown);
  row.SetLayoutExempt(!shown);
  row.SetVisible(shown);
}

// The first node on show among `from` and its siblings in that direction.
CTreeNodeContainer* FindShownNode(const CView* from, Direction direction) {
  for (const CView* row = from; row;
       row = direction == Direction::kForward ? row->GetNextSibling() : row->GetPrevSibling()) {
    auto* node = ControllerAs<CTreeNodeContainer>(row);
    if (node && node->IsEnabled() && row->IsVisible() && row->GetHeight() != 0) return node;
  }
  return nullptr;
}

void DrawInRow(graphics::Canvas& canvas, const graphics::Bitmap& image, int32_t x) {
  const int32_t top = kRow / 2 - image.height() / 2;
  canvas.DrawBitmap(image, graphics::Point{static_cast<float>(x), static_cast<float>(top)});
}

}  // namespace

CTreeNodeContainer::CTreeNodeContainer(CView& parent)
    : CFramedContainer(parent),
      title_(Create<CTextElement>(content())),
      layout_(content().MakeLayout<CTreeLayout>()) {
  title_.style().font_size = ScaledY(kTitleSize);
  title_.view().SetForeground(graphics::kWhite);
  title_.view().SetAutoWidth(true);
}

CVerticalListContainer* CTreeNodeContainer::FindEnclosingList() const {
  return FindAncestor<CVerticalListContainer>(view());
}

CTreeNodeContainer* CTreeNodeContainer::FindParentNode() const {
  return FindAncestor<CTreeNodeContainer>(view());
}

CTreeNodeContainer* CTreeNodeContainer::FindPrevNode() const {
  CTreeNodeContainer* sibling = FindShownNode(view().GetPrevSibling(), Direction::kBackward);
  return sibling ? sibling->FindLastRow() : FindParentNode();
}

CTreeNodeContainer* CTreeNodeContainer::FindLastRow() {
  if (!ShowsChildren()) return this;
  CTreeNodeContainer* child = FindShownNode(content().GetLastChild(), Direction::kBackward);
  return child ? child->FindLastRow() : this;
}

CTreeNodeContainer* CTreeNodeContainer::FindNextNode() const {
  if (IsEnabled() && ShowsChildren()) {
    if (auto* child = FindShownNode(content().GetFirstChild(), Direction::kForward)) return child;
  }
  for (const CTreeNodeContainer* node = this; node; node = node->FindParentNode()) {
    if (auto* next = FindShownNode(node->view().GetNextSibling(), Direction::kForward)) return next;
  }
  return nullptr;
}

void CTreeNodeContainer::ApplyAttributes(AttributeList attributes) {
  CFramedContainer::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) ApplyOwnAttribute(attribute);
  ApplyFont(title_);
  if (style().text_size != 0) title_.view().SetHeight(kRow);
  layout_.metrics = GetGridMetrics();
  RelayoutAndFit(layout_);
}

void CTreeNodeContainer::ApplyOwnAttribute(const Attribute& attribute) {
  using enum AttributeId;
  switch (attribute.Id()) {
    case kTextAlign: title_.view().SetHAlign(attribute.As<Alignment>()); break;
    case kTextVerticalAlign: title_.view().SetVAlign(attribute.As<Alignment>()); break;
    case kAutoSize: title_.view().SetAutoSize(attribute.AsFlag()); break;
    case kTextX: title_.view().SetX(attribute.AsInt()); break;
    case kExpandable: expandable_ = attribute.AsFlag(); break;
    case kExpandedImage: images_.expanded = attribute.AsImageId(); break;
    case kCollapsedImage: images_.collapsed = attribute.AsImageId(); break;
    case kNodeIndicatorImage: images_.indicator = attribute.AsImageId(); break;
    case kNodeIndicatorHoverImage: images_.indicator_hover = attribute.AsImageId(); break;
    default: break;
  }
}

void CTreeNodeContainer::SetValue(Value value) {
  CFramedContainer::SetValue(std::move(value));
  if (const auto text = GetValueText()) title_.SetText(*text);
}

void CTreeNodeContainer::SetState(ControlState state) {
  CFramedContainer::SetState(state);
  Collapse();
  Show(view(), IsEnabled() && !FindParentNode());
}

void CTreeNodeContainer::ShowChildren(bool shown) {
  expanded_ = shown;
  for (CView& child : content().Children()) {
    const auto* node = ControllerAs<CTreeNodeContainer>(&child);
    if (&child != &title_.view() && (!node || node->IsEnabled())) Show(child, shown);
  }
  view().MarkDirty();
}

const graphics::Bitmap* CTreeNodeContainer::LoadImage(uint16_t id) const {
  if (id == 0) return nullptr;
  return CImageCache::GetInstance().LoadByResource(style().face.normal.set, id);
}

void CTreeNodeContainer::Paint(graphics::Canvas& canvas) {
  CFramedContainer::Paint(canvas);
  const int32_t width = inner_frame().GetWidth();
  if (IsFocused() || IsPointerOver()) {
    canvas.DrawRect(graphics::Rect::FromSize(0, 0, width, kRow),
                    {.color = IsFocused() ? kFocusedRowColor : kHoveredRowColor});
  }
  if (IsPointerOver() && images_.indicator != 0 && images_.indicator_hover != 0) {
    const uint16_t id = pointer_on_indicator_ ? images_.indicator_hover : images_.indicator;
    if (const auto* image = LoadImage(id)) {
      DrawInRow(canvas, *image, width - image->width() - kIndicatorMargin);
    }
  }
  if (!expandable_) return;
  if (const auto* icon = LoadImage(expanded_ ? images_.expanded : images_.collapsed)) {
    DrawInRow(canvas, *icon, 0);
  }
}

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
  const int32_t right = inner_frame().GetWidth();
  if (event.x <= CTreeLayout::kIndent) {
    if (expandable_) ShowChildren(!expanded_);
  } else if (right - kRow < event.x && event.x <= right && 0 < event.y && event.y <= kRow) {
    Activate();
  }
}

void CTreeNodeContainer::OnHover(const PointerEvent& event) {
  if (!IsEnabled()) return;
  const int32_t right = inner_frame().GetWidth() - kIndicatorMargin;
  const bool on_indicator = right - kIndicatorWidth < event.x && event.x <= right &&
                            kIndicatorTop <= event.y && event.y <= kIndicatorBottom;
  if (on_indicator == pointer_on_indicator_ && IsPointerOver()) return;
  pointer_on_indicator_ = on_indicator;
  CFramedContainer::OnHover(event);
  view().MarkDirty();
}

void CTreeNodeContainer::OnLeave(const PointerEvent& event) {
  if (!IsEnabled()) return;
  pointer_on_indicator_ = false;
  CFramedContainer::OnLeave(event);
  view().MarkDirty();
}

bool CTreeNodeContainer::OnKey(KeyAction action) {
  switch (action) {
    case KeyAction::kLeft:
    case KeyAction::kRight:
      if (!expandable_) return CFramedContainer::OnKey(action);
      ShowChildren(action == KeyAction::kRight);
      break;
    case KeyAction::kUp: FocusNextRow(Direction::kBackward); break;
    case KeyAction::kDown: FocusNextRow(Direction::kForward); break;
    case KeyAction::kPageUp: TurnPage(Direction::kBackward); break;
    case KeyAction::kPageDown: TurnPage(Direction::kForward); break;
    case KeyAction::kTab: PassUp(ViewMessage::kTab); break;
    case KeyAction::kEnter: Activate(); break;
    default: return false;
  }
  return true;
}

void CTreeNodeContainer::FocusNextRow(Direction direction) const {
  const auto* node = direction == Direction::kForward ? FindNextNode() : FindPrevNode();
  if (node) Focus(&node->view());
}

// Walks the focus from row to row, each of which scrolls itself into view, until a page has gone
// by.
void CTreeNodeContainer::TurnPage(Direction direction) {
  const CVerticalListContainer* list = FindEnclosingList();
  if (!list) return;
  const bool forward = direction == Direction::kForward;
  const CView& rows = list->content();
  const int32_t window = list->inner_frame().GetHeight();
  const int32_t start = rows.GetY();
  const int32_t amount = std::min(forward ? rows.GetHeight() + start - window : -start, window);

  Weak<CTreeNodeContainer> node = this;
  while (node && (forward ? start - rows.GetY() : rows.GetY() - start) < amount) {
    node = forward ? node->FindNextNode() : node->FindPrevNode();
    if (node) Focus(&node->view());
  }
}

void CTreeNodeContainer::OnFocusIn() {
  CFramedContainer::OnFocusIn();
  if (CVerticalListContainer* list = FindEnclosingList()) ScrollRowIntoView(*list);
  view().MarkDirty();
}

void CTreeNodeContainer::OnFocusOut() {
  CFramedContainer::OnFocusOut();
  view().MarkDirty();
}

void CTreeNodeContainer::ScrollRowIntoView(CVerticalListContainer& list) {
  list.StopScrolling();
  const graphics::IntRect window = list.inner_frame().GetBounds();
  const int32_t top = view().GetAbsY();
  const int32_t distance =
      top + kRow > window.bottom ? window.bottom - top - kRow : std::max(window.top - top, 0);
  MoveAlong(Axis::kVertical, list.content(), list.content().GetY() + distance);
}

// Every level of the tree is narrower than the one above by its indent, so the rows end in line.
void CTreeNodeContainer::OnWidthChanged() {
  const CView* parent = view().GetParent();
  if (!parent) return;
  inner_frame().SetWidth(std::max(parent->GetWidth() - CTreeLayout::kIndent, 0));
  content().SetWidth(inner_frame().GetWidth());
}

void CTreeNodeContainer::OnMessage(ViewMessage message) {
  switch (message) {
    case ViewMessage::kLayoutChanged: RestoreSiblingOrder(); break;
    case ViewMessage::kUp: OnKey(KeyAction::kUp); break;
    case ViewMessage::kDown: OnKey(KeyAction::kDown); break;
    case ViewMessage::kShowFocusedItem:
    case ViewMessage::kTab: PassUp(message); break;
    case ViewMessage::kCollapse: ShowChildrenOnRequest(false); break;
    case ViewMessage::kExpand: ShowChildrenOnRequest(true); break;
    case ViewMessage::kFocusGained: NoteFocusGained(); break;
    default: break;
  }
}

// The request goes to a whole tree, whose first row then becomes the list's active one.
void CTreeNodeContainer::ShowChildrenOnRequest(bool shown) {
  if (const CVerticalListContainer* list = FindEnclosingList()) {
    const CView* first = list->content().GetFirstChild();
    while (first && !first->IsVisible()) first = first->GetNextSibling();
    if (first == &view()) view().FocusIn();
  }
  ShowChildren(shown);
}

}  // namespace vorn::toolkit
