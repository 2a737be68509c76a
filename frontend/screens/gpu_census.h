// The GPU Census page's own rows: one for each of the board's graphics slots, telling whose card
// sits there, how wide its link runs, and whether it is the slot that the cards installed call for.
#pragma once

#include <array>
#include <memory>

#include "frontend/menu/menu_node.h"
#include "utilities/gpu_slots.h"

namespace vorn::frontend {

// Rows `width` wide, from the board's slots as detected on the first call.
std::array<std::unique_ptr<MenuNode>, utilities::kGpuSlotCount> BuildGpuSlotPage(int32_t width);

// The same for slots that are given.
std::array<std::unique_ptr<MenuNode>, utilities::kGpuSlotCount> BuildGpuSlotRows(
    const utilities::GpuSlotStatus& status, int32_t width);

}  // namespace vorn::frontend
