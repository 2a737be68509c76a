// Everything on the screen is a tree of views. A view has a place, colours, an image and children;
// what it means is its controller's business (element.h).
//
// A handler may remove any view, its own and its whole page included. A removed view is gone at
// once for every Weak, so no key, pointer event, timer, animation or deferred call reaches it
// again. Its memory, and that of its controller and children, stays until the handlers that are
// running in it have returned.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/bitmap.h"
#include "platform/uefi/abi/types.h"
#include "toolkit/core/events.h"
#include "toolkit/core/layout.h"
#include "toolkit/core/ref.h"
#include "toolkit/core/view_cache.h"
#include "toolkit/core/view_properties.h"

namespace vorn::toolkit {

class CDeferredCall;
class CElement;

enum class Alignment : uint8_t { kStart = 0, kCenter = 1, kEnd = 2, kNone = 3 };

class CView final : public RefCounted, public WeakTarget, public ViewProperties {
 public:
  class ChildRange;

  // A root. Every other view is made by AddChild, or with its element.
  CView();

  // The tree. Children are painted first to last, so the last is in front.

  // A new last child, in this view's foreground colour. The layout is not told.
  CView& AddChild();
  void ChildAdded(CView& child);
  void RemoveChild(CView& child);
  void RemoveChildren();
  // From its parent, if it has one.
  void Remove();
  void BringToFront();
  void SendToBack();
  // These children become the last ones, in this order. Other views in the list are ignored.
  void ReorderChildren(std::span<CView* const> order);

  CView* GetParent() const { return parent_; }
  CView* GetFirstChild() const { return first_child_; }
  CView* GetLastChild() const { return last_child_; }
  CView* GetNextSibling() const { return next_sibling_; }
  CView* GetPrevSibling() const { return previous_sibling_; }
  // `for (CView& child : view.Children())`
  ChildRange Children() const;
  // Also true of the view itself.
  bool IsInside(const CView& ancestor) const;
  CView* FindById(uint32_t id);

  CElement* GetController() const { return controller_; }
  CLayout* GetLayout() const { return layout_.get(); }
  void SetLayout(std::unique_ptr<CLayout> layout);
  template <typename Layout, typename... Arguments>
  Layout& MakeLayout(Arguments&&... arguments) {
    SetLayout(std::make_unique<Layout>(std::forward<Arguments>(arguments)...));
    return static_cast<Layout&>(*layout_);
  }
  void Relayout();

  // Geometry. Listeners and the controller hear of every call of a setter, changed or not.

