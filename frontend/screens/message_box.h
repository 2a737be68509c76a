// The boxes that setup shows over its pages: questions, lists to pick from and progress. While
// setup runs, other drivers' boxes, menus and progress reports come here through PostFlowProtocol.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/flow/confirm_prompt.h"
#include "platform/base/scope.h"
#include "platform/protocols/post_flow.h"

namespace vorn::frontend {

// What a box answers.
enum class BoxAnswer : uint8_t { kAccepted = 0, kDeclined = 1 };

// Modal. Only MessageBoxButtons::kOk has a single button and kYesNo asks Yes or No; every other
// value offers Ok and Cancel. Closing the box any other way declines.
BoxAnswer ShowGuiMessageBox(const engine::ConfirmPrompt& prompt, MessageBoxButtons buttons);
BoxAnswer ShowGuiMessageBox(std::u16string_view title, std::u16string_view text,
                            MessageBoxButtons buttons);

// The answer, when asked for, is stored as a byte. They never fail.
EFI_STATUS ShowGuiMessageBoxWithStrings(const char16_t* title, const char16_t* text,
                                        MessageBoxType type, uint8_t* answer);
EFI_STATUS ShowGuiMessageBoxWithText(EFI_STRING_ID title_id, const char16_t* text,
                                     MessageBoxType type, uint8_t* answer);
EFI_STATUS ShowGuiMessageBoxById(EFI_STRING_ID title_id, EFI_STRING_ID text_id, MessageBoxType type,
                                 uint8_t* answer);

// The entries of a pop-up menu that can be picked, in the order they are offered: those that can
// be chosen first, then the greyed-out kinds. Each keeps its place in the caller's array.
struct ListEntry {
  EFI_STRING_ID string_id;
  uint16_t caller_index;
};
struct ListBoxInfo {
  std::vector<ListEntry> offered;
  uint16_t unselectable_count = 0;
};
// Marks the caller's invisible entries as shortcut-only, as the text console's menu does.
ListBoxInfo OrderSelectionEntries(std::span<PopupMenuItem> items);

// EFI_UNSUPPORTED when nothing was picked; `selected` is then left alone.
EFI_STATUS ShowGuiSelectionList(EFI_HII_HANDLE handle, EFI_STRING_ID title_id,
                                EFI_STRING_ID legend_id, PopupMenuItem* items, uint16_t count,
                                uint16_t* selected);

// Modal. Edits the text in `buffer`, which holds up to `size` characters and its terminating zero;
// Ok or Enter stores the new text there, Cancel and Esc leave it. A null handle shows setup's own
// title and prompt.
void ShowGuiEditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title_id, EFI_STRING_ID prompt_id,
                    char16_t* buffer, size_t size);

// A progress box that stays up between calls; each call gives the screen one pass.
EFI_STATUS ShowGuiProgressBox(TextBoxOperation operation, const char16_t* title,
                              const char16_t* text, const char16_t* legend, uint64_t progress,
                              void** box, MessageBoxHotKey* pressed);
// "Progress: 42%". At 100 or more the figure stays at 99 and `dots` dots follow.
std::u16string ProgressText(uint64_t percent, unsigned dots);

// While it lives, PostFlowProtocol's boxes, menu and progress reports are setup's; then the ones
// that it replaced are given back.
class PostFlowLoan : Pinned {
 public:
  PostFlowLoan();
  ~PostFlowLoan();

 private:
  PostFlowProtocol saved_;
};

}  // namespace vorn::frontend
