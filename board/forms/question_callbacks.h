// What the board does when the browser calls about one of its interactive questions.
#pragma once

#include "platform/uefi/abi/hii.h"

namespace vorn::board {

struct QuestionCall {
  EFI_HII_HANDLE forms;
  EFI_BROWSER_ACTION action;
  EFI_QUESTION_ID question_id;
  EFI_IFR_TYPE_VALUE& value;
  EFI_BROWSER_ACTION_REQUEST& request;
};

// The tools' button that opens the tuning wizard's RAID pages after a reset.
inline constexpr EFI_QUESTION_ID kRaidWizardQuestion = 0x7F01;
// The tools' button that opens the settings profiles on a USB drive.
inline constexpr EFI_QUESTION_ID kUserProfileQuestion = 0x7F02;

// An error in answer to CHANGING refuses the value.
EFI_STATUS AnswerQuestionCall(const QuestionCall& call);

}  // namespace vorn::board
