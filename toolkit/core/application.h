// The toolkit's loops. They never wait: each pass brings the screen up to date, polls the keyboard
// and the pointer, and runs what is due. Nothing is drawn and nothing reacts outside them.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <span>

#include "platform/protocols/vendor_key_code.h"
#include "platform/uefi/console.h"
#include "toolkit/core/focus_group.h"
#include "toolkit/core/pointer.h"

namespace vorn::toolkit {

enum class ApplicationMessage : uint32_t { kRender = 1, kPaint = 2, kAnimate = 3 };

class CMessageHandler : public WeakTarget {
 public:
  virtual void OnMessage(ApplicationMessage message, uint32_t parameter) = 0;

 protected:
  ~CMessageHandler() = default;
};

class CTimerClient : public WeakTarget {
 public:
  virtual void OnTimer() = 0;

 protected:
  ~CTimerClient() = default;
};

// Whatever is registered here is forgotten when it is destroyed.
class CApplication : Pinned {
 public:
  static CApplication& GetInstance();

  // Until Quit.
  void Run();
  void Quit() { quit_ = true; }
  bool IsQuitting() const { return quit_; }
  // Until QuitModal, from within a handler. It leaves page switches and the engine's queue alone.
  void RunModal();
  // The request outlasts the loop that it ends, so a modal loop around that one ends too, unless
  // it is withdrawn.
  void QuitModal(bool quit = true) { modal_quit_ = quit; }
  // One pass of the main loop.
  void RunPass();

  // The Add functions say whether there was room.
  bool AddMessageHandler(CMessageHandler& handler, ApplicationMessage message, uint32_t parameter);
  void PostMessage(ApplicationMessage message) { Pending(message) = true; }
  void DispatchMessage(ApplicationMessage message);
  bool AddTimer(CTimerClient& client, std::chrono::milliseconds period);

  // The keyboard.

  // The key being dispatched, and afterwards the last one.
  const KeyRecord& GetCurrentKey() const { return current_key_; }
  bool HasVendorKeyProtocol() const;
  void DispatchKey(const KeyRecord& key);
  bool AddKeyListener(CFocusGroup& group);

  // These go to every focus group.
  void AddToFocusGroups(CView& view, bool enabled);
  void InsertFocusViews(CView* anchor, std::span<CView* const> views);
  void RemoveFocusViews(CView* anchor, std::span<CView* const> views);
  void ReorderFocus(std::span<CView* const> views);
  void ClearFocusGroups();
  void SetFocus(CView* view);
  void FocusFirstEnabled();
  void EnsureFocus();
  CView* FindFocusable(FocusSearch search) const;
  CView* GetFocusedView() const { return FindFocusable(FocusSearch::kCurrent); }

  // The pointer.

  void SetPointerSource(std::unique_ptr<CPointerSource> source);
  CPointerSource* GetPointerSource() const { return pointer_source_.get(); }
  Position GetPointerPosition() const { return pointer_position_; }
  bool AddPointerListener(CPointerListener& listener);
  void RemovePointerListener(const CPointerListener& listener);
  void ClearPointerHover();
  void CancelPointerCapture();
  // The release of the press in progress will not be reported.
  void ForgetLeftButton();

 private:
  enum class Button : uint8_t { kNone, kLeft, kRight, kMiddle };

  struct MessageHandlerSlot {
    Weak<CMessageHandler> client;
    ApplicationMessage message{};
    uint32_t parameter = 0;
  };

  struct ApplicationTimer {
    Weak<CTimerClient> client;
    std::chrono::milliseconds period{};
    std::chrono::milliseconds last_run{};
  };

  static constexpr size_t kMessages = 3;
  static constexpr size_t kMaxMessageHandlers = 10;
  static constexpr size_t kMaxTimers = 20;
  static constexpr size_t kMaxListeners = 5;
  // At most this many of the pointer's waiting samples are taken before a key.
  static constexpr size_t kPointerCatchUp = 32;

  bool& Pending(ApplicationMessage message) { return pending_[static_cast<size_t>(message) - 1]; }
  void ServeScreenAndInput();
  void RunTimers();

  void PollKeys();
  std::optional<KeyRecord> ReadKey();

  // False when the pointer had nothing new.
  bool PollPointer();
  void DispatchButton(Button down);
  void SendPointer(void (CPointerListener::*event)(Position));

  bool quit_ = false;
  bool modal_quit_ = false;
  std::array<bool, kMessages> pending_{};
  std::array<MessageHandlerSlot, kMaxMessageHandlers> message_handlers_;
  std::array<ApplicationTimer, kMaxTimers> timers_;

  struct Keyboard {
    EFI_HANDLE console = nullptr;
    VendorKeyCodeProtocol* vendor = nullptr;
    uefi::TextInputEx extended;
  };
  const Keyboard& GetKeyboard() const;

  mutable Keyboard keyboard_;
  KeyRecord current_key_;
  std::array<Weak<CFocusGroup>, kMaxListeners> key_listeners_;

  std::unique_ptr<CPointerSource> pointer_source_;
  Position pointer_position_;
  Button held_ = Button::kNone;
  std::array<Weak<CPointerListener>, kMaxListeners> pointer_listeners_;
};

inline CApplication& App() { return CApplication::GetInstance(); }

}  // namespace vorn::toolkit
