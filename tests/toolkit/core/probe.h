// An element that writes down what it is told, and runs a test's code when it is.
#pragma once

#include <map>

#include "tests/toolkit/support/toolkit_test.h"

namespace vorn::toolkit {

using Events = std::vector<std::string>;

class Probe : public CElement {
 public:
  Probe(CView& parent, std::string name, Events& events)
      : CElement(parent), name_(std::move(name)), events_(events) {
    // Without this, pointer events would pass the probe by.
    view().SetPointerEnabled(true);
  }
  ~Probe() override { events_.push_back(name_ + " destroyed"); }

  void OnPress(const PointerEvent& event) override {
    // Stored before Note, so that a handler for "press" can already read it.
    last_press = event;
    Note("press");
  }
  void OnRelease(const PointerEvent&) override { Note("release"); }
  void OnReleaseElsewhere(const PointerEvent&) override { Note("elsewhere"); }
  void OnClick(const PointerEvent&) override { Note("click"); }
  void OnMiddle(const PointerEvent&) override { Note("middle"); }
  void OnDrag(const PointerEvent&) override { Note("drag"); }
  void OnHover(const PointerEvent&) override { Note("hover"); }
  void OnLeave(const PointerEvent&) override { Note("leave"); }
  void OnFocusIn() override { Note("in"); }
  void OnFocusOut() override { Note("out"); }
  void OnTimer(uint32_t) override { Note("timer"); }
  void OnMessage(ViewMessage) override { Note("message"); }
  void OnActiveChanged() override { Note(view().IsActive() ? "active" : "inactive"); }
  bool OnKey(KeyAction action) override {
    Note("key");
    // False sends the key on to the parent. An empty uses_key equals no action, so a probe
    // declines all keys until a test sets it.
    return action == uses_key;
  }

  void Note(const std::string& event) {
    // Runs before the line is recorded, so whatever the handler notes comes first in the list. The
    // name and the list are used afterwards, so the probe must outlive even a handler that removes
    // it.
    if (const auto handler = on.find(event); handler != on.end()) handler->second();
    events_.push_back(name_ + " " + event);
  }

  std::map<std::string, std::function<void()>> on;
  std::optional<KeyAction> uses_key;
  PointerEvent last_press;

 private:
  std::string name_;
  Events& events_;
};

// A base of its own, so that the list outlives the probes.
struct EventList {
  Events events;
};

// Bases are destroyed in reverse order, so EventList has to stay in front: probes that live until
// teardown still write to the list from their destructors.
class ProbeTest : protected EventList, public test::ToolkitTest {
 protected:
  // 100 pixels square.
  Probe& AddProbe(CView& parent, const std::string& name, Position at = {}) {
    Probe& probe = Create<Probe>(parent, name, events);
    probe.view().SetPosition(at);
    probe.view().SetSize(100, 100);
    return probe;
  }

  Events Take() { return std::exchange(events, {}); }
};

}  // namespace vorn::toolkit
