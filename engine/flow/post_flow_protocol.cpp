#include "engine/flow/post_flow_protocol.h"

#include <algorithm>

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

// Calls the override module's operation, or else our own.
template <auto Override, typename Interface, typename... Parameters>
EFI_STATUS Forward(EFI_STATUS (Interface::*own)(Parameters...),
                   std::type_identity_t<Parameters>... arguments) {
  if (const auto module = LocatePostUiOverride()) return ((*module)->*Override)(arguments...);
  return (Port<Interface>().*own)(arguments...);
}

// A protocol slot for a pop-up, which needs a console to appear on.
template <auto Override, auto Own, typename... Parameters>
EFI_STATUS Popup(Parameters... arguments) {
  if (!HasConsole()) return EFI_NOT_READY;
  return Forward<Override>(Own, arguments...);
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

EFI_STATUS DisplayQuietBootMessage(const char16_t* text, int64_t x, int64_t y,
                                   ImagePlacement placement,
                                   EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                   EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (!HasConsole()) return EFI_NOT_READY;
  return Port<PostScreenPort>().DisplayQuietBootMessage(TextOrEmpty(text), x, y, placement,
                                                        foreground, background);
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

EFI_STATUS InitPostProgressBar(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                               uint64_t step_count) {
  return Forward<&PostUiOverrideProtocol::InitProgressBar>(&PostScreenPort::InitProgressBar, x, y,
                                                           width, height, step_count);
}

EFI_STATUS UpdatePostProgressBar() {
  return Forward<&PostUiOverrideProtocol::UpdateProgressBar>(&PostScreenPort::UpdateProgressBar);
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

EFI_STATUS DisplayPostPopupMenu(EFI_HII_HANDLE handle, EFI_STRING_ID title_id,
                                EFI_STRING_ID legend_id, PopupMenuItem* items, uint16_t item_count,
                                uint16_t* selected) {
  if (Flow().post_flow_state() < PostFlowState::kFlowRunning) return EFI_NOT_READY;
  return Popup<&PostUiOverrideProtocol::PopupMenu, &TextPopupsPort::ShowPopupMenu>(
      handle, title_id, legend_id, items, item_count, selected);
}

EFI_STATUS DisplayPostMessageBoxWithButtons(const char16_t* title, const char16_t* text,
                                            const char16_t* legend, MessageBoxKind kind,
                                            MessageBoxButtons buttons,
                                            const EFI_STRING_ID* label_ids, uint16_t label_count,
                                            const MessageBoxHotKey* hot_keys,
                                            uint16_t hot_key_count, uint8_t* answer,
                                            MessageBoxHotKey* pressed) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (const auto module = LocatePostUiOverride()) {
    return (*module)->MessageBoxWithButtons(title, text, legend, kind, buttons, label_ids,
                                            label_count, hot_keys, hot_key_count, answer, pressed);
  }
  return Port<TextPopupsPort>().ShowMessageBoxWithKeys({.title = title,
                                                        .text = text,
                                                        .legend = legend,
                                                        .kind = kind,
                                                        .buttons = buttons,
                                                        .label_ids = label_ids,
                                                        .label_count = label_count,
                                                        .hot_keys = hot_keys,
                                                        .hot_key_count = hot_key_count,
                                                        .answer = answer,
                                                        .pressed = pressed});
}

struct PublishedInterface {
  using Override = PostUiOverrideProtocol;

  PostFlowProtocol protocol{
      .RunPostFlow = RunPostFlow,
      .DisplayPostMessage = DisplayPostMessage,
      .DisplayPostTextAtCursor = DisplayPostTextAtCursor,
      .DisplayQuietBootMessage = DisplayQuietBootMessage,
      .DisplayPostMessageBox =
          Popup<&Override::MessageBox, &PostScreenPort::ShowMessageBoxOverPostScreen>,
      .SwitchToPostScreen = SwitchToPostScreen,
      .SetPostCursorPosition = SetPostCursorPosition,
      .GetPostCursorPosition = GetPostCursorPosition,
      .InitPostProgressBar = InitPostProgressBar,
      .UpdatePostProgressBar = UpdatePostProgressBar,
      .GetPostFlowState = GetPostFlowState,
      .DisplayPostTimedMessage = Popup<&Override::TimedMessage, &TextPopupsPort::ShowTimedPopup>,
      .SetPostTextAttribute = SetPostTextAttribute,
      .DisplayPostPopupMenu = DisplayPostPopupMenu,
      .DisplayPostMessageBoxWithButtons = DisplayPostMessageBoxWithButtons,
      .DisplayPostTextBox = Popup<&Override::TextBox, &TextPopupsPort::ShowProgressBox>,
      .GetPostTextAttribute = GetPostTextAttribute,
      .DisplayPostPopupEdit = Popup<&Override::PopupEdit, &TextPopupsPort::ShowEditPopup>,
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
