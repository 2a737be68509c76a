#include "board/forms/question_callbacks.h"

namespace vorn::board {

// Every change is accepted. The rest is left to the browser, which so copies the defaults itself.
EFI_STATUS AnswerQuestionCall(const QuestionCall& call) {
  const bool is_change =
      call.action == EFI_BROWSER_ACTION_CHANGING || call.action == EFI_BROWSER_ACTION_CHANGED;
  return is_change ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace vorn::board
