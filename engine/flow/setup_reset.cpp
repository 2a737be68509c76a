#include "engine/flow/setup_reset.h"

#include "platform/hardware/registers.h"
#include "platform/protocols/sata_device_list.h"
#include "platform/uefi/protocol.h"

namespace vorn::engine {
namespace {

bool KeepsItselfUnlocked(const SataDevice& device) {
  constexpr size_t kSataCapabilitiesWord = 76;
  constexpr size_t kSataFeaturesWord = 78;
  constexpr size_t kSecurityStatusWord = 128;
  constexpr uint16_t kNotSata = 0xFFFF;
  constexpr uint16_t kPreservesSettings = 1 << 6;
  constexpr uint16_t kSecurityEnabled = 1 << 1;
  constexpr uint16_t kLocked = 1 << 2;

  return device.identify[kSataCapabilitiesWord] != kNotSata &&
         (device.identify[kSataFeaturesWord] & kPreservesSettings) != 0 &&
         (device.identify[kSecurityStatusWord] & (kSecurityEnabled | kLocked)) == kSecurityEnabled;
}

}  // namespace

void ClearCmosResetBit() {
  constexpr uint16_t kIndexPort = 0x72;
  constexpr uint16_t kDataPort = 0x73;
  constexpr uint8_t kResetRegister = 0x84;
  constexpr uint8_t kResetBit = 1 << 1;

  hardware::WritePort(kIndexPort, kResetRegister);
  hardware::WritePort(kDataPort, hardware::ReadPort(kDataPort) & ~kResetBit);
}

void DisableDriveSettingsPreservation() {
  constexpr uint8_t kSetFeatures = 0xEF;
  constexpr uint8_t kDisableSataFeature = 0x90;
  constexpr uint16_t kSettingsPreservation = 6;
  constexpr AtaCommand kCommand{.features = kDisableSataFeature,
                                .sector_count = kSettingsPreservation,
                                .command = kSetFeatures};

  for (const EFI_HANDLE controller : uefi::HandlesWith<SataDeviceListProtocol>()) {
    const auto* list = uefi::ProtocolOn<SataDeviceListProtocol>(controller);
    if (!list) continue;
    for (SataDevice* device = list->first_device; device; device = device->next) {
      // A drive that refuses stays as it was, and the reset goes on with the others.
      if (KeepsItselfUnlocked(*device)) IgnoreError(list->ExecuteNonDataCommand(device, &kCommand));
    }
  }
}

}  // namespace vorn::engine
