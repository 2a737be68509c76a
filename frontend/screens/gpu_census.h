// The GPU Census page's own rows: one for each of the board's graphics slots, telling whose card
// sits there, how wide its link runs, and whether it is the slot that the cards installed call for.
#pragma once

#include <array>
#include <memory>

#include "frontend/menu/layout_record.h"
#include "frontend/menu/menu_node.h"
#include "utilities/gpu_slots.h"

namespace vorn::frontend {

// Rows `width` wide, from the board's slots as detected on the first call.
std::array<std::unique_ptr<MenuNode>, utilities::kGpuSlotCount> BuildGpuSlotPage(int32_t width);

// The same for slots that are given.
std::array<std::unique_ptr<MenuNode>, utilities::kGpuSlotCount> BuildGpuSlotRows(
    const utilities::GpuSlotStatus& status, int32_t width);

// The ids of the graphics card census's items, by which its tests find them.
namespace gpu_census {

enum Item : ItemId {
  kSlotRow = 0x11100,
  kSlotLabelElement = 0x10005,
  kWarningElement = 0x10010,
  kButtonElement = 0x10002,
  kPictureElement = 0x10001,
  kCardLinesElement = 0x10006,
  kCardLineElement = 0x10004,

  kRecommendedPicture = 0x20001,
  kRecommendedCard = 0x20004,
  kEmptyPicture = 0x20005,
  kRecommendedLabel = 0x20007,
  kNoDisplayPicture = 0x20008,
  kNarrowPicture = 0x20009,
  kRecommendedLink = 0x2000B,
  kMisplacedPicture = 0x20011,
  kMisplacedCard = 0x20014,
  kWhereToButton = 0x20016,
  kMisplacedLabel = 0x20017,
  kMisplacedLink = 0x2001B,
  kNoCardLine = 0x20024,
  kWarningLine = 0x20026,
  kPlainLabel = 0x20027,
  kNoWarning = 0x20036,
};

}  // namespace gpu_census

}  // namespace vorn::frontend
