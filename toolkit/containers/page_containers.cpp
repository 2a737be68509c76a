#include "toolkit/containers/page_containers.h"

#include "toolkit/containers/list_containers.h"
#include "toolkit/core/desktop.h"

namespace vorn::toolkit {
namespace {

constexpr std::chrono::milliseconds kSlideDuration{400};

}  // namespace

CPageContainer::CPageContainer(CView& parent)
    : CContainer(parent),
      slide_(view(), {.duration = kSlideDuration, .easing = EaseCubicIn},
             {.step = [this](double eased) { OnSlideStep(eased); },
              .finished = [this] { OnSlideFinished(); }}) {}

CPageContainer::~CPageContainer() {
  if (IsSliding()) Shared().value_refresh_enabled = true;
}

void CPageContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  if (const Attribute* mode = FindAttribute(attributes, AttributeId::kNavigationMode)) {
    mode_ = mode->As<NavigationMode>();
    if (mode_ > NavigationMode::kTransparent) mode_ = NavigationMode::kTabCycles;
  }
  if (const Attribute* period = FindAttribute(attributes, AttributeId::kTimerPeriod)) {
    timer_ = CTimerManager::GetInstance().AddCallbackTimer(view(), TimerTicks(period->AsInt()),
                                                           [this] { OnTimer(0); });
  }
  if (FindAttribute(attributes, AttributeId::kClip)) view().SetClip(true);
}

void CPageContainer::SlideIn() {
  if (!home_) home_ = view().GetPosition();
  if (fades_out_) view().SetVisible(true);
  slide_.Start();
  OnSlideStep(0);
  Shared().value_refresh_enabled = false;
}

void CPageContainer::EndSlide() {
  if (!IsSliding()) return;
  slide_.Stop();
  OnSlideFinished();
}

void CPageContainer::OnSlideStep(double eased) {
  if (fades_out_) {
    view().SetAlpha(static_cast<uint8_t>((1 - eased) * graphics::kOpaqueAlpha));
  } else {
    MoveTo(view(), Interpolate({home_->x + view().GetWidth(), home_->y}, *home_, eased));
  }
}

void CPageContainer::OnSlideFinished() {
  if (std::exchange(fades_out_, false)) {
    view().SetAlpha(graphics::kOpaqueAlpha);
    view().SetVisible(false);
  }
  MoveTo(view(), *home_);
  Shared().value_refresh_enabled = true;
}

bool CPageContainer::OnKey(KeyAction action) {
  const KeepAlive alive(&view());
  if (FocusAnywhere(action)) return true;
  const ControlEvent answer = Report({EventCodeOf(action), UnusedKey()});
  const UnusedKey* key = answer.As<UnusedKey>();
  return key && key->handled;
}

// Goes by the order of the focus groups, so not only within this page.
bool CPageContainer::FocusAnywhere(KeyAction action) {
  const auto focus = [](FocusSearch search) { return Focus(App().FindFocusable(search)); };
  const auto direction = action == KeyAction::kTab ? Direction::kForward : DirectionOf(action);
  if (direction == Direction::kBackward) {
    return focus(FocusSearch::kPreviousEnabled) || focus(FocusSearch::kLast);
  }
  if (direction == Direction::kForward) {
    return focus(FocusSearch::kNextEnabled) || focus(FocusSearch::kFirst);
  }
  if (action == KeyAction::kHome) {
    App().FocusFirstEnabled();
    return true;
  }
  return action == KeyAction::kEnd && FocusLastOfAll();
}

bool CPageContainer::FocusLastOfAll() {
  const Weak<CView> last = App().FindFocusable(FocusSearch::kLastEnabled);
  if (!Focus(last.get())) return false;
  // A list around it scrolls to its end. A page would only start this all over again.
  for (Weak<CView> above = last ? last->GetParent() : nullptr; above; above = above->GetParent()) {
    if (!ControllerAs<CPageContainer>(above.get()) && above->OnKey(KeyAction::kEnd)) break;
    if (!above) break;
  }
  return true;
}

