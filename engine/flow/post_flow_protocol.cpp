#include "engine/flow/post_flow_protocol.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/flow_state.h"
#include "engine/flow/ports.h"
#include "engine/flow/post_flow.h"
#include "engine/strings/hii_strings.h"
#include "platform/base/text.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::engine {
namespace {

constexpr uint64_t kInitialRows = 31;
constexpr uint64_t kInitialColumns = 100;

struct OverrideState {
  PostUiOverrideProtocol* protocol = nullptr;
  uint32_t word = 0;  // Kept for the module; it means nothing here.
};

bool HasConsole() { return uefi::SystemTable().ConOut != nullptr; }

// What a slot needs before it shows anything.
EFI_STATUS AnyTime() { return EFI_SUCCESS; }
EFI_STATUS NeedsConsole() { return HasConsole() ? EFI_SUCCESS : EFI_NOT_READY; }
EFI_STATUS NeedsRunningFlow() {
  if (Flow().post_flow_state() < PostFlowState::kFlowRunning) return EFI_NOT_READY;
  return NeedsConsole();
}

// How a port's operation takes a slot's arguments: as they come, or as the one request that they
// make, in their order.
template <typename Operation>
struct OwnOperation;

template <typename Interface, typename... Parameters>
struct OwnOperation<EFI_STATUS (Interface::*)(Parameters...)> {
  template <auto operation, typename... Arguments>
  static EFI_STATUS Call(Arguments... arguments) {
    return (Port<Interface>().*operation)(arguments...);
  }
};

template <typename Interface, typename Request>
  requires std::is_aggregate_v<Request>
struct OwnOperation<EFI_STATUS (Interface::*)(const Request&)> {
  template <auto operation, typename... Arguments>
  static EFI_STATUS Call(Arguments... arguments) {
    return (Port<Interface>().*operation)(Request{arguments...});
  }
};

// A protocol slot that, once `ready` lets it, calls the override module's operation, or else our
// own. `override_operation` is null where the module has none.
template <auto ready, auto override_operation, auto own, typename... Parameters>
EFI_STATUS Slot(Parameters... arguments) {
  TRY(ready());
  if constexpr (std::is_member_pointer_v<decltype(override_operation)>) {
    if (const auto module = LocatePostUiOverride()) {
      return ((*module)->*override_operation)(arguments...);
    }
  }
  return OwnOperation<decltype(own)>::template Call<own>(arguments...);
}

EFI_STATUS CheckCanPrint() {
  if (!Flow().post_screen_active()) return EFI_UNSUPPORTED;
  return HasConsole() ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS DisplayPostMessage(const char16_t* text) {
  TRY(CheckCanPrint());
  Port<TextConsolePort>().PrintMessage(TextOrEmpty(text));
  return EFI_SUCCESS;
}

EFI_STATUS DisplayPostTextAtCursor(const char16_t* text, uint64_t mode) {
  TRY(CheckCanPrint());
  if (mode != PostFlowProtocol::kTextAtCursorMode) return EFI_UNSUPPORTED;
  Port<TextConsolePort>().PrintAtCursor(TextOrEmpty(text));
  return EFI_SUCCESS;
}

EFI_STATUS SwitchToPostScreen() {
  if (!Flow().post_screen_active()) return EFI_UNSUPPORTED;
  return Port<PostScreenPort>().SwitchToPostScreen();
}

EFI_STATUS SetPostCursorPosition(uint64_t column, uint64_t row) {
  const PostFlowProtocol& screen = PostFlowInterface();
  if (column >= screen.text_screen_columns || row >= screen.text_screen_rows) {
    return EFI_UNSUPPORTED;
  }
  Port<TextConsolePort>().SetCursor({column, row});
  return EFI_SUCCESS;
}

EFI_STATUS GetPostCursorPosition(uint64_t* column, uint64_t* row) {
  if (!column || !row) return EFI_INVALID_PARAMETER;
  const PostCursor cursor = Port<TextConsolePort>().Cursor();
  *column = std::min(cursor.column, PostFlowInterface().text_screen_columns - 1);
  *row = std::min(cursor.row, PostFlowInterface().text_screen_rows - 1);
  return EFI_SUCCESS;
}

uint32_t GetPostFlowState(uint64_t, uint64_t, uint64_t, uint64_t) {
  return static_cast<uint32_t>(Flow().post_flow_state());
}

EFI_STATUS SetPostTextAttribute(uint8_t attribute) {
  Port<TextConsolePort>().SetTextAttribute(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS GetPostTextAttribute(uint8_t* attribute) {
  if (!attribute) return EFI_INVALID_PARAMETER;
  *attribute = Port<TextConsolePort>().TextAttribute();
  return EFI_SUCCESS;
}

struct PublishedInterface {
  using Override = PostUiOverrideProtocol;

  PostFlowProtocol protocol{
      .RunPostFlow = RunPostFlow,
      .DisplayPostMessage = DisplayPostMessage,
      .DisplayPostTextAtCursor = DisplayPostTextAtCursor,
      .DisplayQuietBootMessage =
          Slot<NeedsConsole, nullptr, &PostScreenPort::DisplayQuietBootMessage>,
      .DisplayPostMessageBox =
          Slot<NeedsConsole, &Override::MessageBox, &PostScreenPort::ShowMessageBoxOverPostScreen>,
      .SwitchToPostScreen = SwitchToPostScreen,
      .SetPostCursorPosition = SetPostCursorPosition,
      .GetPostCursorPosition = GetPostCursorPosition,
      .InitPostProgressBar =
          Slot<AnyTime, &Override::InitProgressBar, &PostScreenPort::InitProgressBar>,
      .UpdatePostProgressBar =
          Slot<AnyTime, &Override::UpdateProgressBar, &PostScreenPort::UpdateProgressBar>,
      .GetPostFlowState = GetPostFlowState,
      .DisplayPostTimedMessage =
          Slot<NeedsConsole, &Override::TimedMessage, &TextPopupsPort::ShowTimedPopup>,
      .SetPostTextAttribute = SetPostTextAttribute,
      .DisplayPostPopupMenu =
          Slot<NeedsRunningFlow, &Override::PopupMenu, &TextPopupsPort::ShowPopupMenu>,
      .DisplayPostMessageBoxWithButtons = Slot<NeedsConsole, &Override::MessageBoxWithButtons,
                                               &TextPopupsPort::ShowMessageBoxWithKeys>,
      .DisplayPostTextBox =
          Slot<NeedsConsole, &Override::TextBox, &TextPopupsPort::ShowProgressBox>,
      .GetPostTextAttribute = GetPostTextAttribute,
      .DisplayPostPopupEdit =
          Slot<NeedsConsole, &Override::PopupEdit, &TextPopupsPort::ShowEditPopup>,
      .text_screen_rows = kInitialRows,
      .text_screen_columns = kInitialColumns,
  };
};

// The status is that of the last item.
EFI_STATUS LendData(OverrideState& state) {
  using enum PostUiExchangeItem;
  struct Loan {
    PostUiExchangeItem item;
    void* a;
    void* b;
  };
  const PostSharedData data = Port<PostScreenPort>().SharedData();
  const Loan loans[] = {
      {kHiiHandle, static_cast<void*>(&EngineHiiHandle()), nullptr},
      {kLanguages, data.languages, data.language_count},
      {kGraphicsOutput, data.graphics_output, nullptr},
      {kPostFlowState, nullptr, Flow().post_flow_state_cell()},
      {kQuietBoot, nullptr, data.quiet_boot_flag},
      {kOverrideWord, nullptr, &state.word},
      {kDisabledBootMarker, nullptr, data.disabled_boot_marker},
      {kDisabledDriverMarker, nullptr, data.disabled_driver_marker},
      {kBootLogoTable, nullptr, data.boot_logo_table},
      {kBootLogoTableKey, nullptr, data.boot_logo_table_key},
  };
  EFI_STATUS status = EFI_SUCCESS;
  for (const auto& [item, a, b] : loans) {
    status = state.protocol->Exchange(item, PostUiOverrideProtocol::kToOverride, a, b);
  }
  return status;
}

}  // namespace

PostFlowProtocol& PostFlowInterface() { return Global<PublishedInterface>().protocol; }

Result<PostUiOverrideProtocol*> LocatePostUiOverride() {
  auto& state = Global<OverrideState>();
  if (!state.protocol) state.protocol = TRY(uefi::Require<PostUiOverrideProtocol>());
  const EFI_STATUS status = LendData(state);
  // The override's start-up is its own; what counts here is whether it was lent the data.
  IgnoreError(state.protocol->Initialize(uefi::ImageHandle(), &uefi::SystemTable()));
  TRY(status);
  return state.protocol;
}

}  // namespace vorn::engine
