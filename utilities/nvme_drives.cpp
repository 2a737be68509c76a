#include "utilities/nvme_drives.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/bytes.h"
#include "platform/uefi/nvme.h"

namespace vorn::utilities {
namespace {

constexpr uint8_t kIdentifyOpcode = 0x06;
constexpr uint32_t kIdentifyNamespace = 0x00;
constexpr uint32_t kIdentifyController = 0x01;
constexpr size_t kIdentifySize = 4096;
constexpr uint64_t kCommandTimeout = 10'000'000;  // One second, in 100 ns.

// Identify Controller data.
constexpr size_t kModelOffset = 24;
constexpr size_t kModelBytes = 40;

// Identify Namespace data.
constexpr size_t kNamespaceSizeOffset = 0;
constexpr size_t kFormattedSizeOffset = 26;
constexpr uint8_t kFormatIndexMask = 0x0F;
constexpr size_t kFormatsOffset = 128;
constexpr size_t kFormatBytes = 4;
constexpr size_t kDataSizeShift = 16;  // In a format: log2 of the block size, bits 16 to 23.
constexpr uint32_t kDataSizeMask = 0xFF;
constexpr uint32_t kLargestDataSizeShift = 32;

// A buffer that lies where the controller's alignment wants it. The span is within `storage`.
class TransferBuffer {
 public:
  TransferBuffer(size_t size, uint32_t alignment)
      : storage_(size + std::max<uint32_t>(alignment, 1)) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(storage_.data());
    const uintptr_t step = std::max<uint32_t>(alignment, 1);
    const size_t skip = (step - start % step) % step;
    data_ = MutableByteSpan(storage_).subspan(skip, size);
  }
  TransferBuffer(const TransferBuffer&) = delete;
  TransferBuffer& operator=(const TransferBuffer&) = delete;

  MutableByteSpan data() const { return data_; }

 private:
  Bytes storage_;
  MutableByteSpan data_;
};

Result<Bytes> Identify(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL& controller, uint32_t namespace_id,
                       uint32_t what) {
  const uint32_t alignment = controller.Mode ? controller.Mode->IoAlign : 0;
  const TransferBuffer buffer(kIdentifySize, alignment);
  EFI_NVM_EXPRESS_COMMAND command{};
  command.Cdw0 = kIdentifyOpcode;
  command.Nsid = namespace_id;
  command.Cdw10 = what;
  command.Flags = CDW10_VALID;
  TRY(uefi::SendAdminCommand(controller, command, buffer.data(), kCommandTimeout));
  return ToBytes(buffer.data());
}

std::string ModelOf(ByteSpan data) {
  const auto raw = ByteReader(data).Slice(kModelOffset, kModelBytes).ValueOr(ByteSpan{});
  std::string model(raw.begin(), raw.end());
  model.resize(std::min(model.size(), model.find('\0')));
  model.erase(model.find_last_not_of(' ') + 1);
  return model;
}

// An inactive namespace, or one whose format makes no sense, adds nothing.
uint64_t NamespaceBytes(ByteSpan data) {
  const ByteReader reader(data);
  const uint64_t blocks = reader.ReadAt<uint64_t>(kNamespaceSizeOffset).ValueOr(0);
  const uint8_t format = reader.ReadAt<uint8_t>(kFormattedSizeOffset).ValueOr(0) & kFormatIndexMask;
  const uint32_t format_word =
      reader.ReadAt<uint32_t>(kFormatsOffset + size_t{format} * kFormatBytes).ValueOr(0);
  const uint32_t shift = format_word >> kDataSizeShift & kDataSizeMask;
  if (shift >= kLargestDataSizeShift) return 0;
  return blocks * (uint64_t{1} << shift);
}

}  // namespace

Result<NvmeDrive> IdentifyNvmeDrive(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL& controller) {
  NvmeDrive drive;
  drive.model = ModelOf(TRY(
      Identify(controller, EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL::kController, kIdentifyController)));
  uint32_t namespace_id = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL::kFirstNamespace;
  while (const auto next = uefi::NextNamespace(controller, namespace_id)) {
    namespace_id = *next;
    // A namespace that does not answer is left out of the size, not the drive out of the list.
    if (const auto data = Identify(controller, namespace_id, kIdentifyNamespace)) {
      drive.bytes += NamespaceBytes(*data);
    }
  }
  return drive;
}

}  // namespace vorn::utilities
