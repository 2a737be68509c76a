/*
 * Assembles the simulated machine and switches it on and off. Powered holds what a power cut loses
 * and is built anew by each PowerOn, while variables, clock, programs and volumes belong to
 * Firmware and carry over. The service tables hold plain functions without a context, so they
 * reach the machine through the one current pointer. That pointer is therefore set before the
 * first PowerOn and cleared only after the last PowerOff.
 */
#include "tests/firmware/firmware.h"

#include <algorithm>

#include <zlib.h>

#include "platform/base/byte_writer.h"
#include "platform/base/global.h"
#include "platform/uefi/abi/hob.h"
#include "platform/uefi/services.h"
#include "tests/firmware/config_routing.h"
#include "tests/firmware/firmware_volume.h"
#include "tests/firmware/text_services.h"

namespace vorn::test {
namespace {

constinit Firmware* current = nullptr;

uefi::DevicePath PciDevicePath(uint8_t device) {
  constexpr AcpiNodeData kPciRoot{.HID = 0x0A0341D0};
  return uefi::DevicePath()
      .With(DevicePathKind::kAcpi, AsBytes(kPciRoot))
      .With(DevicePathKind::kPci, AsBytes(PciNodeData{.Device = device}));
}

}  // namespace

// Everything that is lost with the power.
struct Firmware::Powered {
  EFI_STATUS InstallConfigurationTable(const EFI_GUID& guid, void* table) {
    // An old entry with this GUID goes first, so a table replaces its predecessor and a null table
    // just removes it.
    std::erase_if(configuration, [&](const auto& entry) { return entry.VendorGuid == guid; });
    if (table) configuration.push_back({guid, table});
    // Refreshed on each change, because push_back may move the array that the system table points
    // to.
    system.NumberOfTableEntries = configuration.size();
    system.ConfigurationTable = configuration.data();
    return EFI_SUCCESS;
  }

  EFI_BOOT_SERVICES boot{};
  EFI_RUNTIME_SERVICES runtime{};
  EFI_SYSTEM_TABLE system{.Hdr = {.HeaderSize = sizeof(EFI_SYSTEM_TABLE)},
                          .RuntimeServices = &runtime,
                          .BootServices = &boot};
  std::vector<EFI_CONFIGURATION_TABLE> configuration;
  Bytes hob_list;

