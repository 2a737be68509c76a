#include "engine/variables/cached_orders.h"

#include "engine/variables/saving.h"
#include "platform/base/byte_writer.h"
#include "platform/base/format.h"
#include "platform/protocols/load_options.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/setup_events.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocol.h"

namespace vorn::engine {
namespace {

using Options = std::vector<ListedOption>;

constexpr uint32_t kBbsHardDisk = 2;

LoadOptionsPort& LoadOptions() { return Port<LoadOptionsPort>(); }

VariableIndex IndexOf(LoadOptionList list) {
  return list == LoadOptionList::kBoot ? VariableIndex::kBootOrder : VariableIndex::kDriverOrder;
}

uefi::VariableName OptionVariable(LoadOptionList list, uint16_t number) {
  return {WideSPrint(list == LoadOptionList::kBoot ? u"Boot%04X" : u"Driver%04X", number),
          EFI_GLOBAL_VARIABLE};
}

const ListedOption* Find(const Options& options, uint16_t number) {
  const auto found = std::ranges::find(options, number, &ListedOption::number);
  return found == options.end() ? nullptr : &*found;
}

bool Contains(std::span<const uint16_t> numbers, uint16_t number) {
  return std::ranges::find(numbers, number) != numbers.end();
}

bool IsDisabled(const ListedOption& option) { return !option.active && !option.hidden; }

bool IsStored(const uefi::VariableKey& key, ByteSpan value) {
  const auto stored = uefi::GetVariableAlloc(key);
  return stored ? std::ranges::equal(stored->data, value) : value.empty();
}

// A write that would have changed nothing cannot fail.
EFI_STATUS Store(const uefi::VariableKey& key, uint32_t attributes, ByteSpan value) {
  const EFI_STATUS status = uefi::SetVariable(key, attributes, value);
  return IsError(status) && !IsStored(key, value) ? status : EFI_SUCCESS;
}

void MarkDisabledOptions(VariableCache& cache, LoadOptionList list) {
  const Options options = LoadOptions().Options(list);
  OptionOrder order = ParseOptionOrder(cache[IndexOf(list)]);
  for (uint16_t& number : order) {
    const ListedOption* option = Find(options, number);
    if (option && IsDisabled(*option)) number = LoadOptions().DisabledMarker(list);
  }
  // The order was parsed from this entry and keeps its length, so it fits.
  IgnoreError(cache.Write(IndexOf(list), 0, AsBytes(order)));
}

EFI_STATUS SaveActiveBit(LoadOptionList list, const ListedOption& option) {
  const uefi::VariableName name = OptionVariable(list, option.number);
  auto variable = uefi::GetVariableAlloc(name);
  if (!variable) return EFI_SUCCESS;
  auto attributes = ByteReader(variable->data).Read<Flags<LoadOptionFlag>>();
  if (!attributes || attributes->Has(LoadOptionFlag::kActive) == option.active) return EFI_SUCCESS;

  attributes->Set(LoadOptionFlag::kActive, option.active);
  TRY(WriteAt(variable->data, 0, AsBytes(*attributes)));
  return uefi::SetVariable(name, uefi::kPersistentRunTime, variable->data);
}

// Each option once: the disabled ones where the markers stand, any that are left at the end.
OptionOrder OrderToStore(LoadOptionList list, const OptionOrder& cached, const Options& options) {
  OptionOrder order;
  const auto append = [&](uint16_t number) {
    if (!Contains(order, number)) order.push_back(number);
  };
  for (const uint16_t number : cached) {
    if (number == LoadOptions().DisabledMarker(list)) {
      const auto next = std::ranges::find_if(options, [&](const ListedOption& option) {
        return IsDisabled(option) && !Contains(order, option.number);
      });
      if (next != options.end()) append(next->number);
    } else if (Find(options, number) || uefi::VariableExists(OptionVariable(list, number))) {
      append(number);
    }
  }
  for (const ListedOption& option : options) append(option.number);
  return order;
}

Result<uefi::DevicePath> BbsDevicePath(std::span<const EFI_HANDLE> handles, uint16_t entry) {
  const size_t index = LegacyOrderGroup::BbsIndex(entry);
  if (index >= handles.size()) return EFI_NOT_FOUND;
  return uefi::DevicePath::Of(handles[index]);
}

bool IsUsbDeviceHandle(EFI_HANDLE handle) {
  const auto path = uefi::DevicePath::Of(handle);
  return path && (path->Has(DevicePathKind::kUsb) || path->Has(DevicePathKind::kUsbClass) ||
                  path->Has(DevicePathKind::kUsbWwid));
}

bool StartsWithUsbDevice(const LegacyOrderGroup& group, std::span<const EFI_HANDLE> handles) {
  if (group.entries.empty()) return false;
  const size_t index = LegacyOrderGroup::BbsIndex(group.entries.front());
  return index < handles.size() && IsUsbDeviceHandle(handles[index]);
}

// Those that the order names come first. The others follow, so that no group is lost.
Options LegacyOptionsInOrder(const OptionOrder& order) {
  Options options = LoadOptions().Options(LoadOptionList::kBoot);
  std::erase_if(options, [](const ListedOption& option) { return !option.legacy_group; });
  std::ranges::sort(options, {}, [&](const ListedOption& option) {
    return std::pair(std::ranges::find(order, option.number), option.legacy_group->offset);
  });
  return options;
}

// Puts the devices that the group lacks where its markers stand, and adds their paths to `paths`.
LegacyOrderGroup WithDisabledDevices(LegacyOrderGroup group, const ListedLegacyGroup& listed,
                                     ByteWriter& paths) {
  const std::vector<EFI_HANDLE> handles = LoadOptions().BbsDeviceHandles().ValueOr({});
  const uint16_t marker = LoadOptions().DisabledMarker(LoadOptionList::kBoot);
  for (const uint16_t device : listed.bbs_indexes) {
    const auto place = std::ranges::find(group.entries, marker);
    if (Contains(group.entries, device) || place == group.entries.end()) continue;
    *place = device | LegacyOrderGroup::kDisabled;
    if (const auto path = BbsDevicePath(handles, device)) paths.Write(path->bytes());
  }
  return group;
}

}  // namespace

void MarkDisabledEntries(VariableCache& cache) {
  MarkDisabledOptions(cache, LoadOptionList::kBoot);
  MarkDisabledOptions(cache, LoadOptionList::kDriver);

  auto groups = ParseLegacyDevOrder(cache[VariableIndex::kLegacyDevOrder]);
  for (LegacyOrderGroup& group : groups) {
    std::ranges::replace_if(group.entries, LegacyOrderGroup::IsDisabled,
                            LoadOptions().DisabledMarker(LoadOptionList::kBoot));
  }
  // Rebuilt from this entry with only markers changed, so it fits.
  IgnoreError(cache.Write(VariableIndex::kLegacyDevOrder, 0, BuildLegacyDevOrder(groups)));
}

EFI_STATUS SaveOptionOrder(LoadOptionList list) {
  const OptionOrder cached = ParseOptionOrder(Variables().cache[IndexOf(list)]);
  Options options = LoadOptions().Options(list);
  if (cached.empty() || options.empty()) return EFI_SUCCESS;

  FirstError error;
  for (ListedOption& option : options) {
    if (option.hidden) continue;
    option.active = Contains(cached, option.number);
    LoadOptions().SetActive(list, option.number, option.active);
    error.Note(SaveActiveBit(list, option));
  }

  const OptionOrder order = OrderToStore(list, cached, options);
  const bool is_boot = list == LoadOptionList::kBoot;
  if (is_boot && !IsStored(kBootOrderVariable, AsBytes(order))) {
    uefi::PulseProtocolGuid(kBootOrderChangeEventGuid);
  }
  error.Note(Store(is_boot ? kBootOrderVariable : kDriverOrderVariable, uefi::kPersistentRunTime,
                   AsBytes(order)));
  return error.status();
}

EFI_STATUS SaveBootOrderVariables() {
  const Bytes cached = GetCachedVariable(VariableIndex::kLegacyDevOrder);
  const auto boot_order = uefi::GetVariableAlloc(kBootOrderVariable);
  if (cached.empty() || !boot_order) return EFI_SUCCESS;

  std::vector<LegacyOrderGroup> to_cache;
  std::vector<LegacyOrderGroup> to_store;
  ByteWriter disabled_paths;
  size_t offset = 0;
  for (const ListedOption& option : LegacyOptionsInOrder(ParseOptionOrder(boot_order->data))) {
    const auto group = ReadLegacyOrderGroup(cached, option.legacy_group->offset);
    if (!group) continue;
    to_cache.push_back(*group);
    to_store.push_back(WithDisabledDevices(*group, *option.legacy_group, disabled_paths));
    LoadOptions().SetLegacyGroupOffset(option.number, offset);
    offset += group->size();
  }
  if (to_cache.empty()) return EFI_SUCCESS;
  Variables().cache.Replace(VariableIndex::kLegacyDevOrder, BuildLegacyDevOrder(to_cache));

  const Bytes order = BuildLegacyDevOrder(to_store);
  const auto stored = uefi::GetVariableAlloc(kLegacyDevOrderVariable);
  if (stored && !std::ranges::equal(stored->data, order)) {
    uefi::PulseProtocolGuid(kBootOrderChangeEventGuid);
  }
  FirstError error;
  const uint32_t attributes = stored ? stored->attributes : uefi::kPersistentRunTime;
  error.Note(Store(kLegacyDevOrderVariable, attributes, order));
  error.Note(Store(kDisabledDevsVariable, uefi::kPersistentBootTime, disabled_paths.bytes()));
  return error.status();
}

Result<Bytes> ArrangeDefaultLegacyDevOrder(ByteSpan defaults) {
  const std::vector<EFI_HANDLE> handles = TRY(LoadOptions().BbsDeviceHandles());
  const uefi::Variable current = TRY(uefi::GetVariableAlloc(kLegacyDevOrderVariable));
  std::vector<LegacyOrderGroup> left = ParseLegacyDevOrder(defaults);
  if (current.data.size() != defaults.size() ||
      BuildLegacyDevOrder(left).size() != defaults.size()) {
    return EFI_BAD_BUFFER_SIZE;
  }

  std::vector<LegacyOrderGroup> arranged;
  for (const LegacyOrderGroup& group : ParseLegacyDevOrder(current.data)) {
    // USB drives form a hard-disk group of their own.
    const auto match = std::ranges::find_if(left, [&](const LegacyOrderGroup& candidate) {
      return candidate.bbs_type == group.bbs_type &&
             (group.bbs_type != kBbsHardDisk ||
              StartsWithUsbDevice(candidate, handles) == StartsWithUsbDevice(group, handles));
    });
    if (match == left.end()) continue;
    arranged.push_back(*match);
    left.erase(match);
  }
  arranged.insert(arranged.end(), left.begin(), left.end());
  return BuildLegacyDevOrder(arranged);
}

void RestoreLegacyDeviceCount() {
  const auto number = LoadOptions().CurrentLegacyGroup();
  if (!number) return;
  const Options options = LoadOptions().Options(LoadOptionList::kBoot);
  const ListedOption* option = Find(options, *number);
  if (!option || !option->legacy_group) return;
  const auto count = static_cast<uint16_t>(option->legacy_group->bbs_indexes.size());
  // Only the legacy page shows the count; it is counted again when that page opens.
  IgnoreError(SetVariableValue(VariableIndex::kLegacyDeviceCount, 0, AsBytes(count)));
}

}  // namespace vorn::engine
