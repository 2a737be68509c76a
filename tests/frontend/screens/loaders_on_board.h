// Setup on the board with boot options of the test's own, whose loaders note that they ran and
// return, so that the boot goes on to the next one and at last back into setup.
#pragma once

#include <cstring>
#include <map>
#include <vector>

#include "platform/base/byte_writer.h"
#include "platform/base/format.h"
#include "platform/protocols/order_variables.h"
#include "post/boot/load_option.h"
#include "tests/frontend/screens/setup_on_board.h"

namespace vorn::test {

class LoadersOnBoard : public SetupOnBoard {
 protected:
  static constexpr uint32_t kActive = 0x01;

  // Option `number` is called "Loader N" and starts loaderN.efi from the SATA disk.
  void PutLoaderOptions(const std::vector<uint16_t>& order) {
    MemoryVolume& disk = firmware.AttachVolume(SataDevicePath(0));
    for (const uint16_t number : order) {
      const std::u16string file = WideSPrint(u"loader%d.efi", number);
      disk.Put(file, firmware.programs().Define(
                         [this, number](EFI_HANDLE) {
                           launches.push_back(number);
                           if (on_launch) on_launch(number);
                           return EFI_SUCCESS;
                         },
                         refused.contains(number) ? refused.at(number) : EFI_SUCCESS));
      const uefi::DevicePath path = SataDevicePath(0).WithFile(u"\\" + file);
      ByteWriter value;
      value.Write(kActive).Write(static_cast<uint16_t>(path.bytes().size()));
      value.WriteUcs2String(WideSPrint(u"Loader %d", number)).Write(path.bytes());
      firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
    }
    firmware.variables().Put(kBootOrderVariable, AsBytes(std::span(order)));
  }

  static constexpr uint32_t kHidden = 0x08;
  void SetAttributes(uint16_t number, uint32_t attributes) {
    Bytes option = firmware.variables().Get({post::BootVariableName(number)});
    std::memcpy(option.data(), &attributes, sizeof(attributes));
    firmware.variables().Put({post::BootVariableName(number)}, option);
  }

  // What LoadImage answers for a loader that is not to start.
  std::map<uint16_t, EFI_STATUS> refused;
  std::vector<uint16_t> launches;
  // What each loader does besides, as a program that the user starts might.
  std::function<void(uint16_t)> on_launch;
};

}  // namespace vorn::test
