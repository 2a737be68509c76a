// A framed box that edits one text under its prompt, wrapped over as many lines as its longest
// value needs: the edit pop-up of text and password questions.
#pragma once

#include <vector>

#include "platform/base/result.h"
#include "platform/base/secret.h"
#include "platform/uefi/abi/types.h"

namespace vorn::post {

struct EditBoxSetup {
  EFI_HII_HANDLE handle = nullptr;  // Null for the driver's own strings.
  EFI_STRING_ID prompt_id = 0;
  size_t max_length = 0;
  bool masked = false;
};

using EditedText = std::vector<char16_t, WipingAllocator<char16_t>>;

// The text as Enter left it, zero-padded to max_length + 1 characters. EFI_ABORTED on Esc.
Result<EditedText> StringEditPopup(const EditBoxSetup& setup, std::u16string_view text);

}  // namespace vorn::post
