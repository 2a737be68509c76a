// Overclocking profiles by use and cooler: a bigger cooler carries higher core ratios, and games
// and media gain most from faster memory.
#include "platform/protocols/tuning_profile.h"

#include <algorithm>
#include <array>

#include "board/forms/setup_values.h"
#include "platform/base/global.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {
namespace {

struct Profile {
  uint8_t processor_gain;  // Percent.
  uint8_t memory_gain;
  uint8_t core_ratio;
  uint8_t memory_profile;
};

constexpr size_t kScenarios = 3;
constexpr size_t kCoolers = 4;
constexpr uint8_t kFirstMemoryProfile = 1;
constexpr uint8_t kSecondMemoryProfile = 2;
using ProfilesByCooler = std::array<Profile, kCoolers>;

// By cooler; one that the user is not sure of is taken for a box cooler.
constexpr ProfilesByCooler kEverydayProfiles{{
    {7, 12, 38, kFirstMemoryProfile},
    {13, 12, 40, kFirstMemoryProfile},
    {19, 14, 42, kFirstMemoryProfile},
    {7, 12, 38, kFirstMemoryProfile},
}};
constexpr ProfilesByCooler kGamingProfiles{{
    {9, 24, 38, kSecondMemoryProfile},
    {16, 26, 41, kSecondMemoryProfile},
    {24, 28, 43, kSecondMemoryProfile},
    {9, 24, 38, kSecondMemoryProfile},
}};
// By scenario: none chosen is everyday use.
constexpr std::array<ProfilesByCooler, kScenarios> kProfiles{kEverydayProfiles, kEverydayProfiles,
                                                             kGamingProfiles};

constexpr uint8_t kManualRatio = 1;

class TuningProfiles {
 public:
  EFI_STATUS Start() {
    protocol_.Estimate = [](uint8_t kind) { return Global<TuningProfiles>().Estimate(kind); };
    protocol_.Apply = [] { return Global<TuningProfiles>().Apply(); };
    installation_ = TRY(uefi::Install(protocol_));
    return EFI_SUCCESS;
  }

 private:
  // The settings as setup holds them, or nothing before its screens run.
  static Result<MutableByteSpan> CachedSetup() {
    SetupServicesProtocol* services = TRY(uefi::Require<SetupServicesProtocol>());
    const MutableByteSpan setup = TRY(CachedVariable(*services, kSetupVariable));
    if (setup.size() < sizeof(SetupValues)) return EFI_BAD_BUFFER_SIZE;
    return setup;
  }

  static Profile ProfileOf(ByteSpan setup) {
    const size_t scenario = setup[setup_offset::kTuningScenario];
    const size_t cooler = setup[setup_offset::kTuningCooler];
    const auto not_sure = static_cast<size_t>(TuningCooler::kNotSure);
    return kProfiles[scenario < kScenarios ? scenario : 0][cooler < kCoolers ? cooler : not_sure];
  }

  uint8_t Estimate(uint8_t kind) const {
    const Result<MutableByteSpan> setup = CachedSetup();
    if (!setup) return 0;
    const Profile profile = ProfileOf(*setup);
    return kind == TuningProfileProtocol::kMemory ? profile.memory_gain : profile.processor_gain;
  }

  EFI_STATUS Apply() const {
    const MutableByteSpan setup = TRY(CachedSetup());
    const Profile profile = ProfileOf(setup);
    auto* values = reinterpret_cast<SetupValues*>(setup.data());
    values->memory_profile = profile.memory_profile;
    values->core_ratio_mode = kManualRatio;
    values->core_ratio = profile.core_ratio;
    return EFI_SUCCESS;
  }

  TuningProfileProtocol protocol_{};
  uefi::Installation installation_;
};

}  // namespace

EFI_STATUS StartTuningProfile(EFI_HANDLE) { return Global<TuningProfiles>().Start(); }

}  // namespace vorn::board
