#include "post/boot/order_edits.h"

#include <algorithm>

#include "engine/variables/variable_cache.h"
#include "platform/base/byte_writer.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/option_lists.h"

namespace vorn::post {
namespace {

// An order is its enabled entries, then a marker for each disabled one.
EFI_STATUS ChooseAt(std::span<uint16_t> order, size_t position, uint16_t value, uint16_t marker) {
  if (position >= order.size()) return EFI_INVALID_PARAMETER;
  const auto place = order.begin() + static_cast<ptrdiff_t>(position);
  const auto holder = std::ranges::find(order, value);
  const auto first_marker = std::ranges::find(order, marker);

  if (*place == value) return EFI_SUCCESS;
  if (value == marker) {
    *place = marker;
    std::rotate(place, place + 1, order.end());
  } else if (*place != marker) {
    if (holder != order.end()) *holder = *place;
    *place = value;
  } else if (holder == order.end()) {
    *first_marker = value;
  } else if (holder < first_marker) {
    std::rotate(holder, holder + 1, first_marker);
  }
  return EFI_SUCCESS;
}

Result<Bytes> SetOrderItem(VariableIndex variable, OptionList& list, uint16_t value,
                           size_t offset) {
  OptionOrder order = ParseOptionOrder(engine::GetCachedVariable(variable));
  std::span<uint16_t> visible(order);
  while (!visible.empty() && list.IsHidden(visible.back())) {
    visible = visible.first(visible.size() - 1);
  }
  TRY(ChooseAt(visible, offset / sizeof(uint16_t), value, list.disabled_marker));
  return ToBytes(AsBytes(order));
}

struct LegacyPlace {
  std::vector<uint16_t> entries;
  size_t entries_offset;
  size_t position;
};

Result<LegacyPlace> FindLegacyPlace(size_t offset) {
  const BootOption* option = CurrentLegacyGroup();
  if (!option) return EFI_NOT_FOUND;
  auto entries = TRY(GroupOf(*option, OrderSource::kCached)).entries;
  const size_t start = option->legacy_group_offset + sizeof(LegacyGroupHeader);
  const size_t position = (offset - start) / sizeof(uint16_t);
  if (offset < start || position >= entries.size()) return EFI_INVALID_PARAMETER;
  return LegacyPlace{std::move(entries), start, position};
}

}  // namespace

Result<Bytes> SetBootOrderItem(uint16_t value, size_t offset) {
  return SetOrderItem(VariableIndex::kBootOrder, BootOptions(), value, offset);
}

Result<Bytes> SetDriverOrderItem(uint16_t value, size_t offset) {
  return SetOrderItem(VariableIndex::kDriverOrder, DriverOptions(), value, offset);
}

Result<Bytes> SetLegacyOrderItem(uint16_t value, size_t offset) {
  LegacyPlace place = TRY(FindLegacyPlace(offset));
  TRY(ChooseAt(place.entries, place.position, value, BootOptions().disabled_marker));
  Bytes order = engine::GetCachedVariable(VariableIndex::kLegacyDevOrder);
  TRY(WriteAt(order, place.entries_offset, AsBytes(place.entries)));
  return order;
}

Result<uint16_t> LegacyOrderStepValue(size_t offset, StepDirection direction) {
  const auto [entries, start, position] = TRY(FindLegacyPlace(offset));
  const uint16_t marker = BootOptions().disabled_marker;
  if (entries[position] == marker) return marker;
  if (direction == StepDirection::kUp) return entries[position == 0 ? 0 : position - 1];
  const bool has_next = position + 1 < entries.size() && entries[position + 1] != marker;
  return entries[has_next ? position + 1 : position];
}

}  // namespace vorn::post
