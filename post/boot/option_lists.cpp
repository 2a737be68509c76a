#include "post/boot/option_lists.h"

#include <algorithm>

#include "engine/flow/boot_flow_table.h"
#include "engine/strings/hii_protocols.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/global.h"
#include "post/boot/boot_entries.h"
#include "post/boot/boot_keys.h"
#include "post/boot/disks.h"
#include "post/boot/legacy_groups.h"

namespace vorn::post {
namespace {

struct Lists {
  OptionList boot;
  OptionList driver;
  std::optional<uint16_t> current_legacy_group;
};

// Null when the option is listed already, cannot be read or is malformed.
BootOption* AddOption(OptionList& list, uint16_t number, std::u16string_view name) {
  if (list.Find(number)) return nullptr;
  const auto variable = uefi::GetVariableAlloc({name});
  if (!variable) return nullptr;
  auto option = ParseLoadOption(number, variable->data);
  return option ? &list.options.emplace_back(*std::move(option)) : nullptr;
}

void AddBootOption(uint16_t number, std::u16string_view name) {
  BootOption* option = AddOption(BootOptions(), number, name);
  if (!option) return;
  if (const auto size = GetDiskSizeText(option->path)) {
    option->description = WithoutTrailingBlanks(option->description) + *size;
  }
}

void ReadEveryOption() {
  for (const auto& [name, vendor] : uefi::ListVariables()) {
    if (const auto boot = NumberInVariableName(name, u"Boot")) {
      AddBootOption(*boot, name);
    } else if (const auto driver = NumberInVariableName(name, u"Driver")) {
      AddOption(DriverOptions(), *driver, name);
    } else if (IsBootKeyName(name)) {
      AddBootKeyOption(name);
    }
  }
}

// Walking all variables takes time that a fast boot does not have.
void ReadFirstOptionOnly() {
  const OptionOrder order = ParseOptionOrder(engine::GetVariableByIndex(VariableIndex::kBootOrder));
  if (!order.empty()) AddBootOption(order.front(), BootVariableName(order.front()));
}

void ChooseDisabledMarker(OptionList& list) {
  while (list.disabled_marker != 0 && list.Find(list.disabled_marker)) --list.disabled_marker;
}

void RewriteOrder(OptionList& list, const uefi::VariableKey& key) {
  OptionOrder order;
  const auto add = [&order](const BootOption& option) {
    if (std::ranges::find(order, option.number) == order.end()) order.push_back(option.number);
  };
  for (const uint16_t number : ReadOptionOrder(key)) {
    if (const BootOption* option = list.Find(number); option && option->IsActive()) add(*option);
  }
  for (const BootOption& option : list.options) {
    if (option.IsActive()) add(option);
  }
  for (const BootOption& option : list.options) add(option);

  MoveHiddenOptionsLast(list, order);
  // The order in memory is used for this boot, and rewritten at the next.
  IgnoreError(uefi::SetVariable(key, uefi::kPersistentRunTime, AsBytes(order)));
}

}  // namespace

BootOption* OptionList::Find(uint16_t number) {
  const auto option = std::ranges::find(options, number, &BootOption::number);
  return option == options.end() ? nullptr : &*option;
}

bool OptionList::IsHidden(uint16_t number) {
  const BootOption* option = Find(number);
  return option && option->IsHidden();
}

OptionList& BootOptions() { return Global<Lists>().boot; }
OptionList& DriverOptions() { return Global<Lists>().driver; }

EFI_STATUS EnumerateLoadOptions() {
  BootOptions() = {};
  DriverOptions() = {};
  BootKeyOptions().clear();
  TRY(engine::LocateUnicodeCollation());

  const bool fast_boot = engine::StoredBootFlow() == BootFlow::kFastBoot;
  fast_boot ? ReadFirstOptionOnly() : ReadEveryOption();
  ChooseDisabledMarker(BootOptions());
  ChooseDisabledMarker(DriverOptions());
  if (!fast_boot) {
    RefreshBootOrder();
    RefreshDriverOrder();
  }
  return EFI_SUCCESS;
}

void RefreshBootOrder() {
  RewriteOrder(BootOptions(), kBootOrderVariable);
  // Without a legacy BIOS there are no device lists to build.
  IgnoreError(BuildLegacyDeviceLists());
  engine::RefreshCachedVariable(VariableIndex::kBootOrder);
  engine::RefreshCachedVariable(VariableIndex::kLegacyDevOrder);
  PublishCount(kBootManagerVariable, BootOptions().options.size());
  PublishCount(kBootNowCountVariable, CountBootEntries());
}

void RefreshDriverOrder() {
  RewriteOrder(DriverOptions(), kDriverOrderVariable);
  PublishCount(kDriverManagerVariable, DriverOptions().options.size());
  engine::RefreshCachedVariable(VariableIndex::kDriverOrder);
}

void MoveHiddenOptionsLast(OptionList& list, std::span<uint16_t> order) {
  auto first_hidden = order.begin();
  for (uint16_t& number : order) {
    if (!list.IsHidden(number)) std::swap(number, *first_hidden++);
  }
}

void PublishCount(const uefi::VariableKey& key, size_t count) {
  // Only a count for the board's forms, which then show none.
  IgnoreError(
      uefi::SetVariable(key, uefi::kVolatileBootTime, AsBytes(static_cast<uint16_t>(count))));
}

BootOption* CurrentLegacyGroup() {
  const auto number = Global<Lists>().current_legacy_group;
  return number ? FindBootOption(*number) : nullptr;
}

void SelectLegacyGroup(size_t n) {
  for (const BootOption& option : BootOptions().options) {
    if (option.IsHidden() || !option.IsLegacyGroup() || n-- != 0) continue;
    Global<Lists>().current_legacy_group = option.number;
    return;
  }
}

}  // namespace vorn::post
