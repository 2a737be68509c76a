// How the pages reach the board's facts: four records, each a count and its operations.
#pragma once

#include "utilities/board_info.h"
#include "utilities/memory_readouts.h"
#include "utilities/storage_list.h"

namespace vorn::utilities {

struct BoardInfoProviders {
  uint64_t fan_count;
  uint64_t memory_slot_count;
  void (*get_dimm_text)(uint8_t slot, std::u16string& text);
  void (*get_board_info_text)(BoardInfoItem item, std::u16string& text, uint64_t* raw);
};

struct ProfileChoiceProviders {
  uint64_t selector_item_count;  // 0 hides the selector.
  Result<OcmrProfileChoice> (*get_choice)();
  EFI_STATUS (*set_choice)(uint8_t choice);
};

struct StorageProviders {
  uint64_t line_count;
  std::u16string_view (*get_storage_text)(uint8_t port);
};

struct MonitorItemProviders {
  uint64_t extra_count;  // The next two slots are called only when this is not 0.
  bool (*has_extra)();
  uint64_t (*extra_value)();
  bool (*is_board_monitor_item)(uint16_t item, ReadoutKind* kind);
  void (*get_board_monitor_item_text)(uint16_t item, ReadoutType type, std::u16string& text);
};

inline constexpr uint64_t kProfileSelectorItemCount = 7;

inline constexpr BoardInfoProviders kBoardInfoProviders{kFanPageFanCount, kMemorySlotCount,
                                                        GetDimmText, GetBoardInfoText};
inline constexpr ProfileChoiceProviders kProfileChoiceProviders{
    kProfileSelectorItemCount, GetOcmrProfileChoice, SetOcmrProfileChoice};
inline constexpr StorageProviders kStorageProviders{kStorageLineCount, GetStorageText};
inline constexpr MonitorItemProviders kMonitorItemProviders{
    0, [] { return false; }, []() -> uint64_t { return 0; }, IsBoardMonitorItem,
    GetBoardMonitorItemText};

}  // namespace vorn::utilities
