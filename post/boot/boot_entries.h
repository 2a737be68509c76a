// What the boot menus list. An entry is a boot option, or one device of a legacy group.
#pragma once

#include "post/boot/load_option.h"

namespace vorn::post {

// How entries are numbered: along the option list, or along BootOrder as edited in setup.
enum class EntryOrder : bool { kListed, kCachedBootOrder };

// Whether "disabled" speaks of what is stored, or of what the user has chosen in setup so far.
enum class OrderSource : bool { kStored, kCached };

struct BootEntry {
  BootOption* option;
  size_t position;  // Among a legacy group's devices.
};

// Hidden options count.
uint16_t CountBootEntries();
std::optional<BootEntry> FindBootEntry(size_t index, EntryOrder order = EntryOrder::kListed);

std::u16string GetBootOptionName(const BootOption& option);
// Nothing for a hidden option.
std::optional<std::u16string> GetBootEntryName(size_t index,
                                               EntryOrder order = EntryOrder::kListed);

bool IsBootOptionDisabled(const BootOption& option, OrderSource source);
bool IsBootEntryDisabled(size_t index, EntryOrder order = EntryOrder::kListed,
                         OrderSource source = OrderSource::kStored);

struct BootNowEntry {
  std::optional<std::u16string> name;
  uint32_t index;
};

struct BootNowList {
  std::vector<BootNowEntry> entries;
  // None when the menu was left with Esc: the machine then boots as if no menu had been shown.
  std::optional<uint16_t> selected = 0;
};

BootNowList& BootNow();
// Counts as entering setup, so it may ask for the password.
EFI_STATUS BuildBootNowList();

}  // namespace vorn::post
