// The fixture of the containers' tests.
#pragma once

#include "tests/toolkit/support/toolkit_test.h"
#include "toolkit/containers/page_containers.h"

namespace vorn::toolkit {

// The fixture owns the controls that it adds, in the sense of ControlOwner, and puts the
// containers in a view that hears what they pass up.
class ContainerTest : public test::ToolkitTest, public ControlOwner {
 protected:
  using Messages = std::vector<ViewMessage>;

  // Notes the keys that the containers in it pass up.
  struct Outside final : CElement {
    Outside(CView& parent, Messages& heard) : CElement(parent), heard(heard) {
      view().SetSize(parent.GetWidth(), parent.GetHeight());
    }
    void OnMessage(ViewMessage message) override {
      // Relies on the order of the enumeration: the key messages come before kFocusGained, and the
      // rest is ignored.
      if (message < ViewMessage::kFocusGained) heard.push_back(message);
    }
    Messages& heard;
  };

  // Set up in the order that a screen does it, and reporting to `events`.
  template <typename Control>
  Control& Add(CView& parent, AttributeList bounds, std::initializer_list<Attribute> more = {}) {
    auto& control = Create<Control>(parent);
    control.SetOwner(this);
    control.ApplyAttributes(ScaleAttributes({bounds, more}));
    control.SetCallback([this](ControlOwner*, ControlEvent& event) { events.push_back(event); });
    control.SetState(ControlState::kNormal);
    return control;
  }

  // May be called again for a control that is already registered, which is how tests grey or hide
  // an item.
  static void MakeFocusable(CControl& control, ControlState state = ControlState::kNormal) {
    control.SetFocusable(true);
    control.SetState(state);
    control.RegisterFocus();
  }

  template <typename Control = CControl>
  std::vector<CView*> AddItems(CContainer& container, int count, int32_t width, int32_t height) {
    std::vector<CView*> items;
    for (int i = 0; i < count; ++i) {
      // The items are added at 0, 0; placing them is left to the container's layout.
      auto& item = Add<Control>(container.content(), Bounds(0, 0, width, height));
      MakeFocusable(item);
      items.push_back(&item.view());
    }
    return items;
  }

  static CControl& ControlOf(const CView* view) { return *ControllerAs<CControl>(view); }
  static CView* Focused() { return App().GetFocusedView(); }

  // And waits for the slide that it may start.
  CView* FocusAfter(KeyAction action) {
    PressKey(action);
    Advance(std::chrono::milliseconds(110));
    return Focused();
  }

  // Returns the events with this code and drops the others for good. A second call for another
  // code finds nothing from before.
  std::vector<ControlEvent> TakeEvents(EventCode code) {
    std::erase_if(events, [code](const ControlEvent& event) { return event.code != code; });
    return std::exchange(events, {});
  }

  std::vector<ControlEvent> events;
  // Declared before `outside`, which is given a reference to it when it is created.
  Messages passed_up;
  CView& outside = Create<Outside>(desktop(), passed_up).view();
};

}  // namespace vorn::toolkit
