#include "platform/protocols/vendor_pointer.h"

#include "platform/uefi/protocol.h"

namespace vorn {

VendorPointer VendorPointer::Find() { return VendorPointer(uefi::Locate<VendorPointerProtocol>()); }

EFI_STATUS VendorPointer::Initialize(PointerScreenMode mode) const {
  VORN_ASSERT(pointer_);
  return pointer_->Initialize(pointer_, mode);
}

EFI_STATUS VendorPointer::Release() const {
  VORN_ASSERT(pointer_);
  return pointer_->Release(pointer_);
}

EFI_STATUS VendorPointer::Start() const {
  VORN_ASSERT(pointer_);
  return pointer_->Start(pointer_);
}

EFI_STATUS VendorPointer::Stop() const {
  VORN_ASSERT(pointer_);
  return pointer_->Stop(pointer_);
}

EFI_STATUS VendorPointer::SetRange(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  VORN_ASSERT(pointer_);
  return pointer_->SetRange(pointer_, left, top, right, bottom);
}

EFI_STATUS VendorPointer::SetReporting(PointerReporting reporting) const {
  VORN_ASSERT(pointer_);
  return pointer_->SetReporting(pointer_, reporting);
}

EFI_STATUS VendorPointer::Poll() const {
  VORN_ASSERT(pointer_);
  return pointer_->Poll(pointer_);
}

Result<PointerPosition> VendorPointer::Position() const {
  VORN_ASSERT(pointer_);
  PointerPosition position;
  TRY(pointer_->GetPosition(pointer_, &position.x, &position.y, &position.z));
  return position;
}

Result<PointerButtonCode> VendorPointer::Button() const {
  VORN_ASSERT(pointer_);
  PointerButtonCode code = PointerButtonCode::kNone;
  TRY(pointer_->GetButtons(pointer_, &code));
  return code;
}

bool VendorPointer::IsBusy() const {
  VORN_ASSERT(pointer_);
  return pointer_->IsBusy && pointer_->IsBusy(pointer_);
}

}  // namespace vorn
