#include "post/boot/legacy_priorities.h"

#include <algorithm>

#include "post/boot/legacy_bios.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/option_lists.h"

namespace vorn::post {
namespace {

void ForgetPriorities(const BbsInfo& bbs) {
  for (BbsEntry& device : bbs.devices) {
    if (device.priority < BbsEntry::kDoNotBoot) device.priority = BbsEntry::kUnprioritized;
  }
}

using MayRank = bool (*)(uint16_t priority);

bool IsNotFirstOrBarred(uint16_t priority) {
  return priority != 0 && priority != BbsEntry::kDoNotBoot;
}

bool IsUnprioritized(uint16_t priority) { return priority == BbsEntry::kUnprioritized; }

void AssignGroupPriorities(const BbsInfo& bbs, uint16_t& next, const BootOption& option,
                           MayRank may_rank) {
  const auto group = GroupOf(option, OrderSource::kStored);
  if (!group) return;
  for (const LegacyDevice& listed : option.legacy_devices) {
    BbsEntry* device = bbs.Find(listed.bbs_index);
    if (device && std::ranges::count(group->entries, listed.bbs_index) == 0) {
      device->priority = BbsEntry::kDoNotBoot;
    }
  }
  for (const uint16_t entry : group->entries) {
    BbsEntry* device = LegacyOrderGroup::IsDisabled(entry) ? nullptr : bbs.Find(entry);
    if (device && may_rank(device->priority)) device->priority = next++;
  }
}

void AssignLegacyPriorities(const BbsInfo& bbs, uint16_t next, std::span<const uint16_t> order,
                            MayRank may_rank) {
  for (const uint16_t number : order) {
    const BootOption* option = FindBootOption(number);
    if (option && option->IsLegacyGroup()) AssignGroupPriorities(bbs, next, *option, may_rank);
  }
}

}  // namespace

EFI_STATUS SetLegacyBootPriorities(const BootOption& option, std::span<const uint16_t> order) {
  const BbsInfo bbs = TRY(GetBbsInfo());
  ForgetPriorities(bbs);
  AssignLegacyPriorities(bbs, 0, order.empty() ? std::span(&option.number, 1) : order,
                         IsNotFirstOrBarred);
  return EFI_SUCCESS;
}

EFI_STATUS MoveLegacyDeviceFirst(const BootOption& option, size_t position) {
  const BbsInfo bbs = TRY(GetBbsInfo());
  BbsEntry* chosen = position < option.legacy_devices.size()
                         ? bbs.Find(option.legacy_devices[position].bbs_index)
                         : nullptr;
  if (!chosen) return EFI_NOT_FOUND;
  ForgetPriorities(bbs);
  chosen->priority = 0;
  AssignLegacyPriorities(bbs, 1, ReadOptionOrder(kBootOrderVariable), IsUnprioritized);
  return EFI_SUCCESS;
}

void RetryLegacyGroupBoot() {
  const auto bios = LocateLegacyBios();
  const auto current = uefi::GetVariableAs<uint16_t>(kBootCurrentVariable);
  const BootOption* option = bios && current ? FindBootOption(*current) : nullptr;
  if (!option) return;
  for (size_t tried = 1; tried < option->legacy_devices.size(); ++tried) {
    // Each try that fails moves on to the group's next device; the last is the caller's.
    IgnoreError(BootLegacy(**bios, option->path.get()));
  }
}

}  // namespace vorn::post
