// What the board's drivers tell of the processor, the memory, the drives' wiring and the hardware
// monitor. Setup only reads them; each may be missing, and then its facts read as zero.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"

// Readings by the monitor chip's item ids. Temperatures are in tenths of a degree, voltages in mV,
// fan speeds in RPM.
struct HwmSensorProtocol {
  static constexpr EFI_GUID kGuid = "3B6E0F51-9A2C-4D87-B41E-6C05D9A7E312"_guid;

  int32_t (*ReadTemperature)(uint16_t item);
  int32_t (*ReadVoltage)(uint16_t item);
  int32_t (*ReadFanSpeed)(uint16_t item);
};

// The chip's own registers by number.
struct HwmRegisterProtocol {
  static constexpr EFI_GUID kGuid = "9851740C-22E0-440D-9090-EF2D71C251C9"_guid;
  using Self = HwmRegisterProtocol;

  EFI_STATUS (*WriteRegister)(Self* self, uint16_t number, uint8_t value);
  EFI_STATUS (*ReadRegister)(Self* self, uint16_t number, uint8_t* value);
};

namespace vorn {

inline Result<uint8_t> ReadHwmRegister(HwmRegisterProtocol& chip, uint16_t number) {
  uint8_t value = 0;
  TRY(chip.ReadRegister(&chip, number, &value));
  return value;
}

}  // namespace vorn

// The register whose low nibble tells the kind of memory controller, and bit 7 a board flag.
inline constexpr uint16_t kHwmStatusRegister = 0x83B0;

// A record that the board keeps up to date, read as it stands.
struct CpuMemoryInfoProtocol {
  static constexpr EFI_GUID kGuid = "A4D2E977-5C08-4F1B-8E63-0B7F2C94D5A1"_guid;

  uint32_t processor_clock_mhz;
  uint32_t reference_clock_100khz;
  uint32_t ratio_thousandths;
  uint32_t memory_clock_mhz;
  uint32_t memory_size_mb;
};
static_assert(sizeof(CpuMemoryInfoProtocol) == 5 * sizeof(uint32_t));

// A voltage in millivolts. Each rail that setup shows has one of these under its own GUID.
struct VoltageReadingProtocol {
  EFI_STATUS (*ReadMillivolts)(uint64_t* millivolts);
};

// The rails that the tuning pages show beside their questions, by the question's prompt id. The
// second id in each pair is that of a question that shares the rail.
struct VoltageReading {
  uint16_t item;
  EFI_GUID protocol;
};

inline constexpr VoltageReading kHwmItemTable[] = {
    {1880, "2AE82C66-56F0-47CC-AC88-6413DF3D2B13"_guid},
    {1906, "6AFC9097-9A43-4BDC-80BF-487167967DB8"_guid},
    {1979, "6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF"_guid},
    {1982, "D9E31335-3EAE-43A0-927D-353E730E9C02"_guid},
    {1985, "7A820971-026C-4413-8509-D128274A2B7B"_guid},
    {2004, "A1A9053A-BA8A-4461-BC31-A2C9DEDEE9ED"_guid},
    {1988, "100B7135-7E0D-4F78-A011-5CBD6839E92A"_guid},
    {1988, "100B7135-7E0D-4F78-A011-5CBD6839E92A"_guid},
    {1992, "9655D846-8F47-4C1C-BC18-97C1837393AE"_guid},
    {2000, "BA096440-09FB-4703-A9FB-10EF9CA40778"_guid},
    {2002, "B5C460EC-F065-4B46-A46C-57A579B0BDA3"_guid},
};

struct DramVoltageProtocol : VoltageReadingProtocol {
  static constexpr EFI_GUID kGuid = "E1B05C38-7D94-4A26-9F0E-58C3A61B7D02"_guid;
};

#pragma pack(push, 1)
struct DimmInfo {
  static constexpr size_t kDescriptionLength = 52;

  char16_t description[kDescriptionLength];  // Terminated only when shorter.
  uint64_t size_mb;
  uint64_t speed_mhz;
};
#pragma pack(pop)
static_assert(sizeof(DimmInfo) == 120);

struct DimmInfoProtocol {
  static constexpr EFI_GUID kGuid = "5F9C3A70-1E6B-4C52-A7D8-93E40B26F1C5"_guid;

  // EFI_NOT_FOUND for an empty slot.
  EFI_STATUS (*GetDimmInfo)(uint8_t slot, DimmInfo* info);
};

struct CpuNameProtocol {
  static constexpr EFI_GUID kGuid = "C8E4127B-06A3-4D9F-B25C-7A1D38F60E94"_guid;

  // ASCII, terminated, owned by the board.
  const char* (*GetName)();
};

#pragma pack(push, 1)
struct ChipsetLinkRecord {
  static constexpr uint8_t kNoRootPort = 0xFF;

  uint8_t reserved[0x1D];
  uint8_t root_port_index;  // Into the table of the processor's root ports.
};
#pragma pack(pop)
static_assert(sizeof(ChipsetLinkRecord) == 0x1E);

// Where the chipset hangs on the processor.
struct ChipsetLinkProtocol {
  static constexpr EFI_GUID kGuid = "DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB"_guid;

  void* reserved[3];
  const ChipsetLinkRecord* link;
};
