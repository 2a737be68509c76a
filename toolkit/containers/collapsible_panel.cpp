#include "toolkit/containers/collapsible_panel.h"

namespace vorn::toolkit {
namespace {

constexpr std::chrono::milliseconds kSlideDuration{700};
constexpr int32_t kCornerSize = 20;

}  // namespace

// A new item registers itself as enabled while it is set up, so the panel has the last word later.
class CCollapsiblePanel::Layout final : public CListLayout {
 public:
  explicit Layout(Ref<CDeferredCall> item_added)
      : CListLayout(Axis::kHorizontal), item_added_(std::move(item_added)) {}

  void ChildAdded(CView& view, CView& child) override {
    CListLayout::ChildAdded(view, child);
    item_added_->Post();
  }

 private:
  Ref<CDeferredCall> item_added_;
};

CCollapsiblePanel::CCollapsiblePanel(CView& parent)
    : CFramedContainer(parent),
      register_items_(MakeRef<CDeferredCall>(view(), [this] { RegisterItems(); })),
      layout_(content().MakeLayout<Layout>(register_items_)),
      slide_(view(), {.duration = kSlideDuration, .easing = EaseCubicIn},
             {.step = [this](double eased) { OnSlideStep(eased); },
              .finished = [this] { OnSlideFinished(); }}) {
  content().SetVisible(false);
}

void CCollapsiblePanel::ApplyAttributes(AttributeList attributes) {
  CFramedContainer::ApplyAttributes(attributes);
  if (const auto axis = GetLayoutAxis()) layout_.metrics = GetLineMetrics(*axis);
  style().face.normal.ShowOn(content());
  content().Relayout();
}

void CCollapsiblePanel::OnHover(const PointerEvent& event) {
  if (slide_.IsRunning() || open_) return;
  if (event.x < view().GetWidth() - kCornerSize || event.y > kCornerSize) return;
  if (!home_) home_ = view().GetPosition();
  Slide(true);
}

void CCollapsiblePanel::OnLeave(const PointerEvent& event) {
  const int32_t pointer_x = event.x + (event.hit ? event.hit : &view())->GetAbsX();
  if (!slide_.IsRunning() && open_ && pointer_x < view().GetAbsX()) Slide(false);
}

bool CCollapsiblePanel::OnKey(KeyAction action) {
  if (action == KeyAction::kUp) return FocusNeighbor(Direction::kBackward);
  return action == KeyAction::kDown && FocusNeighbor(Direction::kForward);
}

void CCollapsiblePanel::OnMessage(ViewMessage message) {
  switch (message) {
    case ViewMessage::kUp: OnKey(KeyAction::kUp); break;
    case ViewMessage::kDown: OnKey(KeyAction::kDown); break;
    case ViewMessage::kFocusGained: NoteFocusGained(); break;
    default: PassUp(message); break;
  }
}

void CCollapsiblePanel::Slide(bool open) {
  open_ = open;
  slide_.Start();
  RegisterItems();
}

void CCollapsiblePanel::OnSlideStep(double eased) {
  const Position away = {home_->x + view().GetWidth(), home_->y};
  MoveTo(view(), open_ ? Interpolate(away, *home_, eased) : Interpolate(*home_, away, eased));
  for (CView* part : {&view(), &content()}) {
    if (!part->IsVisible()) part->SetVisible(true);
  }
}

void CCollapsiblePanel::OnSlideFinished() {
  MoveTo(view(), *home_);
  if (open_) return;
  view().SetVisible(false);
  content().SetVisible(false);
}

void CCollapsiblePanel::RegisterItems() {
  for (CView& item : content().Children()) {
    if (item.IsFocusable()) App().AddToFocusGroups(item, open_ && item.IsFocusEnabled());
  }
}

}  // namespace vorn::toolkit
