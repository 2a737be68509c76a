#include "post/boot/update_capsule.h"

#include "platform/base/byte_reader.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/hob.h"

namespace vorn::post {
namespace {

// What every capsule begins with; a wrapper's header size says where the image inside starts.
struct [[gnu::packed]] CapsuleHeader {
  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;
};
static_assert(sizeof(CapsuleHeader) == 28);

EFI_GUID WrapperGuid() {
  return uefi::GetVariableAs<EFI_GUID>(kCapsuleWrapperVariable).ValueOr(kDefaultCapsuleWrapperGuid);
}

ByteSpan KeptCapsule(const EFI_HOB_UEFI_CAPSULE& hob) {
  return {reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(hob.BaseAddress)),
          static_cast<size_t>(hob.Length)};
}

// A wrapper whose header claims more than the block holds is not looked into.
Result<ByteSpan> Unwrap(ByteSpan capsule, const EFI_GUID& wrapper) {
  const CapsuleHeader header = TRY(ByteReader(capsule).Read<CapsuleHeader>());
  if (header.CapsuleGuid != wrapper) return capsule;
  return ByteReader(capsule).From(header.HeaderSize);
}

bool IsFirmwareImage(ByteSpan capsule) {
  const auto header = ByteReader(capsule).Read<CapsuleHeader>();
  return header && header->CapsuleGuid == kFirmwareCapsuleGuid &&
         header->CapsuleImageSize <= capsule.size();
}

}  // namespace

Result<ByteSpan> FindUpdateCapsuleHob() {
  const EFI_GUID wrapper = WrapperGuid();
  for (const ByteSpan block : uefi::FindHobsByType(EFI_HOB_TYPE_UEFI_CAPSULE)) {
    const auto hob = ByteReader(block).Read<EFI_HOB_UEFI_CAPSULE>();
    if (!hob || hob->Length == 0 || hob->BaseAddress == 0) continue;
    const auto capsule = Unwrap(KeptCapsule(*hob), wrapper);
    if (capsule && !capsule->empty() && IsFirmwareImage(*capsule)) return *capsule;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorn::post