void CPageContainer::OnMessage(ViewMessage message) {
  if (mode_ == NavigationMode::kTransparent) {
    PassUp(message);
    return;
  }
  const bool tab_cycles = mode_ == NavigationMode::kTabCycles;
  switch (message) {
    case ViewMessage::kLeft: Navigate(message, Direction::kBackward); break;
    case ViewMessage::kRight: Navigate(message, Direction::kForward); break;
    case ViewMessage::kUp: OnUpOrDown(message, Direction::kBackward); break;
    case ViewMessage::kDown: OnUpOrDown(message, Direction::kForward); break;
    case ViewMessage::kTab:
      if (tab_cycles) {
        FocusNeighborOrWrap(Direction::kForward);
      } else {
        PassUp(message);
      }
      break;
    case ViewMessage::kFocusGained: tab_cycles ? NoteFocusGained() : TrackFocusGained(); break;
    case ViewMessage::kContentChanged:
      view().MarkDirty();
      PassUp(message);
      break;
    default: break;
  }
}

void CPageContainer::OnUpOrDown(ViewMessage message, Direction direction) {
  using enum NavigationMode;
  const NavigationMode left_this_way =
      direction == Direction::kForward ? kRowLeftByDown : kRowLeftByUp;
  if (mode_ == kWrap || mode_ == kLeaveAtEnds) {
    Navigate(message, direction);
  } else if (mode_ == left_this_way || mode_ == kRowLeftByUpOrDown) {
    PassUp(message);
  }
}

void CPageContainer::Navigate(ViewMessage message, Direction direction) {
  using enum NavigationMode;
  if (FocusNeighbor(direction)) return;
  const bool has_ends =
      mode_ == kTabCycles || ((mode_ == kLeaveAtEnds || mode_ == kClosedRow) && !LiesOnDesktop());
  if (!has_ends) {
    Focus(FindFromOutside(direction));
  } else if (mode_ != kClosedRow) {
    PassUp(message);
  }
}

bool CPageContainer::LiesOnDesktop() const {
  const CView* above = view().GetParent();
  while (above && !above->GetController()) above = above->GetParent();
  return CDesktop::GetInstance().IsDesktopView(above);
}

void CSlidingPage::OnMessage(ViewMessage message) {
  switch (message) {
    case ViewMessage::kLeft:
    case ViewMessage::kUp: FocusNeighborOrWrap(Direction::kBackward); break;
    case ViewMessage::kRight:
    case ViewMessage::kDown:
    case ViewMessage::kTab: FocusNeighborOrWrap(Direction::kForward); break;
    case ViewMessage::kFocusGained: TrackFocusGained(); break;
    default: break;
  }
}

void CVornSetupPageContainer::OnMessage(ViewMessage message) {
  switch (message) {
    case ViewMessage::kLeft: StepTabBar(KeyAction::kLeft); break;
    case ViewMessage::kRight: StepTabBar(KeyAction::kRight); break;
    case ViewMessage::kTab: PassUp(message); break;
    case ViewMessage::kFocusGained:
      TrackFocusGained();
      ReportFocusedControl();
      break;
    default: break;
  }
}

void CVornSetupPageContainer::StepTabBar(KeyAction action) {
  if (stepping_tab_bar_) return;  // A bar that stops at its ends hands Left back to us.
  const ScopedValue stepping(stepping_tab_bar_, true);
  for (CView& child : view().Children()) {
    if (ControllerAs<CHorizontalListContainer>(&child)) {
      child.OnKey(action);
      return;
    }
  }
}

void CVornSetupPageContainer::ReportFocusedControl() {
  const CView* page = view().GetActiveChild();
  if (!ControllerAs<CPageContainer>(page)) return;
  const CView* leaf = page->GetActiveChild();
  while (leaf && leaf->GetActiveChild()) leaf = leaf->GetActiveChild();
  if (const CControl* control = ControllerAs<CControl>(leaf)) {
    Report({EventCode::kFocusMoved, control->GetOwner()});
  }
}

}  // namespace vorn::toolkit