  Pool pool;
  // Must stay above processor and handles, which are constructed from it; members are destroyed in
  // reverse order, so it also outlives them.
  Events events;
  Processor processor{events};
  Handles handles{events};
  Images images;
  Registers registers;
  Keyboard keyboard;
  Pointer pointer;
  TextConsole console;
  Display display;
  HiiDatabase hii;
  HiiFont font;
  ConfigRouting routing;
  TextServices text_services;
  std::list<FirmwareVolume> firmware_volumes;
};

Firmware::Firmware() {
  VORN_ASSERT(!current);
  current = this;
  PowerOn();
}

Firmware::~Firmware() {
  PowerOff();
  current = nullptr;
}

Firmware& Firmware::Current() {
  VORN_ASSERT(current);
  return *current;
}

void Firmware::PowerOn() {
  // Assigned before any part connects, since Install and the accessors reach the parts through
  // powered_.
  powered_ = std::make_unique<Powered>();
  Powered& parts = *powered_;
  uefi::UseSystemTable(parts.system);

  Pool::Serve(parts.boot);
  Events::Serve(parts.boot);
  Processor::Serve(parts.boot, parts.runtime);
  Handles::Serve(parts.boot);
  Images::Serve(parts.boot);
  Variables::Serve(parts.runtime);
  RealTimeClock::Serve(parts.runtime);
  parts.boot.InstallConfigurationTable = [](const EFI_GUID* guid, void* table) {
    return current->powered_->InstallConfigurationTable(*guid, table);
  };
  parts.boot.CalculateCrc32 = [](const void* data, size_t size, uint32_t* crc) {
    if (!data || size == 0 || !crc) return EFI_INVALID_PARAMETER;
    *crc = static_cast<uint32_t>(
        crc32_z(0, static_cast<const Bytef*>(data), static_cast<z_size_t>(size)));
    return EFI_SUCCESS;
  };

  Install<BoardRegisterProtocol>(parts.registers);
  parts.keyboard.Connect(parts.system);
  Install<VendorPointerProtocol>(parts.pointer);
  parts.console.Connect(parts.system);
  parts.display.Connect();
  parts.hii.Connect();
  Install<EFI_HII_FONT_PROTOCOL>(parts.font);
  Install<EFI_HII_CONFIG_ROUTING_PROTOCOL>(parts.routing);
  parts.text_services.Connect();
  // The volumes outlast the power, but their handles went with the old Handles, so each is
  // published again. One without a medium stays out.
  for (MemoryVolume& volume : volumes_) volume.Connect();
  uefi::UseImageHandle(parts.images.AddImage(nullptr, {}));
}

void Firmware::PowerOff() {
  // The order matters. The processor stops and events fall silent first, so that no notify
  // function runs during the teardown. Globals are released while the services they may call still
  // exist, and the pool is counted after that, so that blocks held by globals do not count as
  // leaks. The parts go last.
  processor().Stop();
  events().Silence();
  ReleaseGlobals();
  leaked_pool_blocks_ = pool().live_blocks();
  real_time_clock_.PowerOff();
  variables_.DropVolatile();
  powered_.reset();
}

void Firmware::PowerCycle() {
  PowerOff();
  PowerOn();
}

Processor& Firmware::processor() { return powered_->processor; }
Pool& Firmware::pool() { return powered_->pool; }
Events& Firmware::events() { return powered_->events; }
Handles& Firmware::handles() { return powered_->handles; }
Images& Firmware::images() { return powered_->images; }
Registers& Firmware::registers() { return powered_->registers; }
Keyboard& Firmware::keyboard() { return powered_->keyboard; }
Pointer& Firmware::pointer() { return powered_->pointer; }
TextConsole& Firmware::console() { return powered_->console; }
Display& Firmware::display() { return powered_->display; }
HiiDatabase& Firmware::hii() { return powered_->hii; }
HiiFont& Firmware::font() { return powered_->font; }

MemoryVolume& Firmware::AttachVolume(const uefi::DevicePath& path) {
  // A std::list does not move its elements, so the returned reference stays good when more volumes
  // are attached.
  MemoryVolume& volume = volumes_.emplace_back(path);
  volume.Connect();
  return volume;
}

EFI_HANDLE Firmware::AddFirmwareVolume(ByteSpan volume) {
  // Placed in the list before Connect, which publishes the object's own address.
  return powered_->firmware_volumes.emplace_back(volume).Connect();
}

void Firmware::SetBootMode(uint32_t mode, ByteSpan further_blocks) {
  const EFI_HOB_HANDOFF_INFO_TABLE first{.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(first)},
                                         .BootMode = static_cast<EFI_BOOT_MODE>(mode)};
  const EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(end)};
  // The configuration table points into these bytes, so they are kept in Powered rather than in a
  // local. The further blocks must be whole, each with its own header and length, because a reader
  // steps from one to the next by length until the end marker.
  powered_->hob_list = ByteWriter().Write(first).Write(further_blocks).Write(end).Take();
  IgnoreError(powered_->InstallConfigurationTable(EFI_HOB_LIST_GUID, powered_->hob_list.data()));
}

uefi::DevicePath SataDevicePath(uint16_t port) {
  constexpr uint8_t kAhciController = 0x11;
  return PciDevicePath(kAhciController)
      .With(DevicePathKind::kSata, AsBytes(SataNodeData{port, 0xFFFF}));
}

uefi::DevicePath UsbDevicePath(uint8_t port) {
  constexpr uint8_t kUsbController = 0x14;
  const uint8_t port_and_interface[] = {port, 0};
  return PciDevicePath(kUsbController).With(DevicePathKind::kUsb, port_and_interface);
}

}  // namespace vorn::test
