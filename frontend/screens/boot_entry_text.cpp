#include "frontend/screens/boot_entry_text.h"

#include "engine/strings/hii_strings.h"
#include "platform/base/format.h"
#include "post/boot/device_kind.h"
#include "post/boot/option_lists.h"
#include "resources/strings/exits.h"

namespace vorn::frontend {
namespace {

constexpr std::u16string_view kKindSeparator = u"  \u00B7  ";

EFI_STRING_ID DeviceKindText(post::BootDeviceKind kind) {
  switch (kind) {
    case post::BootDeviceKind::kFloppy: return strings::kDeviceFloppy;
    case post::BootDeviceKind::kOptical: return strings::kDeviceOptical;
    case post::BootDeviceKind::kUsb: return strings::kDeviceUsb;
    case post::BootDeviceKind::kNvme: return strings::kDeviceNvme;
    case post::BootDeviceKind::kNetwork: return strings::kDeviceNetwork;
    case post::BootDeviceKind::kHardDisk: break;
  }
  return strings::kDeviceHardDisk;
}

}  // namespace

std::u16string BootEntryText(uint16_t number) {
  const post::BootOption* option = post::FindBootOption(number);
  std::u16string text = option ? post::GetBootOptionName(*option) : WideSPrint(u"Boot%04X", number);
  text += kKindSeparator;
  text += engine::OwnText(DeviceKindText(post::GetBootDeviceKind(number)));
  return text;
}

}  // namespace vorn::frontend
