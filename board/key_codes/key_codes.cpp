// VendorKeyCodeProtocol, over the console's extended text input.
#include "platform/base/global.h"
#include "platform/protocols/vendor_key_code.h"
#include "platform/uefi/method.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::board {
namespace {

class KeyCodes : public VendorKeyCodeProtocol {
 public:
  EFI_STATUS Start(EFI_HANDLE console) {
    input_ = TRY(uefi::RequireOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(console));
    Reset = uefi::Method<&KeyCodes::ResetInput>;
    ReadKey = uefi::Method<&KeyCodes::Read>;
    WaitForKey = input_->WaitForKeyEx;
    installation_ = TRY(uefi::Install<VendorKeyCodeProtocol>(*this, console));
    return EFI_SUCCESS;
  }

 private:
  EFI_STATUS ResetInput(BOOLEAN extended_verification) {
    return input_->Reset(input_, extended_verification);
  }

  EFI_STATUS Read(KeyRecord* key) {
    EFI_KEY_DATA data{};
    TRY(input_->ReadKeyStrokeEx(input_, &data));
    *key = ToKeyRecord(data);
    return EFI_SUCCESS;
  }

  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input_ = nullptr;
  uefi::Installation installation_;
};

}  // namespace

EFI_STATUS StartKeyCodes(EFI_HANDLE) {
  return Global<KeyCodes>().Start(uefi::SystemTable().ConsoleInHandle);
}

}  // namespace vorn::board
