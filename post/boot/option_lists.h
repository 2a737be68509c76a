// The machine's boot and driver options, read at every POST.
#pragma once

#include <span>

#include "post/boot/load_option.h"

namespace vorn::post {

struct OptionList {
  // Null when no option has the number.
  BootOption* Find(uint16_t number);
  bool IsHidden(uint16_t number);

  // In the order of the firmware's variables. They stay in place until the next enumeration.
  std::vector<BootOption> options;
  // Stands for a disabled entry in the cached order: the highest number that no option has.
  uint16_t disabled_marker = 0xFFFF;
};

OptionList& BootOptions();
OptionList& DriverOptions();

inline BootOption* FindBootOption(uint16_t number) { return BootOptions().Find(number); }
inline BootOption* FindDriverOption(uint16_t number) { return DriverOptions().Find(number); }

// Reads both lists and the boot keys, and rewrites the stored orders to match.
EFI_STATUS EnumerateLoadOptions();

// Active options first, then inactive ones, then hidden ones.
void RefreshBootOrder();
void RefreshDriverOrder();
void MoveHiddenOptionsLast(OptionList& list, std::span<uint16_t> order);

// Writes one of the count variables.
void PublishCount(const uefi::VariableKey& key, size_t count);

// The group that the legacy-order question edits; null until one is selected.
BootOption* CurrentLegacyGroup();
// Makes the n-th visible legacy group the current one, if there are that many.
void SelectLegacyGroup(size_t n);

}  // namespace vorn::post
