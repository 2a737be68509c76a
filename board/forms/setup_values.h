// The layout of the board's `Setup` variable.
#pragma once

#include "platform/protocols/board_variables.h"

namespace vorn::board {

struct [[gnu::packed]] SetupValues {
  uint8_t memory_profile;
  uint8_t core_ratio_mode;
  uint8_t core_ratio;
  uint8_t virtualization;
  uint8_t fan_warning;
  uint8_t boot_num_lock;
  uint8_t unused[446];

  uint8_t start_in_easy_mode;
  uint8_t tuning_choice;
  uint8_t no_page_slides;
  uint8_t unused_455[12];
};
static_assert(sizeof(SetupValues) == kSetupVariableSize);
static_assert(offsetof(SetupValues, start_in_easy_mode) == setup_offset::kStartInEasyMode);
static_assert(offsetof(SetupValues, tuning_choice) == setup_offset::kTuningChoice);
static_assert(offsetof(SetupValues, no_page_slides) == setup_offset::kNoPageSlides);

}  // namespace vorn::board
