#include "frontend/screens/boot_entry_text.h"

#include "platform/base/format.h"
#include "post/boot/device_kind.h"
#include "post/boot/option_lists.h"

namespace vorn::frontend {

std::u16string BootEntryText(uint16_t number) {
  const post::BootOption* option = post::FindBootOption(number);
  return post::WithDeviceKind(
      option ? post::GetBootOptionName(*option) : WideSPrint(u"Boot%04X", number),
      post::GetBootDeviceKind(number));
}

}  // namespace vorn::frontend
