// The application's keyboard and pointer, and who listens to them.
#include <algorithm>

#include "platform/hardware/profile.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "toolkit/core/application.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/ports.h"

namespace vorn::toolkit {
namespace {

template <typename Listener, size_t kCount>
bool AddListener(std::array<Weak<Listener>, kCount>& slots, Listener& listener) {
  auto slot = std::ranges::find(slots, &listener, &Weak<Listener>::get);
  if (slot == slots.end()) slot = std::ranges::find(slots, nullptr, &Weak<Listener>::get);
  if (slot == slots.end()) return false;
  *slot = &listener;
  return true;
}

// Each slot is read when its turn comes, for a listener may add and remove others.
template <typename Listener, size_t kCount, typename Operation, typename... Arguments>
void TellAll(const std::array<Weak<Listener>, kCount>& slots, Operation operation,
             Arguments&&... arguments) {
  for (const Weak<Listener>& slot : slots) {
    if (Listener* listener = slot.get()) (listener->*operation)(arguments...);
  }
}

std::optional<KeyRecord> ReadWholeKey(VendorKeyCodeProtocol& keyboard) {
  const Result<KeyRecord> key = ReadKey(keyboard);
  if (!key || key->IsPartial()) return std::nullopt;
  return *key;
}

}  // namespace

const CApplication::Keyboard& CApplication::GetKeyboard() const {
  const EFI_HANDLE console = uefi::SystemTable().ConsoleInHandle;
  if (console != keyboard_.console) {
    keyboard_ = {console, uefi::ProtocolOn<VendorKeyCodeProtocol>(console),
                 uefi::TextInputEx::On(console)};
  }
  return keyboard_;
}

bool CApplication::HasVendorKeyProtocol() const { return GetKeyboard().vendor != nullptr; }

std::optional<KeyRecord> CApplication::ReadKey() {
  const Keyboard& keyboard = GetKeyboard();
  if (keyboard.vendor) {
    const std::optional<KeyRecord> key = ReadWholeKey(*keyboard.vendor);
    // The rest is dropped, so that a key that is held down builds up no backlog.
    while (key && ReadWholeKey(*keyboard.vendor)) {
    }
    return key;
  }
  if (!keyboard.extended) return std::nullopt;
  const Result<EFI_KEY_DATA> data = keyboard.extended.ReadKey();
  if (!data) return std::nullopt;
  return ToKeyRecord(*data);
}

void CApplication::PollKeys() {
  const std::optional<KeyRecord> key = ReadKey();
  if (!key) return;
  hardware::ProfileAnswerStarts();
  // What the pointer did before the key goes first: F10 hit together with a drag's release saves
  // the order that the drop made.
  for (size_t sample = 0; sample < kPointerCatchUp && PollPointer(); ++sample) {
  }
  DispatchKey(*key);
}

void CApplication::DispatchKey(const KeyRecord& key) {
  current_key_ = key;
  TellAll(key_listeners_, &CFocusGroup::OnKey, Port<EnginePort>().RunKeyActionHook(key));
}

bool CApplication::AddKeyListener(CFocusGroup& group) { return AddListener(key_listeners_, group); }

void CApplication::AddToFocusGroups(CView& view, bool enabled) {
  TellAll(key_listeners_, &CFocusGroup::Add, view, enabled);
}

void CApplication::InsertFocusViews(CView* anchor, std::span<CView* const> views) {
  TellAll(key_listeners_, &CFocusGroup::InsertRun, anchor, views);
}

void CApplication::RemoveFocusViews(CView* anchor, std::span<CView* const> views) {
  TellAll(key_listeners_, &CFocusGroup::RemoveRun, anchor, views);
}

void CApplication::ReorderFocus(std::span<CView* const> views) {
  TellAll(key_listeners_, &CFocusGroup::Reorder, views);
}

void CApplication::ClearFocusGroups() { TellAll(key_listeners_, &CFocusGroup::Clear); }

void CApplication::SetFocus(CView* view) {
  const Ref<CView> kept = view;
  TellAll(key_listeners_, &CFocusGroup::Select, view);
}

void CApplication::FocusFirstEnabled() {
  TellAll(key_listeners_, &CFocusGroup::SelectFirstEnabled);
}

void CApplication::EnsureFocus() { TellAll(key_listeners_, &CFocusGroup::EnsureFocus); }

CView* CApplication::FindFocusable(FocusSearch search) const {
  for (auto group = key_listeners_.rbegin(); group != key_listeners_.rend(); ++group) {
    if (CView* found = *group ? (*group)->Find(search) : nullptr) return found;
  }
  return nullptr;
}

void CApplication::SetPointerSource(std::unique_ptr<CPointerSource> source) {
  pointer_source_ = std::move(source);
  held_ = Button::kNone;
}

bool CApplication::PollPointer() {
  if (!pointer_source_) return false;
  const Result<PointerState> state = pointer_source_->ReadState();
  if (!state) return false;

  if (state->wheel_up || state->wheel_down) {
    const WheelTurn turn = state->wheel_up ? WheelTurn::kUp : WheelTurn::kDown;
    const bool used = std::ranges::any_of(pointer_listeners_, [&](const auto& slot) {
      return slot && slot->OnWheel(pointer_position_, turn);
    });
    if (used) return true;
    KeyRecord key = current_key_;
    key.scan_code = state->wheel_up ? SCAN_UP : SCAN_DOWN;
    key.character = 0;
    DispatchKey(key);
    return true;
  }

  pointer_position_ = state->position;
  if (CView* cursor = CRenderManager::GetInstance().GetCursorView()) {
    cursor->SetPosition(pointer_position_);
  }
  if (state->left) {
    DispatchButton(Button::kLeft);
  } else if (state->right) {
    DispatchButton(Button::kRight);
  } else {
    DispatchButton(state->middle ? Button::kMiddle : Button::kNone);
  }
  return true;
}

void CApplication::DispatchButton(Button down) {
  // Noted first: a listener may open a dialog, whose loop polls the pointer again.
  const Button before = std::exchange(held_, down);
  if (down == Button::kMiddle) SendPointer(&CPointerListener::OnMiddle);
  if (down != before) {
    if (down == Button::kLeft) SendPointer(&CPointerListener::OnLeftDown);
    if (down == Button::kRight) SendPointer(&CPointerListener::OnRightDown);
    if (before == Button::kLeft) SendPointer(&CPointerListener::OnLeftUp);
    if (before == Button::kRight) SendPointer(&CPointerListener::OnRightUp);
  }
  if (down == Button::kNone || (down == before && down != Button::kMiddle)) {
    SendPointer(&CPointerListener::OnMove);
  }
}

void CApplication::SendPointer(void (CPointerListener::*event)(Position)) {
  TellAll(pointer_listeners_, event, pointer_position_);
}

bool CApplication::AddPointerListener(CPointerListener& listener) {
  return AddListener(pointer_listeners_, listener);
}

void CApplication::RemovePointerListener(const CPointerListener& listener) {
  for (Weak<CPointerListener>& slot : pointer_listeners_) {
    if (slot == &listener) slot = nullptr;
  }
}

void CApplication::ClearPointerHover() {
  TellAll(pointer_listeners_, &CPointerListener::ClearHover);
}

void CApplication::CancelPointerCapture() {
  TellAll(pointer_listeners_, &CPointerListener::CancelCapture);
}

void CApplication::ForgetLeftButton() {
  if (held_ == Button::kLeft) held_ = Button::kNone;
}

}  // namespace vorn::toolkit
