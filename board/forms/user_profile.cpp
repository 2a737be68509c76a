#include "board/forms/user_profile.h"

#include <cstring>

#include "board/forms/setup_values.h"
#include "platform/base/byte_reader.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::board {
namespace {

// Setup's own copy, which the settings pages show and F10 stores.
Result<MutableByteSpan> CachedSettings() {
  auto* services = uefi::Locate<SetupServicesProtocol>();
  if (!services) return EFI_NOT_READY;
  const MutableByteSpan setup = TRY(CachedVariable(*services, kSetupVariable));
  if (setup.size() != sizeof(SetupValues)) return EFI_BAD_BUFFER_SIZE;
  return setup;
}

Result<uint32_t> Crc(ByteSpan bytes) {
  uint32_t crc = 0;
  TRY(uefi::Boot().CalculateCrc32(bytes.data(), bytes.size(), &crc));
  return crc;
}

Result<uefi::Buffer> MakeProfile() {
  const MutableByteSpan settings = TRY(CachedSettings());
  const UserProfileHeader header{.magic = UserProfileHeader::kMagic,
                                 .platform = UserProfileHeader::kPlatform,
                                 .cpu_family = UserProfileHeader::kCpuFamily,
                                 .control_version = UserProfileHeader::kControlVersion,
                                 .reserved = 0,
                                 .settings_size = static_cast<uint32_t>(settings.size()),
                                 .crc = TRY(Crc(settings))};
  uefi::Buffer profile = TRY(uefi::Buffer::Allocate(sizeof(header) + settings.size()));
  std::memcpy(profile.data(), &header, sizeof(header));
  std::memcpy(profile.data() + sizeof(header), settings.data(), settings.size());
  return profile;
}

}  // namespace

Result<ByteSpan> CheckUserProfile(ByteSpan profile, ProfileResult& refusal) {
  refusal = ProfileResult::kDamaged;
  ByteReader in(profile);
  const auto header = TRY(in.Read<UserProfileHeader>());
  const ByteSpan settings = TRY(in.Take(header.settings_size));
  if (header.magic != UserProfileHeader::kMagic || in.remaining() != 0 ||
      TRY(Crc(settings)) != header.crc)
    return EFI_CRC_ERROR;
  refusal = header.platform != UserProfileHeader::kPlatform      ? ProfileResult::kOtherPlatform
            : header.cpu_family != UserProfileHeader::kCpuFamily ? ProfileResult::kOtherCpuFamily
            : header.control_version != UserProfileHeader::kControlVersion ||
                    settings.size() != sizeof(SetupValues)
                ? ProfileResult::kOtherControlVersion
                : ProfileResult::kApplied;
  if (refusal != ProfileResult::kApplied) return EFI_INCOMPATIBLE_VERSION;
  return settings;
}

ProfileResult AnswerProfileCall(ProfileOperation operation, size_t* size, void** buffer) {
  if (!size || !buffer) return ProfileResult::kUnknownError;
  if (operation == ProfileOperation::kMake) {
    auto profile = MakeProfile();
    if (!profile) return ProfileResult::kUnknownError;
    *size = profile->size();
    *buffer = profile->Release();
    return ProfileResult::kApplied;
  }
  if (operation != ProfileOperation::kApply || !*buffer) return ProfileResult::kUnknownError;
  ProfileResult result = ProfileResult::kUnknownError;
  const auto settings =
      CheckUserProfile(ByteSpan(static_cast<const uint8_t*>(*buffer), *size), result);
  if (!settings) return result;
  const auto cached = CachedSettings();
  if (!cached) return ProfileResult::kUnknownError;
  std::memcpy(cached->data(), settings->data(), settings->size());
  return ProfileResult::kApplied;
}

}  // namespace vorn::board
