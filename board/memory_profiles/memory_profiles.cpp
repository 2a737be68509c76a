// The memory modules' two overclocking profiles, as easy mode offers them: the choice is the
// memory-profile byte of setup's cached `Setup`, which setup saves with the rest.
#include <algorithm>
#include <array>
#include <string_view>

#include "board/forms/setup_values.h"
#include "platform/base/global.h"
#include "platform/protocols/qv_profile.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {
namespace {

// The byte's values: no profile, then the first and the second.
constexpr uint8_t kNoMemoryProfile = 0;
constexpr std::array<std::u16string_view, 2> kProfileNames = {u"DDR4-3200 16-18-18-38",
                                                              u"DDR4-3600 18-22-22-42"};
// Easy mode's last choice turns the profiles off.
constexpr uint8_t kOffChoice = kProfileNames.size();

class MemoryProfiles {
 public:
  EFI_STATUS Start() {
    protocol_.GetSupport = [] { return QvProfileProtocol::kBoth; };
    protocol_.SelectProfile = [](uint8_t index) { return Global<MemoryProfiles>().Select(index); };
    protocol_.GetCurrentProfile = [](uint8_t* profile) {
      return Global<MemoryProfiles>().Current(profile);
    };
    installation_ = TRY(uefi::Install(protocol_));
    return EFI_SUCCESS;
  }

 private:
  // Nothing before setup's screens run.
  static Result<SetupValues*> CachedSetup() {
    SetupServicesProtocol* services = TRY(uefi::Require<SetupServicesProtocol>());
    const MutableByteSpan setup = TRY(CachedVariable(*services, kSetupVariable));
    if (setup.size() < sizeof(SetupValues)) return EFI_BAD_BUFFER_SIZE;
    return reinterpret_cast<SetupValues*>(setup.data());
  }

  EFI_STATUS Select(uint8_t index) {
    if (index > kOffChoice) return EFI_INVALID_PARAMETER;
    SetupValues* setup = TRY(CachedSetup());
    setup->memory_profile = index == kOffChoice ? kNoMemoryProfile : index + 1;
    return EFI_SUCCESS;
  }

  EFI_STATUS Current(uint8_t* profile) {
    if (!profile) return EFI_INVALID_PARAMETER;
    const SetupValues* setup = TRY(CachedSetup());
    const uint8_t byte = setup->memory_profile;
    const bool none = byte == kNoMemoryProfile || byte > kProfileNames.size();
    *profile = none ? QvProfileProtocol::kNoProfile : byte - 1;
    ShowName(none ? std::u16string_view() : kProfileNames[byte - 1]);
    return EFI_SUCCESS;
  }

  void ShowName(std::u16string_view name) {
    std::ranges::fill(protocol_.profile_name, u'\0');
    std::ranges::copy(name.substr(0, QvProfileProtocol::kNameLength - 1), protocol_.profile_name);
  }

  QvProfileProtocol protocol_{};
  uefi::Installation installation_;
};

}  // namespace

EFI_STATUS StartMemoryProfiles(EFI_HANDLE) { return Global<MemoryProfiles>().Start(); }

}  // namespace vorn::board
