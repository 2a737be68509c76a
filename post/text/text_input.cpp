#include "post/text/text_input.h"

#include <chrono>
#include <utility>

#include "platform/base/global.h"
#include "platform/uefi/console.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::post {
namespace {

using namespace std::chrono_literals;

constexpr auto kTickPeriod = 100ms;
constexpr auto kKeyWait = 50ms;
constexpr auto kKeyPoll = 10ms;

struct ActionState {
  TextAction* current = nullptr;
};

ActionState& Actions() { return Global<ActionState>(); }

// The firmware core's key protocol where there is one; the standard inputs otherwise, so that no
// loop waits for a key that cannot come.
class KeySource {
 public:
  KeySource() {
    const EFI_HANDLE handle = uefi::SystemTable().ConsoleInHandle;
    vendor_ = uefi::ProtocolOn<VendorKeyCodeProtocol>(handle);
    if (!vendor_) extended_ = uefi::TextInputEx::On(handle);
    if (!vendor_ && !extended_) simple_ = uefi::TextInput::Console();
  }

  explicit operator bool() const { return vendor_ || extended_ || simple_; }
  EFI_EVENT WaitEvent() const {
    if (vendor_) return vendor_->WaitForKey;
    return extended_ ? extended_.WaitEvent() : simple_.WaitEvent();
  }

  EFI_STATUS Read(KeyRecord& key) const {
    if (vendor_) {
      key = TRY(ReadKey(*vendor_));
    } else if (extended_) {
      key = ToKeyRecord(TRY(extended_.ReadKey()));
    } else {
      const EFI_INPUT_KEY plain = TRY(simple_.ReadKey());
      key = {.scan_code = plain.ScanCode, .character = plain.UnicodeChar};
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadWhole(KeyRecord& key) const {
    key = {};
    TRY(Read(key));
    return key.IsPartial() ? EFI_NOT_READY : EFI_SUCCESS;
  }

 private:
  VendorKeyCodeProtocol* vendor_ = nullptr;
  uefi::TextInputEx extended_;
  uefi::TextInput simple_;
};

}  // namespace

Result<std::unique_ptr<TextAction>> TextAction::Create() {
  auto action = std::make_unique<TextAction>();
  TextAction* self = action.get();
  // Without the tick the loops still run on keys.
  if (auto timer = uefi::Event::Every(
          kTickPeriod, [self] { self->pending_ticks_ = self->pending_ticks_ + 1; })) {
    action->timer_ = std::move(*timer);
  }
  return action;
}

bool TextAction::TakeTicks() {
  const uint32_t waiting = pending_ticks_;
  if (waiting == 0) return false;
  pending_ticks_ = 0;
  kind = InputKind::kTimer;
  ticks = waiting;
  key_turn_ = true;
  return true;
}

EFI_STATUS TextAction::GetAction() {
  if (kind != InputKind::kNone) return EFI_SUCCESS;
  const bool key_first = std::exchange(key_turn_, false);
  if (!key_first && TakeTicks()) return EFI_SUCCESS;
  KeyRecord read;
  if (IsError(ReadKeyWithTimeout(read))) {
    return key_first && TakeTicks() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }
  kind = InputKind::kKey;
  key = read;
  return EFI_SUCCESS;
}

TextAction* CurrentAction() { return Actions().current; }

ScopedAction::ScopedAction() {
  if (Actions().current) return;
  if (auto made = TextAction::Create()) {
    owned_ = std::move(*made);
    Actions().current = owned_.get();
  }
}

ScopedAction::~ScopedAction() {
  if (owned_ && Actions().current == owned_.get()) Actions().current = nullptr;
}

EFI_STATUS ReadKeyWithTimeout(KeyRecord& key) {
  const KeySource keyboard;
  if (!keyboard) return EFI_NOT_FOUND;
  auto timer = TRY(uefi::Event::After(kKeyWait));
  EFI_EVENT events[] = {keyboard.WaitEvent(), timer.handle()};
  if (TRY(uefi::WaitForAny(events)) != 0) return EFI_NOT_READY;

  const EFI_STATUS status = keyboard.ReadWhole(key);
  KeyRecord dropped;
  while (keyboard.Read(dropped) == EFI_SUCCESS) {
  }
  return status;
}

EFI_STATUS WaitForKey(KeyRecord& key) {
  const KeySource keyboard;
  if (!keyboard) return EFI_NOT_FOUND;
  // Polled, since the caller may run above the level at which one can wait for an event.
  while (keyboard.ReadWhole(key) != EFI_SUCCESS) uefi::Stall(kKeyPoll);
  return EFI_SUCCESS;
}

void ResetKeyboard() {
  if (const auto input = uefi::TextInput::Console()) input.Reset();
}

}  // namespace vorn::post
