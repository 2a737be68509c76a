// What the board does when the browser calls about one of its interactive questions.
#pragma once

#include <iterator>

#include "platform/uefi/abi/hii.h"
#include "platform/uefi/variable.h"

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

// The monitor page's fan headers: setup asks every few seconds, and each answer says whether a fan
// turns there now.
struct [[gnu::packed]] FanStatus {
  uint8_t cpu_fan;
  uint8_t chassis_fan_1;
  uint8_t chassis_fan_2;
  uint8_t water_pump;
  uint8_t aio_pump;
};
inline constexpr uefi::VariableKey kFanStatusVariable{u"FanStatus",
                                                      "D3A9C5E1-6B27-4F08-9E4D-1A7B2C8F0E35"_guid};
enum class FanState : uint8_t { kNotDetected = 0, kRunning = 1 };

struct FanHeader {
  EFI_QUESTION_ID question;
  uint16_t sensor;  // The monitor chip's item.
};
// In the order of FanStatus.
inline constexpr FanHeader kFanHeaders[] = {
    {0x7F10, 0x979}, {0x7F11, 0x97B}, {0x7F12, 0x97D}, {0x7F13, 0x981}, {0x7F14, 0x983}};
static_assert(sizeof(FanStatus) == std::size(kFanHeaders));

// An error in answer to CHANGING refuses the value.
EFI_STATUS AnswerQuestionCall(const QuestionCall& call);

}  // namespace vorn::board
