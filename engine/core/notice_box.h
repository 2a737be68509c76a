// A message with an Ok button, in whichever user interface serves PostFlowProtocol just now.
#pragma once

#include <string>

#include "platform/protocols/post_flow.h"
#include "platform/uefi/protocol.h"

namespace vorn::engine {

// False only when there is no such protocol. True once the box was handed to it, whatever the box's
// status: a failed form check counts as told then, and the save it holds back stays held back.
inline bool ShowNoticeBox(const std::u16string& title, const std::u16string& text) {
  const auto* post = uefi::Locate<PostFlowProtocol>();
  if (!post) return false;
  uint8_t answer = 0;
  // An OK box has only one answer, and the user interface that serves the box is the only one
  // there is to tell of its own failure.
  IgnoreError(post->DisplayPostMessageBox(title.c_str(), text.c_str(),
                                          BoxType(MessageBoxButtons::kOk), &answer));
  return true;
}

}  // namespace vorn::engine
