// Links: post
// Device paths as a driver may have published them: every node is read inside the path, and the
// text stays within its limit.
#include "platform/base/byte_writer.h"
#include "post/core/device_path_text.h"
#include "tests/fuzz/fuzzer.h"

namespace vorn::test {

std::vector<Bytes> FuzzSeeds() {
  ByteWriter pci_usb;
  pci_usb.Write(uint8_t{1})
      .Write(uint8_t{1})
      .Write(uint16_t{6})
      .Write(uint8_t{2})
      .Write(uint8_t{0x1F});
  pci_usb.Write(uint8_t{3})
      .Write(uint8_t{5})
      .Write(uint16_t{6})
      .Write(uint8_t{1})
      .Write(uint8_t{0});
  pci_usb.Write(uint8_t{4}).Write(uint8_t{4}).Write(uint16_t{10}).WriteUcs2String(u"\\a\\b");
  pci_usb.Write(uint8_t{0x7F}).Write(uint8_t{0xFF}).Write(uint16_t{4});
  return {ToBytes(pci_usb.bytes())};
}

void FuzzOne(ByteSpan input) {
  const auto text = post::DevicePathToDisplayText(input);
  if (text) VORN_ASSERT(text->size() <= post::kDevicePathTextLength);
}

}  // namespace vorn::test
