#include "utilities/board_info.h"

#include <array>
#include <climits>
#include <optional>

#include "engine/variables/variable_cache.h"
#include "platform/base/build_settings.h"
#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/protocols/board_sensors.h"
#include "platform/protocols/setup_services.h"
#include "platform/protocols/tuning_variables.h"
#include "platform/uefi/protocol.h"
#include "utilities/board_sensors.h"
#include "utilities/board_text.h"
#include "utilities/fan/fan_settings.h"
#include "utilities/setup_access.h"
#include "utilities/storage_list.h"

namespace vorn::utilities {
namespace {

constexpr std::array<std::u16string_view, kMemorySlotCount> kSlotNames{u"DIMM_A1", u"DIMM_A2",
                                                                       u"DIMM_B1", u"DIMM_B2"};

// A longer processor name breaks at its last blank before this column.
constexpr size_t kNameLineLength = 38;

constexpr int64_t kMillivoltsPerVolt = 1000;
constexpr std::u16string_view kDegrees = u"\u00B0C";

struct Range {
  int64_t low;
  int64_t high;

  bool Contains(int64_t value) const { return value >= low && value <= high; }
};

constexpr int64_t kNoLowerLimit = INT64_MIN;
constexpr Range kSafeCoreVoltage{kNoLowerLimit, 1630};
constexpr Range kSafeMemoryVoltage{kNoLowerLimit, 2000};
constexpr int64_t kHotProcessor = 85;
constexpr int64_t kHotBoard = 60;
constexpr Range kSafe3V3{2970, 3630};
constexpr Range kSafe5V{4500, 5500};
constexpr Range kSafe12V{10800, 13200};

constexpr int64_t kRpmPerLimitStep = 100;

// The profile bytes as last applied, so that a change by hand can be told apart.
struct ProfileBaseline {
  std::optional<uint8_t> enable;
  std::optional<uint8_t> timing;
};

struct BoardInfoState {
  ProfileBaseline baseline;
  bool services_known = false;
  QvProfileProtocol* easy_mode = nullptr;
};

BoardInfoState& State() { return Global<BoardInfoState>(); }

int64_t Reading(BoardSensor sensor) { return static_cast<int64_t>(ReadBoardSensor(sensor)); }

std::u16string Volts(int64_t millivolts) {
  return WideSPrint(u"%d.%03d V", millivolts / kMillivoltsPerVolt, millivolts % kMillivoltsPerVolt);
}

std::u16string Marked(bool unsafe, std::u16string value) {
  return unsafe ? std::u16string(kRedEscape) + value : value;
}

std::u16string RailText(BoardSensor sensor, Range safe) {
  const int64_t millivolts = Reading(sensor);
  return Marked(!safe.Contains(millivolts), Volts(millivolts));
}

std::u16string ProcessorName() {
  const CpuNameProtocol* names = uefi::Locate<CpuNameProtocol>();
  const char* name = names ? names->GetName() : nullptr;
  if (!name) return u" ";
  std::u16string text = Widen(name);
  if (text.size() >= kNameLineLength) {
    const size_t blank = std::u16string_view(text).substr(0, kNameLineLength).rfind(u' ');
    if (blank != std::u16string_view::npos) text[blank] = u'\n';
  }
  return text;
}

}  // namespace

// The fraction loses its trailing zeros, not its leading ones.
std::u16string FormatRatio(uint64_t thousandths) {
  constexpr uint64_t kPerWhole = 1000;
  constexpr uint64_t kDecimal = 10;
  const uint64_t whole = thousandths / kPerWhole;
  uint64_t fraction = thousandths % kPerWhole;
  if (fraction == 0) return WideSPrint(u"%ldx", whole);
  unsigned digits = 3;
  while (fraction % kDecimal == 0) {
    fraction /= kDecimal;
    --digits;
  }
  return WideSPrint(u"%ld.%0*ldx", whole, digits, fraction);
}

namespace {

std::u16string Temperature(int64_t degrees, int64_t hot) {
  return Marked(degrees >= hot, WideSPrint(u"%d", degrees) + std::u16string(kDegrees));
}

struct FanLine {
  BoardSensor sensor;
  std::optional<unsigned> limit_fan;  // Whose lower limit applies, if any.
};

std::optional<FanLine> FanLineOf(BoardInfoItem item) {
  constexpr unsigned kHeadersWithOwnLimit = 4;
  constexpr unsigned kGap = 4;
  const unsigned position =
      static_cast<unsigned>(item) - static_cast<unsigned>(BoardInfoItem::kFirstFan);
  if (position < kHeadersWithOwnLimit) return FanLine{FanSensor(position), position};
  if (position == kGap) return std::nullopt;
  if (position == kGap + 1) return FanLine{FanSensor(position), 0};
  return FanLine{FanSensor(position), std::nullopt};
}

std::u16string FanText(const FanLine& line, MutableByteSpan fan_settings, uint64_t speed) {
  if (speed == 0) return std::u16string(kGreyEscape) + std::u16string(kNotAvailable);
  uint8_t limit_step = 0;
  if (line.limit_fan) {
    const uint8_t* byte =
        ByteAt(fan_settings, kAerixFanRecordOffset + *line.limit_fan * kAerixFanRecordSize);
    limit_step = byte ? *byte : 0;
  }
  const bool has_limit = line.limit_fan && limit_step != 0;
  const uint64_t limit = (uint64_t{limit_step} + 1) * kRpmPerLimitStep;
  return Marked(has_limit && speed <= limit, WideSPrint(u"%ld RPM", speed));
}

std::u16string BoardLine(BoardInfoItem item) {
  using enum BoardInfoItem;
  switch (item) {
    case kModelAndVersion: {
      const BuildSettings& build = Settings();
      return WideSPrint(u"%s    BIOS Ver. %s%s", build.board_model, build.major_version,
                        build.minor_version);
    }
    case kProcessorName: return ProcessorName();
    case kProcessorClock: return WideSPrint(u"%d MHz", Reading(BoardSensor::kProcessorClock));
    case kReferenceClock: {
      const int64_t tenths = Reading(BoardSensor::kReferenceClock);
      constexpr int64_t kTenthsPerMhz = 10;
      return WideSPrint(u"%d.%d MHz", tenths / kTenthsPerMhz, tenths % kTenthsPerMhz);
    }
    case kProcessorRatio: return FormatRatio(ReadBoardSensor(BoardSensor::kProcessorRatio));
    case kCoreVoltage: return RailText(BoardSensor::kCoreVoltage, kSafeCoreVoltage);
    case kProcessorTemperature:
      return Temperature(Reading(BoardSensor::kProcessorTemperature), kHotProcessor);
    case kBoardTemperature: return Temperature(Reading(BoardSensor::kBoardTemperature), kHotBoard);
    case kMemorySummary:
      return WideSPrint(u"%d MB (DDR4 %dMHz)", Reading(BoardSensor::kMemorySize),
                        Reading(BoardSensor::kMemoryClock));
    case kMemoryClock: return WideSPrint(u"%d MHz", Reading(BoardSensor::kMemoryClock));
    case kMemoryVoltage: return RailText(BoardSensor::kMemoryVoltage, kSafeMemoryVoltage);
    case kUnusedVoltage: return Volts(0);
    case kMemorySize: return WideSPrint(u"%d MB", Reading(BoardSensor::kMemorySize));
    case kRail3V3: return RailText(BoardSensor::kRail3V3, kSafe3V3);
    case kRail5V: return RailText(BoardSensor::kRail5V, kSafe5V);
    case kRail12V: return RailText(BoardSensor::kRail12V, kSafe12V);
    default: return {};
  }
}

bool IsFanItem(BoardInfoItem item) {
  return item >= BoardInfoItem::kFirstFan && item <= BoardInfoItem::kLastFan;
}

struct ProfileBytes {
  uint8_t& choice;
  uint8_t& enable;
  uint8_t& timing;
};

Result<ProfileBytes> FindProfileBytes() {
  uint8_t* choice = ByteAt(TRY(FindCachedVariable(kSetupVariable)), setup_offset::kTuningChoice);
  const MutableByteSpan ocmr = TRY(FindCachedVariable(kOcmrSettingsVariable));
  uint8_t* enable = ByteAt(ocmr, ocmr_offset::kProfileEnable);
  uint8_t* timing = ByteAt(ocmr, ocmr_offset::kProfileTiming);
  if (!choice || !enable || !timing) return EFI_NOT_FOUND;
  return ProfileBytes{*choice, *enable, *timing};
}

void ApplyOcmrProfileChoice() {
  struct Profile {
    uint8_t enable;
    uint8_t timing;
  };
  constexpr std::array<Profile, 3> kProfiles{{{1, 0}, {0, 0}, {0, 1}}};
  if (!State().services_known) return;
  auto bytes = FindProfileBytes();
  if (!bytes || bytes->choice >= kProfiles.size()) return;
  const Profile& profile = kProfiles[bytes->choice];
  bytes->enable = profile.enable;
  bytes->timing = profile.timing;
  State().baseline = {profile.enable, profile.timing};
}

bool LocateSetupServices() {
  State().services_known =
      State().services_known || uefi::IsInstalled(SetupServicesProtocol::kGuid);
  return State().services_known;
}

}  // namespace

void GetDimmText(uint8_t slot, std::u16string& text) {
  if (!text.empty() || slot >= kSlotNames.size()) return;
  text = WideSPrint(u"%s%s: %s", kGreyEscape, kSlotNames[slot], kWhiteEscape);
  DimmInfoProtocol* dimms = uefi::Locate<DimmInfoProtocol>();
  if (!dimms) return;
  DimmInfo info{};
  if (IsError(dimms->GetDimmInfo(slot, &info))) {
    text += kNotAvailable;
    return;
  }
  const std::u16string_view description(info.description, DimmInfo::kDescriptionLength);
  text += WideSPrint(u"%s %ldMB %ldMHz", description.substr(0, description.find(u'\0')),
                     info.size_mb, info.speed_mhz);
}

void GetBoardInfoText(BoardInfoItem item, std::u16string& text, uint64_t* raw) {
  if (!FindCachedVariable(kSetupVariable)) return;
  const auto fan_settings = FindCachedVariable(kAerixVariable);
  if (!fan_settings) return;
  if (!IsFanItem(item)) {
    text = BoardLine(item);
    return;
  }
  const std::optional<FanLine> line = FanLineOf(item);
  if (!line) {
    text.clear();
    return;
  }
  const uint64_t speed = ReadBoardSensor(line->sensor);
  if (raw) *raw = speed;
  text = FanText(*line, *fan_settings, speed);
}

Result<OcmrProfileChoice> GetOcmrProfileChoice() {
  const uint8_t choice = TRY(FindProfileBytes()).choice;
  return OcmrProfileChoice{choice, kOcmrProfileChoiceCount};
}

EFI_STATUS SetOcmrProfileChoice(uint8_t choice) {
  if (!LocateSetupServices()) return EFI_NOT_FOUND;
  ProfileBytes bytes = TRY(FindProfileBytes());
  if (bytes.choice == choice) return EFI_SUCCESS;
  bytes.choice = choice;
  ApplyOcmrProfileChoice();
  engine::Variables().defaults_loaded_flag = true;
  return EFI_SUCCESS;
}

void SyncOcmrProfileChoice() {
  auto bytes = FindProfileBytes();
  if (!bytes) return;
  ProfileBaseline& baseline = State().baseline;
  if (!baseline.enable || !baseline.timing) baseline = {bytes->enable, bytes->timing};
  if (bytes->enable != *baseline.enable || bytes->timing != *baseline.timing) {
    bytes->choice = kOcmrCustomChoice;
  }
}

void SaveOcmrProfileBaseline() {
  if (const auto bytes = FindProfileBytes()) State().baseline = {bytes->enable, bytes->timing};
}

void InitBoardInfo() {
  if (!LocateSetupServices()) return;
  State().easy_mode = uefi::Locate<QvProfileProtocol>();
  IgnoreError(LoadAerixFanSettings());  // Without them every fan is shown at full speed.
  BuildStorageList();
}

QvProfileProtocol* EasyModeBoardInterface() { return State().easy_mode; }

}  // namespace vorn::utilities
