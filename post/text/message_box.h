// The text console's message box: a title, a wrapped message, and a row of buttons or a progress
// bar under a separator. Its answer is the index of the chosen button; Esc answers 1.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/flow/confirm_prompt.h"
#include "platform/protocols/post_flow.h"
#include "post/text/popup.h"
#include "post/text/text_input.h"

namespace vorn::post {

struct MessageBoxLook {
  MessageBoxKind kind = MessageBoxKind::kNormal;
  std::u16string legend;
  std::vector<EFI_STRING_ID> labels;  // Of MessageBoxButtons::kCustom.
  // The text screen is cleared under the box, after the screen that it puts back was taken.
  bool clears_screen = false;
};

class MessageBox : public Popup {
 public:
  // Sizes the box for the prompt's texts, and keeps the screen under it while setup runs.
  static std::unique_ptr<MessageBox> Create(const engine::ConfirmPrompt& prompt,
                                            MessageBoxLook look = {});
  ~MessageBox();

  void SetType(MessageBoxType type);
  void SetMessage(EFI_STRING_ID message_id) { prompt_.message_id = message_id; }
  void SetProgress(uint64_t progress) { progress_ = progress; }

  void Draw();
  // The answer, once the key gives one.
  std::optional<uint8_t> HandleKey(const KeyRecord& key);

  MessageBoxButtons buttons() const { return buttons_; }
  uint8_t selected() const { return selected_; }

 private:
  explicit MessageBox(const engine::ConfirmPrompt& prompt, MessageBoxLook look);

  void DrawMessage() const;
  void DrawButtons() const;
  void DrawLabel(std::u16string_view label, size_t column, bool selected) const;
  void DrawProgress() const;
  // Kinds that behave as a single Ok, also custom buttons without labels.
  bool HasSingleOk() const;

  engine::ConfirmPrompt prompt_;
  MessageBoxLook look_;
  MessageBoxButtons buttons_ = MessageBoxButtons::kNone;
  MessageJustification justification_ = MessageJustification::kCenter;
  uint8_t selected_ = 0;
  uint64_t progress_ = 0;
  SavedScreen saved_;
};

// Polls the current action until the box is answered, or until a key of `hot_keys` is pressed,
// which is then given back instead. `any_key` ends a box without buttons at any key.
struct MessageBoxResult {
  std::optional<uint8_t> answer;
  std::optional<MessageBoxHotKey> hot_key;
};
MessageBoxResult RunMessageBoxLoop(MessageBox& box, std::span<const MessageBoxHotKey> hot_keys = {},
                                   bool any_key = false);

// kNoButtonChosen when the box cannot be shown.
uint8_t RunMessageBox(const engine::ConfirmPrompt& prompt, MessageBoxType type);

}  // namespace vorn::post
