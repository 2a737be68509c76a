// How the pages reach the board's facts: four records of a count and the operations behind it.
// Easy mode, the advanced window, the tuning wizard and the tuning pages' readouts go through
// these, not to the readers themselves.
#pragma once

#include "utilities/board_info.h"
#include "utilities/memory_readouts.h"
#include "utilities/storage_list.h"

namespace vorn::utilities {

// The fan page's count of fans is the one LoadAerixFanSettings keeps with the fan tables.
struct BoardInfoProviders {
  size_t memory_slot_count;
  void (*get_dimm_text)(uint8_t slot, std::u16string& text);
  void (*get_board_info_text)(BoardInfoItem item, std::u16string& text, uint64_t* raw);
};

struct ProfileChoiceProviders {
  Result<OcmrProfileChoice> (*get_choice)();
  EFI_STATUS (*set_choice)(uint8_t choice);
};

struct StorageProviders {
  size_t line_count;
  std::u16string_view (*get_storage_text)(uint8_t port);
};

// The board offers no monitor items of its own beyond the tuning questions' readouts.
struct MonitorItemProviders {
  bool (*is_board_monitor_item)(uint16_t item, ReadoutKind* kind);
  void (*get_board_monitor_item_text)(uint16_t item, ReadoutType type, std::u16string& text);
};

inline constexpr BoardInfoProviders kBoardInfoProviders{kMemorySlotCount, GetDimmText,
                                                        GetBoardInfoText};
inline constexpr ProfileChoiceProviders kProfileChoiceProviders{GetOcmrProfileChoice,
                                                                SetOcmrProfileChoice};
inline constexpr StorageProviders kStorageProviders{kStorageLineCount, GetStorageText};
inline constexpr MonitorItemProviders kMonitorItemProviders{IsBoardMonitorItem,
                                                            GetBoardMonitorItemText};

}  // namespace vorn::utilities
