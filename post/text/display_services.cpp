#include "post/text/display_services.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/strings/hii_strings.h"
#include "platform/base/bytes.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/uefi/event.h"
#include "platform/uefi/services.h"
#include "post/core/key_actions.h"
#include "post/text/message_box.h"
#include "resources/strings/prompts.h"

namespace vorn::post {
namespace {

using engine::ConfirmPrompt;

constexpr auto kSecond = std::chrono::seconds(1);

// The ids under which a service keeps its caller's texts, from one call to the next.
struct StoredPrompt {
  EFI_STRING_ID title_id = 0;
  EFI_STRING_ID message_id = 0;

  ConfirmPrompt Store(const char16_t* title, const char16_t* text) {
    title_id = Set(title_id, title);
    message_id = Set(message_id, text);
    return {title_id, message_id};
  }

 private:
  static EFI_STRING_ID Set(EFI_STRING_ID id, const char16_t* text) {
    const std::u16string value(TextOrEmpty(text));
    return engine::SetHiiStringAllLanguages(engine::OwnStrings(), id, value.c_str()).ValueOr(id);
  }
};

struct ServicesState {
  StoredPrompt message;
  StoredPrompt with_keys;
  StoredPrompt timed;
  std::unique_ptr<MessageBox> timed_box;
  uefi::Event timed_timer;
  // Those whose handles callers hold; no other pointer is taken for a box.
  std::vector<std::unique_ptr<MessageBox>> progress_boxes;
};

ServicesState& Services() { return Global<ServicesState>(); }

void CloseTimedPopup() {
  Services().timed_timer.Close();
  Services().timed_box.reset();
}

std::vector<std::unique_ptr<MessageBox>>::iterator FindProgressBox(void* handle) {
  auto& boxes = Services().progress_boxes;
  return std::ranges::find_if(boxes, [&](const auto& box) { return box.get() == handle; });
}

EFI_STATUS CheckBoxArguments(const engine::KeyedMessageBox& box) {
  if (!uefi::SystemTable().ConIn) return EFI_NOT_READY;
  if (!box.title || !box.text) return EFI_INVALID_PARAMETER;
  const bool custom = box.buttons == MessageBoxButtons::kCustom;
  if (custom && (!box.label_ids || box.label_count == 0)) return EFI_INVALID_PARAMETER;
  if ((box.label_count != 0 && !box.label_ids) || (box.hot_key_count != 0 && !box.hot_keys)) {
    return EFI_INVALID_PARAMETER;
  }
  if (custom && box.label_count > kMaxCustomButtons) return EFI_UNSUPPORTED;
  return EFI_SUCCESS;
}

EFI_STATUS OpenProgressBox(const char16_t* title, const char16_t* text, const char16_t* legend,
                           void** handle) {
  using namespace strings;
  const ConfirmPrompt prompt{kProgressTitle, kProgressMessage};
  for (const auto& [id, value] : {std::pair{kProgressTitle, title}, {kProgressMessage, text}}) {
    // A string that cannot be set keeps its last text, and the box still shows.
    IgnoreError(engine::SetHiiStringAllLanguages(engine::OwnStrings(), id,
                                                 std::u16string(TextOrEmpty(value)).c_str()));
  }
  auto box = MessageBox::Create(prompt, {.legend = std::u16string(TextOrEmpty(legend))});
  box->SetType(BoxType(MessageBoxButtons::kProgress));
  box->Draw();
  if (handle) *handle = box.get();
  Services().progress_boxes.push_back(std::move(box));
  return EFI_SUCCESS;
}

EFI_STATUS UpdateProgressBox(const char16_t* text, uint64_t progress, void* handle,
                             MessageBoxHotKey* pressed) {
  const auto found = FindProgressBox(handle);
  if (found == Services().progress_boxes.end()) return EFI_UNSUPPORTED;
  MessageBox& box = **found;
  box.SetProgress(progress);
  if (text) {
    // The message keeps its one string, whatever the number of updates. As above, a string that
    // cannot be set keeps its last text.
    IgnoreError(engine::SetHiiStringAllLanguages(engine::OwnStrings(), strings::kProgressMessage,
                                                 std::u16string(text).c_str()));
    box.SetMessage(strings::kProgressMessage);
  }
  box.Draw();
  if (auto action = TextAction::Create(); action && (*action)->GetAction() == EFI_SUCCESS &&
                                          (*action)->kind == InputKind::kKey && pressed) {
    const KeyRecord& key = (*action)->key;
    *pressed = {key.scan_code, key.character, key.shift_state};
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ShowMessageBox(const char16_t* title, const char16_t* text, MessageBoxType type,
                          uint8_t* answer) {
  const ConfirmPrompt prompt = Services().message.Store(title, text);
  const uint8_t chosen = RunMessageBox(prompt, type);
  if (answer) *answer = chosen;
  return EFI_SUCCESS;
}

EFI_STATUS ShowMessageBoxWithKeys(const engine::KeyedMessageBox& request) {
  TRY(CheckBoxArguments(request));
  const ConfirmPrompt prompt = Services().with_keys.Store(request.title, request.text);
  const uint32_t kind_bits = ToUnderlying(request.kind);
  MessageBoxLook look{.kind = MessageBoxKind(kind_bits & ~kMessageBoxClearsScreen),
                      .legend = std::u16string(TextOrEmpty(request.legend)),
                      .clears_screen = (kind_bits & kMessageBoxClearsScreen) != 0};
  if (request.label_ids) {
    look.labels.assign(request.label_ids, request.label_ids + request.label_count);
  }

  const auto box = MessageBox::Create(prompt, std::move(look));
  box->SetType(BoxType(request.buttons));
  const std::span<const MessageBoxHotKey> hot_keys{request.hot_keys,
                                                   request.hot_keys ? request.hot_key_count : 0u};
  const MessageBoxResult result = RunMessageBoxLoop(*box, hot_keys, request.hot_key_count == 0);
  if (result.answer && request.answer) *request.answer = *result.answer;
  if (result.hot_key && request.pressed) *request.pressed = *result.hot_key;
  return EFI_SUCCESS;
}

EFI_STATUS ShowProgressBox(const engine::ProgressBoxRequest& request) {
  void** const box = request.box;
  switch (request.operation) {
    case TextBoxOperation::kCreate:
      return OpenProgressBox(request.title, request.text, request.legend, box);
    case TextBoxOperation::kUpdate:
      if (!box) return EFI_UNSUPPORTED;
      return UpdateProgressBox(request.text, request.progress, *box, request.pressed);
    case TextBoxOperation::kClose:
      if (!box) return EFI_SUCCESS;
      if (const auto found = FindProgressBox(*box); found != Services().progress_boxes.end()) {
        Services().progress_boxes.erase(found);
      }
      *box = nullptr;
      return EFI_SUCCESS;
  }
  return EFI_SUCCESS;
}

EFI_STATUS ShowTimedPopup(const char16_t* title, const char16_t* text, uint64_t seconds,
                          EFI_EVENT* timer) {
  // A second message takes the place of the first, and the first one's timer goes with it.
  CloseTimedPopup();
  const ConfirmPrompt prompt = Services().timed.Store(title, text);
  Services().timed_box = MessageBox::Create(prompt);
  Services().timed_box->SetType(BoxType(MessageBoxButtons::kNone));
  Services().timed_box->Draw();
  if (seconds == 0) return EFI_SUCCESS;

  auto event = TRY(uefi::Event::After(seconds * kSecond, CloseTimedPopup));
  if (timer) *timer = event.handle();
  Services().timed_timer = std::move(event);
  return EFI_SUCCESS;
}

}  // namespace vorn::post
