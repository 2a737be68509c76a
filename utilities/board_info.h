// The facts of the board that easy mode, the monitor panel and the tuning wizard show, as texts
// with colour escapes, and the memory-profile choice that easy mode offers.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/protocols/qv_profile.h"

namespace vorn::utilities {

enum class BoardInfoItem : uint8_t {
  kModelAndVersion = 0,
  kProcessorName = 1,
  kProcessorClock = 2,
  kReferenceClock = 3,
  kProcessorRatio = 4,
  kCoreVoltage = 5,
  kProcessorTemperature = 6,
  kBoardTemperature = 7,
  kMemorySummary = 8,
  kMemoryClock = 9,
  kMemoryVoltage = 10,
  kUnusedVoltage = 11,
  kMemorySize = 12,
  kRail3V3 = 13,
  kRail5V = 14,
  kRail12V = 15,
  kFirstFan = 16,  // Fans 0 to 3, then a gap, then 21 to 23.
  kLastFan = 23,
};

inline constexpr size_t kMemorySlotCount = 4;

// Thousandths as "36x" or "36.25x".
std::u16string FormatRatio(uint64_t thousandths);

// Builds the slot's line only when `text` is still empty.
void GetDimmText(uint8_t slot, std::u16string& text);

// Replaces `text` by the item's line, and for a fan gives its speed in `raw`. Leaves `text` as it
// is when the settings that the limits come from are not there.
void GetBoardInfoText(BoardInfoItem item, std::u16string& text, uint64_t* raw = nullptr);

inline constexpr uint8_t kOcmrProfileChoiceCount = 4;
// Where the choice stays while a profile's bytes were changed by hand.
inline constexpr uint8_t kOcmrCustomChoice = 3;

struct OcmrProfileChoice {
  uint8_t choice;
  uint8_t count;
};

Result<OcmrProfileChoice> GetOcmrProfileChoice();
EFI_STATUS SetOcmrProfileChoice(uint8_t choice);
// Sets the choice to custom when the profile's bytes no longer match what it last applied.
void SyncOcmrProfileChoice();
void SaveOcmrProfileBaseline();

// Once, when the graphical setup builds its pages.
void InitBoardInfo();

// The interface of the board's easy-mode driver, when there is one.
QvProfileProtocol* EasyModeBoardInterface();

}  // namespace vorn::utilities
