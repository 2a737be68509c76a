// One Boot#### or Driver#### variable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/protocols/legacy_bios.h"
#include "platform/protocols/load_options.h"
#include "platform/uefi/device_path.h"

namespace vorn::post {

struct LegacyDevice {
  uint16_t bbs_index = 0;
  std::u16string name;
};

struct BootOption {
  bool IsActive() const { return attributes.Has(LoadOptionFlag::kActive); }
  bool IsHidden() const { return attributes.Has(LoadOptionFlag::kHidden); }
  // A legacy option stands for all the legacy devices of one type.
  bool IsLegacyGroup() const { return path.BeginsWith(DevicePathKind::kBbs); }
  BbsDeviceType LegacyType() const;
  // How many boot entries it makes: one, or one for each legacy device.
  size_t EntryCount() const { return IsLegacyGroup() ? legacy_devices.size() : 1; }

  uint16_t number = 0;
  Flags<LoadOptionFlag> attributes;
  std::u16string description;
  uefi::DevicePath path;
  Bytes further_paths;  // What the option's list of paths holds after the first.
  Bytes optional_data;

  size_t legacy_group_offset = 0;  // In LegacyDevOrder.
  std::vector<LegacyDevice> legacy_devices;
};

// Fails unless the description, the list of paths and each node lie inside the value.
Result<BootOption> ParseLoadOption(uint16_t number, ByteReader value);

// The number in a name such as Boot000A. The case of the letters does not matter.
std::optional<uint16_t> NumberInVariableName(std::u16string_view name, std::u16string_view prefix);

std::u16string BootVariableName(uint16_t number);

}  // namespace vorn::post
