// Pages: free arrangements of controls that move the focus by direction, slide in, and tick.
#pragma once

#include "toolkit/containers/container.h"
#include "toolkit/core/timer.h"

namespace vorn::toolkit {

// AttributeId::kNavigationMode. Left and Right go to the previous and the next control in all modes
// but the last.
enum class NavigationMode : uint32_t {
  kWrap = 0,           // Up and Down as Left and Right; the ends wrap.
  kLeaveAtEnds = 1,    // The same, but only a page on the desktop wraps; others pass the key up.
  kTabCycles = 2,      // Tab wraps within the page; the ends pass Left and Right up.
  kRowLeftByDown = 3,  // Rows wrap, and pass up the keys named; they drop the others.
  kRowLeftByUp = 4,
  kRowLeftByUpOrDown = 5,
  kClosedRow = 6,    // Drops Up and Down; only a page on the desktop wraps.
  kTransparent = 7,  // Passes every message up.
};

class CPageContainer : public CContainer {
 public:
  static constexpr ClassInfo kClassInfo{u"CPageContainer"};

  explicit CPageContainer(CView& parent);
  ~CPageContainer() override;

  bool IsKindOf(const ClassInfo& info) const override {
    return &info == &kClassInfo || CContainer::IsKindOf(info);
  }
  CView& content() const final { return view(); }
  void ApplyAttributes(AttributeList attributes) override;

  // From one width to the right to where the page was at its first slide. Values are not refreshed
  // meanwhile.
  void SlideIn();
  // Makes the next SlideIn fade the page out where it is, and hide it.
  void SetFadeOut(bool on) { fades_out_ = on; }
  // Takes a running slide or fade to its end at once.
  void EndSlide();
  bool IsSliding() const { return slide_.IsRunning(); }

  bool OnKey(KeyAction action) override;
  void OnMessage(ViewMessage message) override;
  void OnTimer(uint32_t /*parameter*/) override { Report({EventCode::kTick}); }

 private:
  void OnSlideStep(double eased);
  void OnSlideFinished();

  bool FocusAnywhere(KeyAction action);
  bool FocusLastOfAll();
  void OnUpOrDown(ViewMessage message, Direction direction);
  void Navigate(ViewMessage message, Direction direction);
  bool LiesOnDesktop() const;

  NavigationMode mode_ = NavigationMode::kLeaveAtEnds;
  Timer timer_;
  CAnimation slide_;
  std::optional<Position> home_;
  bool fades_out_ = false;
};

// The root of a dialog: the arrows and Tab go round in it, and no message gets out.
class CSlidingPage final : public CPageContainer {
 public:
  using CPageContainer::CPageContainer;

  void OnMessage(ViewMessage message) override;
};

// The frame of the setup pages. Left and Right work its first horizontal list, the tab bar, from
// anywhere, and it reports which control of a page has taken the focus.
class CVornSetupPageContainer final : public CPageContainer {
 public:
  static constexpr ClassInfo kClassInfo{u"CVornSetupPageContainer"};

  using CPageContainer::CPageContainer;

  bool IsKindOf(const ClassInfo& info) const override {
    return &info == &kClassInfo || CPageContainer::IsKindOf(info);
  }
  bool OnKey(KeyAction /*action*/) override { return false; }
  void OnMessage(ViewMessage message) override;

 private:
  void StepTabBar(KeyAction action);
  void ReportFocusedControl();

  bool stepping_tab_bar_ = false;
};

}  // namespace vorn::toolkit
