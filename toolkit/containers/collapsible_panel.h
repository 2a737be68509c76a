// A side panel that slides in when the pointer touches its top right corner, and out again when the
// pointer leaves it to the left. After that it is hidden until its owner shows it again.
#pragma once

#include "toolkit/containers/container.h"
#include "toolkit/core/deferred_call.h"

namespace vorn::toolkit {

class CCollapsiblePanel final : public CFramedContainer {
 public:
  explicit CCollapsiblePanel(CView& parent);

  bool IsOpen() const { return open_; }

  void ApplyAttributes(AttributeList attributes) override;

  void OnHover(const PointerEvent& event) override;
  void OnLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnMessage(ViewMessage message) override;

 private:
  class Layout;

  void Slide(bool open);
  void OnSlideStep(double eased);
  void OnSlideFinished();
  // The items take the focus only while the panel is open.
  void RegisterItems();

  Ref<CDeferredCall> register_items_;
  CListLayout& layout_;
  CAnimation slide_;
  std::optional<Position> home_;
  bool open_ = false;  // Also while it opens.
};

}  // namespace vorn::toolkit
