// Publishes a driver whose forms have what the machine's own forms lack (a name/value varstore, a
// rule, a check, a form map, a refresh interval and REFs to a device) and tells how the engine
// takes them, in the machine's own HII database and configuration routing.
#include "engine/flow/teardown.h"
#include "engine/forms/forms_package.h"
#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/conditions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/saving.h"
#include "engine/variables/setup_values.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/global.h"
#include "platform/base/scope.h"
#include "platform/uefi/config_string.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/method.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/machine/guests/report.h"
#include "tests/ports/idle_ports.h"

namespace vorn::guest {

ByteSpan BoardSetupData();
ByteSpan SampleForms();

namespace {

using namespace engine;

constexpr EFI_GUID kSampleGuid = "6D1E93A4-2C57-4B08-A9F3-0E84B5C7D216"_guid;
constexpr std::u16string_view kBufferName = u"Sample";
constexpr std::u16string_view kPairName = u"Speed";
constexpr std::u16string_view kDevicePathPlaceholder = u"VenHw(sample device)";
constexpr size_t kBufferSize = 6;  // Mode, a byte of padding, limit and the mapped value.
constexpr size_t kLimitOffset = 2;
constexpr uint8_t kAutomatic = 2;
constexpr uint16_t kTooHigh = 950;
constexpr uint16_t kSavedLimit = 100;
constexpr uint16_t kSavedSpeed = 7;
constexpr EFI_STRING_ID kMostStrings = UINT16_MAX;
constexpr char kLanguage[] = "en-US";

class SampleDriver : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  EFI_STATUS Start() {
    ExtractConfig = uefi::Method<&SampleDriver::Extract>;
    RouteConfig = uefi::Method<&SampleDriver::Route>;
    Callback = uefi::Method<&SampleDriver::Answer>;
    path_installation_ =
        TRY(uefi::Installation::Make(EFI_DEVICE_PATH_PROTOCOL::kGuid, path_.get()));
    const EFI_HANDLE handle = path_installation_.handle();
    installation_ = TRY(uefi::Install<EFI_HII_CONFIG_ACCESS_PROTOCOL>(*this, handle));
    forms_ = TRY(uefi::PackageList::Register(SampleForms(), handle));
    return NameTheDevice();
  }

  EFI_HII_HANDLE handle() const { return forms_.handle(); }

  Bytes buffer = Bytes(kBufferSize);
  std::u16string speed_digits = u"0005";

 private:
  // A driver knows its device path only when it runs, so it puts the text in then.
  EFI_STATUS NameTheDevice() const {
    const std::u16string text = TRY(GetHandleDevicePathText(handle()));
    for (EFI_STRING_ID id = 1; id < kMostStrings; ++id) {
      if (uefi::ReadHiiString(handle(), id, kLanguage).ValueOr({}) != kDevicePathPlaceholder) {
        continue;
      }
      TRY(SetHiiStringAllLanguages(handle(), id, text.c_str()));
      return EFI_SUCCESS;
    }
    Report(u"no placeholder for the device path %s", text);
    return EFI_NOT_FOUND;
  }

  // What follows the header and its '&'.
  static std::u16string_view BodyOf(std::u16string_view text) {
    const size_t path = text.find(u"&PATH=");
    const size_t body = path == text.npos ? text.npos : text.find(u'&', path + 1);
    return body == text.npos ? std::u16string_view() : text.substr(body + 1);
  }

  EFI_STATUS Extract(const char16_t* request, const char16_t** progress, char16_t** results) {
    if (!progress || !results) return EFI_INVALID_PARAMETER;
    auto* routing = TRY(uefi::Require<EFI_HII_CONFIG_ROUTING_PROTOCOL>());
    std::u16string all;
    if (!request) {
      all = uefi::BuildConfigHeader(kSampleGuid, kBufferName, path_);
      uefi::AppendOffsetWidth(all, 0, buffer.size());
      request = all.c_str();
    }
    *progress = request;
    if (uefi::IsConfigFor(request, kSampleGuid, kBufferName)) {
      const char16_t* reached = nullptr;
      TRY(routing->BlockToConfig(routing, request, buffer.data(), buffer.size(), results,
                                 &reached));
      *progress = request + std::u16string_view(request).size();
      return EFI_SUCCESS;
    }
    if (BodyOf(request) != kPairName) return EFI_NOT_FOUND;
    *results = TRY(uefi::CopyToPool(request + (u'=' + speed_digits))).release();
    *progress = request + std::u16string_view(request).size();
    return EFI_SUCCESS;
  }

  EFI_STATUS Route(const char16_t* configuration, const char16_t** progress) {
    if (!configuration || !progress) return EFI_INVALID_PARAMETER;
    *progress = configuration;
    const std::u16string_view text = configuration;
    if (uefi::IsConfigFor(text, kSampleGuid, kBufferName)) {
      buffer = TRY(uefi::ImportVariableConfig(buffer, text));
    } else {
      std::u16string_view pair = BodyOf(text);
      pair = pair.substr(0, pair.find(u'&'));
      if (!pair.starts_with(std::u16string(kPairName) + u'=')) return EFI_NOT_FOUND;
      speed_digits = pair.substr(kPairName.size() + 1);
    }
    *progress = configuration + text.size();
    return EFI_SUCCESS;
  }

