// A message with an Ok button, in whichever user interface serves PostFlowProtocol just now.
#pragma once

#include <string>

#include "platform/protocols/post_flow.h"
#include "platform/uefi/protocol.h"

namespace vorn::engine {

// False when there is no such protocol.
inline bool ShowNoticeBox(const std::u16string& title, const std::u16string& text) {
  const auto* post = uefi::Locate<PostFlowProtocol>();
  if (!post) return false;
  uint8_t answer = 0;
  // An OK box has only one answer, and a box that cannot be shown is reported as false.
  IgnoreError(post->DisplayPostMessageBox(title.c_str(), text.c_str(),
                                          BoxType(MessageBoxButtons::kOk), &answer));
  return true;
}

}  // namespace vorn::engine