  int32_t GetX() const { return position_.x; }
  int32_t GetY() const { return position_.y; }
  Position GetPosition() const { return position_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  void SetX(int32_t x);
  void SetY(int32_t y);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetPosition(Position position);
  void SetSize(int32_t width, int32_t height);

  // In screen pixels.
  int32_t GetAbsX() const { return absolute_.x; }
  int32_t GetAbsY() const { return absolute_.y; }
  graphics::IntRect GetBounds() const {
    return graphics::IntRect::FromSize(absolute_.x, absolute_.y, width_, height_);
  }
  bool ContainsPoint(Position point) const;
  // The front view at that point; with `pointer_only`, the front one that takes the pointer.
  CView* ChildAtPoint(Position point, bool pointer_only);
  CView* GetClippingAncestor() const;
  void ScrollIntoView();

  Alignment GetHAlign() const { return horizontal_alignment_; }
  Alignment GetVAlign() const { return vertical_alignment_; }
  void SetHAlign(Alignment alignment);
  void SetVAlign(Alignment alignment);
  void AutoSize();
  void ChildChanged(bool relayout);
  // X and Y then count from that view, which lies before this one in the tree. Null is the parent.
  void SetOrigin(CView* origin);
  // The origin of the children made from now on.
  void SetChildOrigin(CView* origin) { child_origin_ = origin; }

  // The look.

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  uint8_t GetAlpha() const { return alpha_; }
  void SetAlpha(uint8_t alpha);
  uint8_t GetEffectiveAlpha() const;
  graphics::Color GetBackground() const { return background_; }
  void SetBackground(graphics::Color color);
  graphics::Color GetForeground() const { return foreground_; }
  void SetForeground(graphics::Color color);
  // Children are neither shown nor hit outside the view.
  bool GetClip() const { return clip_; }
  void SetClip(bool on);
  // What a styled frame is made of. Text has a shadow, too.
  bool HasShadow() const { return shadow_; }
  void SetShadow(bool on);
  bool HasBorder() const { return border_; }
  void SetBorder(bool on);
  bool HasFill() const { return fill_; }
  void SetFill(bool on);

  // With ImageOn the image is stretched over the view.
  const graphics::Bitmap* GetImage() const { return image_; }
  bool IsImageOn() const { return image_on_; }
  void SetImageOn(bool on);
  // The bitmap must outlive the view, as those of the image cache do.
  void SetImage(const graphics::Bitmap* image);
  void SetImageByResource(const EFI_GUID& image_set, uint32_t id);
  void SetImageByPath(std::string_view path);
  // Pixels for the view's present size.
  void SetImageFromMemory(ByteSpan pixels, const EFI_GUID& name);

  // Clockwise about the pivot, which is relative to the view. The children turn with it.
  int32_t GetRotation() const { return rotation_; }
  void SetRotation(int32_t degrees);
  void SetPivot(Position pivot);
  void SetScale(float scale);
  // How far beyond its bounds the view's changes are repainted.
  void SetOutlineWidth(int32_t width);
  // The view and its children are flattened into one picture before they meet the screen.
  void SetComposite(bool on);
  void SetBlurBehind(bool on);
  // Null switches it off.
  void SetColorMatrix(const graphics::ColorMatrix* matrix);

  // Rendering. Both only ask; the next pass of the loop does the work.

  // Its content has changed.
  void MarkDirty();
  // Its place on the screen must be put together again from the caches.
  void Invalidate();
  bool IsDirty() const { return dirty_; }
  // Also true of an invisible view.
  bool IsOffScreen() const;
  bool IntersectsScreen() const;
  const ViewCache& GetCache() const { return cache_; }

  // Events, which go to the controller. Without one, press, release, release elsewhere, hover and
  // leave go to the parent.

  bool OnKey(KeyAction action);
  void OnPress(const PointerEvent& event);
  void OnRelease(const PointerEvent& event);
  void OnReleaseElsewhere(const PointerEvent& event);
  void OnClick(const PointerEvent& event);
  void OnMiddle(const PointerEvent& event);
  // Offered to this view's controller and then to its ancestors' until one uses it.
  bool OnWheel(WheelTurn turn);
  void OnDrag(const PointerEvent& event);
  void OnHover(const PointerEvent& event);
  void OnLeave(const PointerEvent& event);
  void OnTimer(uint32_t parameter);
  void FocusIn();
  void FocusOut();

  void SendMessage(ViewMessage message);
  // To the nearest view above this one that has a controller.
  void SendMessageToAncestor(ViewMessage message);
  void BroadcastMessage(ViewMessage message);

  // After any of these changes `run` is called at the end of the pass, for as long as both this
  // view and `owner` are there. The owner is the view of the element that `run` works on.
  void AddListener(ViewChanges changes, CView& owner, std::function<void()> run);
  void RemoveListeners(const CView* owner);
  void Notify(ViewChanges changes);

  // The focus.

  // The first view that can take the focus in `from` (which may be null) or its later siblings.
  static CView* NextFocusable(CView* from);
  static CView* PrevFocusable(CView* from);
  // Active children lead from a container down to the control that last had the focus in it.
  CView* GetActiveChild() const { return active_child_.get(); }
  void SetActiveChild(CView* child) { active_child_ = child; }
  void UpdateActiveLeaf();

 private:
  friend class CElement;
  friend class Compositor;
  friend class CRenderManager;

  struct Listener {
    ViewChanges changes;
    Ref<CDeferredCall> call;
  };

  ~CView() override;

  void Link(CView& child, CView* before);
  void Unlink(CView& child);
  void Retire();

  void MoveTo(Position position);
  void FollowOrigin();
  void Resize(int32_t& side, int32_t length, ViewChange change);
  void Align();

  template <typename T>
  void SetAndRepaint(T& property, T value);
  void SwitchContent(bool& part, bool on);
  uint8_t GetAlphaBelow(const CView* ancestor) const;
  void RenderToCache(RenderScratch& scratch);
  void RenderContent(RenderScratch& scratch);
  void DropCache();
  // What the caches of this part of the tree hold.
  size_t CacheBytes() const;
  void InvalidateComposites();
  void InvalidateBounds();
  bool IsShown() const;
  graphics::IntRect GetExtent() const;
  graphics::IntRect Transformed(graphics::IntRect area) const;
  void RequestPaint(graphics::IntRect area) const;

  template <typename... Arguments>
  void Tell(void (CElement::*handler)(Arguments...), std::type_identity_t<Arguments>... arguments);
  void Bubble(void (CElement::*handler)(const PointerEvent&), const PointerEvent& event);
  void SetActive(bool active);

  CView* parent_ = nullptr;  // It holds one reference to each of its children.
  CView* first_child_ = nullptr;
  CView* last_child_ = nullptr;
  CView* next_sibling_ = nullptr;
  CView* previous_sibling_ = nullptr;
  CElement* controller_ = nullptr;  // Set while it is still being constructed.
  std::unique_ptr<CElement> owned_controller_;
  std::unique_ptr<CLayout> layout_;
  std::vector<Listener> listeners_;
  Weak<CView> active_child_;
  Weak<CView> active_leaf_;
  Weak<CView> origin_;
  Weak<CView> child_origin_;

  Position position_;
  Position absolute_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  Alignment horizontal_alignment_ = Alignment::kNone;
  Alignment vertical_alignment_ = Alignment::kNone;

  graphics::Color background_ = graphics::kTransparent;
  graphics::Color foreground_ = graphics::kTransparent;
  const graphics::Bitmap* image_ = nullptr;
  std::unique_ptr<graphics::ColorMatrix> color_matrix_;
  Position pivot_;
  int32_t rotation_ = 0;
  int32_t outline_width_ = 0;
  float scale_ = 1;
  uint8_t alpha_ = graphics::kOpaqueAlpha;
  bool visible_ = true;
  bool clip_ = false;
  bool shadow_ = false;
  bool border_ = true;
  bool fill_ = true;
  bool image_on_ = false;
  bool composite_ = false;
  bool blur_behind_ = false;

  ViewCache cache_;
  std::unique_ptr<graphics::Bitmap> composite_image_;  // Null when it is out of date.
  bool dirty_ = false;
  bool rendered_ = false;     // There may be caches in this part of the tree.
  bool kept_hidden_ = false;  // Hidden, with its caches held for when it shows again.

  // What the children asked for while the layout was moving them.
  bool laying_out_ = false;
  bool relayout_due_ = false;
  bool auto_size_due_ = false;
};

// Removing the child at hand ends the walk.
class CView::ChildRange {
 public:
  explicit ChildRange(CView* first) : child_(first) {}

  ChildRange begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }
  CView& operator*() const { return *child_; }
  void operator++() { child_ = child_->GetNextSibling(); }
  bool operator==(std::nullptr_t) const { return !child_; }

 private:
  Ref<CView> child_;
};

inline CView::ChildRange CView::Children() const { return ChildRange(first_child_); }

// Keeps the memory of a view, its ancestors and their controllers for the length of a scope.
// Every event that the toolkit delivers runs under one.
class [[nodiscard]] KeepAlive : Pinned {
 public:
  // The view may be null.
  explicit KeepAlive(CView* view);

 private:
  static constexpr size_t kUsualDepth = 24;

  Ref<CView> nearest_[kUsualDepth];
  std::vector<Ref<CView>> further_;
};

}  // namespace vorn::toolkit
