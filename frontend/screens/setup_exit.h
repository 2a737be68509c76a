// The ways out of setup and the saves on the way: the exit page's links, Esc and the function keys
// all end here. Each puts its question and its action in the one confirmation box, whose Yes
// carries the action out and whose No takes the user back.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/flow/confirm_prompt.h"
#include "engine/variables/ports.h"
#include "frontend/menu/ports.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/vendor_key_code.h"

namespace vorn::frontend {

using vorn::ExitAction;

struct ExitActionEntry {
  ExitAction id;
  void (*handler)();  // Asks first, unless the action needs no question.
};
std::span<const ExitActionEntry> ExitActionTable();

// "Exit Without Saving", whose Yes discards and leaves setup: Esc among a top page's rows.
void AskToExitWithoutSaving();
// The same question, whose Yes discards and shows the front page: Esc anywhere else in the window.
void AskToLeaveToFrontPage();

// An id that the table lacks does nothing.
void RunExitAction(ExitAction action);
inline void RunExitAction(uint16_t id) { RunExitAction(static_cast<ExitAction>(id)); }

// Fills the confirmation box. The caller shows it, or runs it modally.
void SetGuiMessageBoxTexts(const engine::ConfirmPrompt& prompt, ExitAction action);
// Over what is shown, without waiting for the answer.
void ShowConfirmationBox();
// The box's two answers. Both may also be called directly, as the pages' back buttons do.
void RunConfirmedAction(ExitAction action);
void CancelConfirmedAction(ExitAction action);

struct SetupHotKeyEntry {
  uint16_t scan_code;
  void (*handler)();
};
std::span<const SetupHotKeyEntry> SetupHotKeyTable();
// Runs the entries of that key. A key held with a modifier runs none.
void DispatchSetupHotKey(const KeyRecord& key);

// F1 and the advanced window's hot keys button: the general help box, which lists the keys.
void GeneralHelpHotKey();

// Yes or No over the window. Esc is No.
bool AskInDialog(std::u16string_view title, std::u16string_view message);
// One Ok button; Esc answers it, too.
void TellInDialog(std::u16string_view title, std::u16string_view message);

// The function keys of the advanced-mode window, and the confirmation box that the engine's
// prompts open while setup runs.
// The graphical setup's boxes, which take over the text console's prompts given to them.
std::unique_ptr<engine::PromptPort> MakeGraphicalPrompts(std::unique_ptr<engine::PromptPort> text);
std::unique_ptr<HotKeyPort> MakeSetupHotKeys();

}  // namespace vorn::frontend
