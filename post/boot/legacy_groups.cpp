#include "post/boot/legacy_groups.h"

#include <algorithm>

#include "engine/variables/variable_cache.h"
#include "platform/protocols/setup_events.h"
#include "post/boot/legacy_names.h"
#include "post/boot/option_lists.h"

namespace vorn::post {
namespace {

using Group = LegacyOrderGroup;
using uefi::DevicePath;

size_t TotalSize(std::span<const Group> groups) {
  size_t size = 0;
  for (const Group& group : groups) size += group.size();
  return size;
}

bool IsGroupFor(const Group& group, const BootOption& option) {
  return !group.entries.empty() && group.bbs_type == ToUnderlying(option.LegacyType());
}

// A second path in the option tells groups of one type apart: it is that of one of their devices.
bool GroupMatchesOption(const BootOption& option, const Group& group, const BbsInfo& bbs) {
  const auto wanted = DevicePath::Parse(option.further_paths);
  if (!wanted) return true;
  const auto path_of = [&bbs](uint16_t entry) {
    return DevicePath::Of(bbs.devices[Group::BbsIndex(entry)].handle);
  };
  return !path_of(group.entries.front()) || std::ranges::any_of(group.entries, [&](uint16_t entry) {
    return path_of(entry).ValueOr({}) == *wanted;
  });
}

// A device without a path cannot be listed there, so it stays as it is.
bool IsInDisabledDevs(const BbsEntry& device) {
  const auto path = DevicePath::Of(device.handle);
  if (!path) return true;
  const auto variable = uefi::GetVariableAlloc(kDisabledDevsVariable);
  if (!variable) return false;
  ByteReader in(variable->data);
  while (const auto listed = DevicePath::Parse(in)) {
    if (*listed == *path) return true;
    // The path was read from these bytes, and its copy is no longer than what it was read from.
    const bool skipped = !IsError(in.Skip(listed->bytes().size()));
    VORN_ASSERT(skipped);
  }
  return false;
}

// An index may have passed to another device since it was disabled.
void EnableUnlistedDevices(Group& group, const BbsInfo& bbs) {
  const bool is_network = group.bbs_type == ToUnderlying(BbsDeviceType::kNetwork);
  for (uint16_t& entry : group.entries) {
    const uint8_t index = Group::BbsIndex(entry);
    if (Group::IsDisabled(entry) && (is_network || !IsInDisabledDevs(bbs.devices[index]))) {
      entry = index;
    }
  }
}

void MoveDisabledLast(Group& group) {
  auto first_disabled = group.entries.begin();
  for (uint16_t& entry : group.entries) {
    if (!Group::IsDisabled(entry)) std::swap(entry, *first_disabled++);
  }
}

void GiveGroupToOption(Group& group, BootOption& option, const BbsInfo& bbs) {
  EnableUnlistedDevices(group, bbs);
  MoveDisabledLast(group);
  option.legacy_devices.clear();
  for (const uint16_t entry : group.entries) {
    const uint8_t index = Group::BbsIndex(entry);
    option.legacy_devices.push_back({index, DescribeLegacyDevice(bbs, index)});
  }
}

// Gives the number of groups that found an option.
Result<size_t> RewriteOrders(const uefi::Variable& stored, const BbsInfo& bbs) {
  std::vector<Group> unclaimed = ParseLegacyDevOrder(stored.data);
  const bool is_damaged = TotalSize(unclaimed) != stored.data.size();
  for (Group& group : unclaimed) {
    std::erase_if(group.entries, [&](uint16_t entry) { return !bbs.Find(Group::BbsIndex(entry)); });
  }

  OptionOrder order;
  std::vector<Group> groups;
  std::vector<BootOption*> owners;
  for (const uint16_t number : ReadOptionOrder(kBootOrderVariable)) {
    BootOption* option = FindBootOption(number);
    if (!option) continue;
    if (option->IsLegacyGroup()) {
      const auto group = std::ranges::find_if(unclaimed, [&](const Group& candidate) {
        return IsGroupFor(candidate, *option) && GroupMatchesOption(*option, candidate, bbs);
      });
      if (group == unclaimed.end() && is_damaged) return EFI_VOLUME_CORRUPTED;
      if (group == unclaimed.end()) continue;
      groups.push_back(std::exchange(*group, {}));
      owners.push_back(option);
    }
    order.push_back(number);
  }

  for (size_t i = 0; i < groups.size(); ++i) {
    owners[i]->legacy_group_offset = TotalSize(std::span(groups).first(i));
    GiveGroupToOption(groups[i], *owners[i], bbs);
  }
  // The lists live on in memory for this boot and are built again at the next.
  IgnoreError(
      uefi::SetVariable(kLegacyDevOrderVariable, stored.attributes, BuildLegacyDevOrder(groups)));
  // As above.
  IgnoreError(uefi::SetVariable(kBootOrderVariable, uefi::kPersistentRunTime, AsBytes(order)));
  return groups.size();
}

bool HoldsFirstDeviceOf(const Group& group, const BootOption& option) {
  return !option.legacy_devices.empty() &&
         std::ranges::count(group.entries, option.legacy_devices.front().bbs_index,
                            Group::BbsIndex) != 0;
}

}  // namespace

EFI_STATUS BuildLegacyDeviceLists() {
  const BbsInfo bbs = TRY(GetBbsInfo());
  size_t group_count = 0;
  if (const auto stored = uefi::GetVariableAlloc(kLegacyDevOrderVariable)) {
    const auto rewritten = RewriteOrders(*stored, bbs);
    if (!rewritten) return EFI_SUCCESS;  // A damaged variable is left for its owner to mend.
    group_count = *rewritten;
  }
  PublishCount(kLegacyDevVariable, group_count);
  PublishCount(kLegacyGroupVariable, 0);
  return EFI_SUCCESS;
}

Result<Bytes> SortLegacyDevOrder(ByteSpan source) {
  TRY(GetBbsInfo());
  const OptionOrder order = ReadOptionOrder(kBootOrderVariable);
  if (order.empty()) return EFI_NOT_FOUND;
  const std::vector<Group> unsorted = ParseLegacyDevOrder(source);

  std::vector<Group> groups;
  std::vector<BootOption*> owners;
  for (const uint16_t number : order) {
    BootOption* option = FindBootOption(number);
    if (!option) return EFI_NOT_FOUND;
    if (!option->IsLegacyGroup()) continue;
    const auto group = std::ranges::find_if(unsorted, [&](const Group& candidate) {
      return IsGroupFor(candidate, *option) && HoldsFirstDeviceOf(candidate, *option);
    });
    if (group == unsorted.end() && TotalSize(unsorted) != source.size())
      return EFI_VOLUME_CORRUPTED;
    if (group == unsorted.end()) continue;
    groups.push_back(*group);
    owners.push_back(option);
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    owners[i]->legacy_group_offset = TotalSize(std::span(groups).first(i));
  }

  Bytes sorted = BuildLegacyDevOrder(groups);
  const auto stored = uefi::GetVariableAlloc(kLegacyDevOrderVariable);
  if (stored && !std::ranges::equal(stored->data, sorted)) {
    uefi::PulseProtocolGuid(kBootOrderChangeEventGuid);
  }
  return sorted;
}

Result<Group> GroupOf(const BootOption& option, OrderSource source) {
  const Bytes value = source == OrderSource::kCached
                          ? engine::GetCachedVariable(VariableIndex::kLegacyDevOrder)
                          : ToBytes(TRY(uefi::GetVariableAlloc(kLegacyDevOrderVariable)).data);
  Group group = TRY(ReadLegacyOrderGroup(value, option.legacy_group_offset));
  group.entries.resize(std::min(group.entries.size(), option.legacy_devices.size()));
  return group;
}

std::u16string GetLegacyGroupName(const BootOption& option) {
  const auto group = GroupOf(option, OrderSource::kCached);
  if (!group || group->entries.empty()) return option.description;
  const uint16_t first = group->entries.front();
  if (first == BootOptions().disabled_marker) return u"Disabled in BBS Order";
  const auto device = std::ranges::find(option.legacy_devices, first, &LegacyDevice::bbs_index);
  return device == option.legacy_devices.end() ? option.description : device->name;
}

bool IsLegacyDeviceDisabled(const BootOption& option, size_t position, OrderSource source) {
  const auto group = GroupOf(option, OrderSource::kCached);
  if (IsBootOptionDisabled(option, source) || !group || position >= group->entries.size()) {
    return true;
  }
  if (source == OrderSource::kStored) {
    return group->entries[position] == BootOptions().disabled_marker;
  }
  return std::ranges::count(group->entries, option.legacy_devices[position].bbs_index) == 0;
}

bool IsEmptyLegacyGroup(const BootOption& option) {
  if (!option.IsLegacyGroup()) return false;
  // Not cut to the option's devices: a fast boot has not listed them.
  const auto stored = uefi::GetVariableAlloc(kLegacyDevOrderVariable);
  if (!stored) return true;
  const auto group = ReadLegacyOrderGroup(stored->data, option.legacy_group_offset);
  return !group || group->entries.empty() || Group::IsDisabled(group->entries.front());
}

}  // namespace vorn::post
