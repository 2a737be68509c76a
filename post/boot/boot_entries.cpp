#include "post/boot/boot_entries.h"

#include <algorithm>

#include "engine/flow/ports.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/text.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/option_lists.h"
#include "post/text/text_screen.h"

namespace vorn::post {
namespace {

OptionOrder CachedBootOrder() {
  return ParseOptionOrder(engine::GetCachedVariable(VariableIndex::kBootOrder));
}

bool Contains(const OptionOrder& order, uint16_t number) {
  return std::ranges::find(order, number) != order.end();
}

// The disabled options take the places of the markers that stand for them.
OptionOrder NumbersInOrder(EntryOrder order) {
  OptionOrder numbers;
  if (order == EntryOrder::kCachedBootOrder) {
    numbers = CachedBootOrder();
    const auto marker = std::ranges::find(numbers, BootOptions().disabled_marker);
    if (marker == numbers.end()) return numbers;
    const OptionOrder cached = numbers;
    numbers.erase(marker, numbers.end());
    for (const BootOption& option : BootOptions().options) {
      if (!Contains(cached, option.number)) numbers.push_back(option.number);
    }
    return numbers;
  }
  for (const BootOption& option : BootOptions().options) numbers.push_back(option.number);
  return numbers;
}

}  // namespace

uint16_t CountBootEntries() {
  size_t count = 0;
  for (const BootOption& option : BootOptions().options) count += option.EntryCount();
  return static_cast<uint16_t>(std::min<size_t>(count, UINT16_MAX));
}

std::optional<BootEntry> FindBootEntry(size_t index, EntryOrder order) {
  for (const uint16_t number : NumbersInOrder(order)) {
    BootOption* option = FindBootOption(number);
    if (!option) break;
    if (index < option->EntryCount()) return BootEntry{option, index};
    index -= option->EntryCount();
  }
  return std::nullopt;
}

std::u16string GetBootOptionName(const BootOption& option) {
  return ShownOnOneLine(option.IsLegacyGroup() ? GetLegacyGroupName(option) : option.description);
}

std::optional<std::u16string> GetBootEntryName(size_t index, EntryOrder order) {
  const auto entry = FindBootEntry(index, order);
  if (!entry || entry->option->IsHidden()) return std::nullopt;
  const BootOption& option = *entry->option;
  return ShownOnOneLine(option.IsLegacyGroup() ? option.legacy_devices[entry->position].name
                                               : option.description);
}

bool IsBootOptionDisabled(const BootOption& option, OrderSource source) {
  return source == OrderSource::kStored ? !option.IsActive()
                                        : !Contains(CachedBootOrder(), option.number);
}

bool IsBootEntryDisabled(size_t index, EntryOrder order, OrderSource source) {
  const auto entry = FindBootEntry(index, order);
  if (!entry) return false;
  const BootOption& option = *entry->option;
  return option.IsLegacyGroup() ? IsLegacyDeviceDisabled(option, entry->position, source)
                                : IsBootOptionDisabled(option, source);
}

BootNowList& BootNow() { return Global<BootNowList>(); }

EFI_STATUS BuildBootNowList() {
  Port<engine::FrontEndPort>().SignalSetupEntry();
  const uint16_t count = CountBootEntries();
  PublishCount(kBootNowCountVariable, count);
  TRY(engine::InitVariableCache(&engine::Variables().std_defaults_cache));
  SetScreenSize(kMaxScreenColumns, kMaxScreenRows);

  BootNow().entries.clear();
  for (uint32_t index = 0; index < count; ++index) {
    BootNow().entries.push_back({GetBootEntryName(index), index});
  }
  return EFI_SUCCESS;
}

}  // namespace vorn::post
