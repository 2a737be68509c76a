// Links: system_support
// A Boot####, a Key#### and a LegacyDevOrder as anyone may have written them: the POST skips what
// it cannot use, and the machine still boots its good option.
#include "board/common/board.h"
#include "board/legacy_bios/legacy_bios.h"
#include "platform/base/byte_writer.h"
#include "platform/protocols/legacy_bios.h"
#include "platform/protocols/load_options.h"
#include "platform/protocols/order_variables.h"
#include "post/boot/load_option.h"
#include "tests/firmware/firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

// Cuts the input into a boot option, a key option and a legacy order, stores them as variables and
// boots the board on them. The fuzzed option is first in the boot order and a good one second, and
// the run passes once the good program has set its flag. FuzzSeeds writes with Join the layout
// that FuzzOne reads with Split, so the two must change together.
constexpr uint16_t kFuzzedOption = 1;
constexpr uint16_t kGoodOption = 2;
constexpr uint32_t kActive = 0x01;
// A key count of one, shifted to its place in the key option; the seed has one EFI_INPUT_KEY to
// match.
constexpr uint32_t kOneKey = 1u << KeyOptionHeader::kKeyCountShift;
constexpr uefi::VariableKey kTimeout{u"Timeout", board::kBoardGuid};

// The input is the three values, each but the last behind its 16-bit size.
struct Values {
  // These are views: whoever calls Join or Split keeps the bytes alive while the values are in
  // use.
  ByteSpan boot_option;
  ByteSpan key_option;
  ByteSpan legacy_order;
};

Bytes Join(const Values& values) {
  ByteWriter out;
  // The size is written in 16 bits, so a value has to stay below 64 KiB to be read back whole.
  out.Write(static_cast<uint16_t>(values.boot_option.size())).Write(values.boot_option);
  out.Write(static_cast<uint16_t>(values.key_option.size())).Write(values.key_option);
  return ToBytes(out.Write(values.legacy_order).bytes());
}

// Takes any input: a size that cannot be read counts as 0, and a value that is cut short becomes
// empty. For example, 02 00 AA BB 00 00 CC gives the boot option AA BB, an empty key option and
// the legacy order CC.
Values Split(ByteReader in) {
  Values values;
  values.boot_option = in.Take(in.Read<uint16_t>().ValueOr(0)).ValueOr({});
  values.key_option = in.Take(in.Read<uint16_t>().ValueOr(0)).ValueOr({});
  values.legacy_order = in.Take(in.remaining()).ValueOr({});
  return values;
}

Bytes LoadOption(const uefi::DevicePath& path, ByteSpan optional_data = {}) {
  ByteWriter value;
  // The path comes behind the description, so its size is stated up front; the optional data has
  // no size and runs to the end of the value.
  value.Write(kActive).Write(static_cast<uint16_t>(path.bytes().size()));
  value.WriteUcs2String(u"Option").Write(path.bytes()).Write(optional_data);
  return ToBytes(value.bytes());
}

uefi::DevicePath LegacyGroupPath(BbsDeviceType type) {
  ByteWriter node;
  node.Write(BbsNodeData{.device_type = type}).WriteAsciiString("Hard Drive");
  return uefi::DevicePath().With(DevicePathKind::kBbs, node.bytes());
}

}  // namespace

std::vector<Bytes> FuzzSeeds() {
  const std::vector<LegacyOrderGroup> groups{
      {ToUnderlying(BbsDeviceType::kHardDisk), {0x0003, 0xFF05, 0x0004}},
      {ToUnderlying(BbsDeviceType::kCdRom), {0x0006}}};
  const Bytes legacy_order = BuildLegacyDevOrder(groups);
  // FuzzOne attaches its volume at SataDevicePath(1), so this option is well formed but leads to a
  // disk that is not there.
  const Bytes disk_option = LoadOption(SataDevicePath(0).WithFile(u"\\missing.efi"), Bytes{1, 2});
  const Bytes legacy_option = LoadOption(LegacyGroupPath(BbsDeviceType::kHardDisk));

  ByteWriter key;
  key.Write(kOneKey).Write(uint32_t{0x12345678}).Write(kFuzzedOption);
  // The same key that FuzzOne presses, so this seed's key option matches the press and leads to
  // the fuzzed option.
  key.Write(EFI_INPUT_KEY{.ScanCode = SCAN_F11});
  return {Join({disk_option, key.bytes(), legacy_order}), Join({legacy_option, {}, legacy_order})};
}

void FuzzOne(ByteSpan input) {
  Firmware firmware;
  const Values values = Split(input);
  Variables& variables = firmware.variables();
  variables.Put(kTimeout, AsBytes(uint16_t{0}));
  variables.Put(board::kLegacySupportVariable, Bytes{1});
  variables.Put({post::BootVariableName(kFuzzedOption)}, values.boot_option);
  variables.Put({u"Key0001"}, values.key_option);
  variables.Put(kLegacyDevOrderVariable, values.legacy_order);

  bool booted = false;
  MemoryVolume& disk = firmware.AttachVolume(SataDevicePath(1));
  disk.Put(u"good.efi", firmware.programs().Define([&booted](EFI_HANDLE) {
    booted = true;
    return EFI_SUCCESS;
  }));
  variables.Put({post::BootVariableName(kGoodOption)},
                LoadOption(disk.path().WithFile(u"\\good.efi")));
  // The fuzzed option goes first; behind the good one it could be left untried, as the good
  // program would already have started.
  variables.Put(kBootOrderVariable, AsBytes(std::to_array({kFuzzedOption, kGoodOption})));
  firmware.keyboard().Press(ScanKey(SCAN_F11));

  size_t setup_entries = 0;
  BootBoardCountingSetup(setup_entries);
  VORN_ASSERT(firmware.processor().RunUntil([&booted] { return booted; }, 60s));
  // The program holds `booted` by reference, and `booted`, declared after `firmware`, is destroyed
  // before it; the processor is stopped while the flag still exists.
  firmware.processor().Stop();
}

}  // namespace vorn::test