  EFI_STATUS Answer(EFI_BROWSER_ACTION, EFI_QUESTION_ID, EFI_IFR_TYPE, EFI_IFR_TYPE_VALUE*,
                    EFI_BROWSER_ACTION_REQUEST*) {
    return EFI_UNSUPPORTED;
  }

  const uefi::DevicePath path_ =
      uefi::DevicePath().With(DevicePathKind::kHardwareVendor, AsBytes(kSampleGuid));
  uefi::Installation path_installation_;
  uefi::Installation installation_;
  uefi::PackageList forms_;
};

Result<std::shared_ptr<ControlInfo>> Find(EFI_HII_HANDLE handle, std::u16string_view prompt) {
  for (const auto& control : LiveControls()) {
    if (control->handle == handle && HiiText(handle, control->prompt_id) == prompt) return control;
  }
  Report(u"no control %s", prompt);
  return EFI_NOT_FOUND;
}

uint64_t ValueOf(const ControlInfo& control) {
  uint64_t value = 0;
  const size_t width = std::min(sizeof(value), GetControlStorageWidth(control));
  IgnoreError(GetVariableValue(control.variable_index, GetQuestionOffset(control),
                               AsWritableBytes(value).first(width)));
  return value;
}

EFI_STATUS Set(const ControlInfo& control, uint64_t value) {
  return SetVariableValue(control.variable_index, GetQuestionOffset(control),
                          AsBytes(value).first(GetControlStorageWidth(control)));
}

int CodeOf(ConditionCode code) { return static_cast<int>(code); }

// The check of a question is a control of its own, just before it.
Result<std::shared_ptr<ControlInfo>> CheckOf(const ControlInfo& question) {
  for (const auto& control : GetPageInfo(question.page_id)->controls) {
    if (control->type == ControlType::kInconsistentIf) return control;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS ReportRuleAndCheck(EFI_HII_HANDLE handle) {
  const auto mode = TRY(Find(handle, u"Mode"));
  const auto manual = TRY(Find(handle, u"Manual"));
  TRY(Set(*mode, kAutomatic));
  const auto automatic = EvaluateControlCondition(*manual);
  TRY(Set(*mode, 0));
  Report(u"rule: automatic %d, off %d", CodeOf(automatic),
         CodeOf(EvaluateControlCondition(*manual)));

  const auto limit = TRY(Find(handle, u"Limit"));
  const auto check = TRY(CheckOf(*limit));
  TRY(Set(*limit, kTooHigh));
  const auto too_high = EvaluateControlCondition(*check);
  TRY(Set(*limit, kSavedLimit));
  Report(u"check: too high %d, fine %d", CodeOf(too_high),
         CodeOf(EvaluateControlCondition(*check)));
  Report(u"refresh: %d", limit->refresh_interval);
  return EFI_SUCCESS;
}

EFI_STATUS ReportMapAndRefs(EFI_HII_HANDLE handle) {
  const auto mapped = TRY(Find(handle, u"Read through a map"));
  const bool standard = GetPageInfo(mapped->page_id)->flags.Has(PageFlag::kStandardFormMap);
  EvaluateControlCondition(*mapped);  // That runs its READ.
  Report(u"map: standard %d, read %d", standard, ValueOf(*mapped));

  const auto on_device = TRY(Find(handle, u"On the device"));
  const auto elsewhere = TRY(Find(handle, u"On another device"));
  Report(u"device refs: to the map %d, elsewhere stays %d",
         on_device->destination_page_id == mapped->page_id,
         elsewhere->destination_page_id == elsewhere->page_id);
  return EFI_SUCCESS;
}

EFI_STATUS Run() {
  SampleDriver& driver = Global<SampleDriver>();
  TRY(driver.Start());
  UseSetupData(TRY(ParseSetupDataHeader(BoardSetupData())));
  TRY(OpenSetupValues());
  const ScopeExit teardown(TeardownSetup);
  const EFI_HII_HANDLE handle = driver.handle();

  const auto speed = TRY(Find(handle, u"Speed"));
  Report(u"named: %d", ValueOf(*speed));
  TRY(ReportRuleAndCheck(handle));
  TRY(ReportMapAndRefs(handle));

  TRY(Set(*speed, kSavedSpeed));
  const EFI_STATUS saved = SaveSetupVariables();
  uint16_t limit = 0;
  std::memcpy(&limit, driver.buffer.data() + kLimitOffset, sizeof(limit));
  Report(u"stored: limit %d, speed [%s]", limit, driver.speed_digits);
  return saved;
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE) {
  test::BindIdlePorts();  // Nothing above the engine runs here.
  Report(u"sample driver: %r.", Run());
  uefi::ResetSystem(EfiResetCold);
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
