#include "board/boot_manager/disk_options.h"

#include <algorithm>

#include "board/boot_manager/drive_names.h"
#include "board/common/board.h"
#include "platform/base/byte_writer.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/protocols/load_options.h"
#include "platform/uefi/file.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/variable.h"

namespace vorn::board {
namespace {

using Numbers = std::vector<uint16_t>;

constexpr std::u16string_view kRemovableLoader = u"\\EFI\\BOOT\\BOOTX64.EFI";
constexpr uefi::VariableKey kOwnOptions{u"DiskOptions", kBoardGuid};
constexpr uint32_t kActive = 0x01;
constexpr uint32_t kApplicationCategory = 0x100;

struct Option {
  uint32_t attributes;
  std::u16string description;
  uefi::DevicePath path;
};

uefi::VariableName OptionName(uint16_t number) {
  return {WideSPrint(u"Boot%04X", number), EFI_GLOBAL_VARIABLE};
}

Result<Option> ReadOption(uint16_t number) {
  const uefi::Variable variable = TRY(uefi::GetVariableAlloc(OptionName(number)));
  ByteReader in(variable.data);
  const auto attributes = TRY(in.Read<uint32_t>());
  const auto path_size = TRY(in.Read<uint16_t>());
  auto description = TRY(in.ReadUcs2String());
  return Option{attributes, std::move(description),
                TRY(uefi::DevicePath::Parse(TRY(in.Take(path_size))))};
}

void WriteNumbers(const uefi::VariableKey& key, const Numbers& numbers) {
  if (numbers != ReadOptionOrder(key)) {
    // An order that is not written is written at the next start.
    IgnoreError(uefi::SetVariable(key, uefi::kPersistentRunTime, AsBytes(numbers)));
  }
}

EFI_STATUS WriteOption(uint16_t number, const Option& option) {
  ByteWriter value;
  value.Write(option.attributes)
      .Write(static_cast<uint16_t>(option.path.bytes().size()))
      .WriteUcs2String(option.description)
      .Write(option.path.bytes());
  return uefi::SetVariable(OptionName(number), uefi::kPersistentRunTime, value.bytes());
}

void RemoveOption(uint16_t number) {
  // An option that stays behind is removed at the next start.
  IgnoreError(uefi::DeleteVariable(OptionName(number)));
  Numbers order = ReadOptionOrder(kBootOrderVariable);
  std::erase(order, number);
  WriteNumbers(kBootOrderVariable, order);
}

struct BootableVolume {
  std::u16string description;
  uefi::DevicePath loader;
};

// As a board names it: after the drive, then the medium's label ("UEFI: QEMU DVD-ROM, EFIBOOT").
std::u16string OptionDescription(EFI_HANDLE volume, const uefi::DevicePath& path,
                                 std::u16string_view label) {
  const std::optional<std::u16string> drive = DriveModel(volume);
  std::u16string name = drive.value_or(u"");
  if (!label.empty()) name += (name.empty() ? u"" : u", ") + std::u16string(label);
  if (name.empty()) name = path.Has(DevicePathKind::kUsb) ? u"USB drive" : u"Hard drive";
  return u"UEFI: " + name;
}

Result<BootableVolume> AsBootable(EFI_HANDLE volume) {
  const uefi::File root = TRY(uefi::File::OpenVolume(volume));
  TRY(root.Open(kRemovableLoader));
  const auto path = TRY(uefi::DevicePath::Of(volume));
  const std::u16string label = ShownOnOneLine(TRY(root.Volume()).label);
  return BootableVolume{OptionDescription(volume, path, label), path.WithFile(kRemovableLoader)};
}

std::vector<BootableVolume> FindBootableVolumes() {
  std::vector<BootableVolume> found;
  for (const EFI_HANDLE volume : uefi::HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (auto bootable = AsBootable(volume)) found.push_back(*std::move(bootable));
  }
  // A machine that is set up for the first time should not prefer a stick to its own disk.
  std::ranges::stable_sort(found, {}, [](const BootableVolume& volume) {
    return volume.loader.Has(DevicePathKind::kUsb);
  });
  return found;
}

bool StartsRemovableLoader(const Option& option) {
  const auto file = option.path.Find(DevicePathKind::kFilePath);
  return file && Ucs2FromBytes(file->data) == kRemovableLoader;
}

Result<uint16_t> TargetOfKey(const uefi::VariableKey& key) {
  constexpr size_t kOptionNumberOffset = 8;
  return ByteReader(TRY(uefi::GetVariableAlloc(key)).data).ReadAt<uint16_t>(kOptionNumberOffset);
}

}  // namespace

Result<uint16_t> AddOption(std::u16string_view description, const uefi::DevicePath& path) {
  uint16_t number = 1;  // OVMF takes the lowest free number for its menu.
  while (uefi::VariableExists(OptionName(number))) ++number;
  TRY(WriteOption(number, {kActive, std::u16string(description), path}));

  Numbers order = ReadOptionOrder(kBootOrderVariable);
  std::erase(order, number);
  order.push_back(number);
  WriteNumbers(kBootOrderVariable, order);
  return number;
}

void RemoveMachineMenu() {
  for (const uint16_t number : ReadOptionOrder(kBootOrderVariable)) {
    const auto option = ReadOption(number);
    if (!option || (option->attributes & kApplicationCategory) == 0 ||
        !option->path.Has(DevicePathKind::kFirmwareFile))
      continue;
    RemoveOption(number);
    for (const uefi::VariableName& variable : uefi::ListVariables()) {
      if (variable.vendor != EFI_GLOBAL_VARIABLE || !variable.name.starts_with(u"Key")) continue;
      if (const auto target = TargetOfKey(variable); target && *target == number) {
        // A hot key that stays behind starts nothing once its option is gone.
        IgnoreError(uefi::DeleteVariable(variable));
      }
    }
  }
}

std::vector<std::u16string> UpdateDiskOptions() {
  std::vector<BootableVolume> unlisted = FindBootableVolumes();
  std::vector<std::u16string> names;
  for (const BootableVolume& volume : unlisted) names.push_back(volume.description);
  Numbers own;
  for (const uint16_t number : ReadOptionOrder(kOwnOptions)) {
    const auto option = ReadOption(number);
    if (!option || !StartsRemovableLoader(*option)) continue;  // The number has a new owner.
    const auto volume = std::ranges::find(unlisted, option->path, &BootableVolume::loader);
    if (volume == unlisted.end()) {
      RemoveOption(number);
      continue;
    }
    // Named afresh, as the drive may have come to another port or the medium to another label.
    if (option->description != volume->description) {
      // The option boots as well under its old name, and is named again at the next start.
      IgnoreError(WriteOption(number, {option->attributes, volume->description, option->path}));
    }
    unlisted.erase(volume);
    own.push_back(number);
  }
  for (const BootableVolume& volume : unlisted) {
    if (const auto number = AddOption(volume.description, volume.loader)) own.push_back(*number);
  }
  WriteNumbers(kOwnOptions, own);
  return names;
}

}  // namespace vorn::board
