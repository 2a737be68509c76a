// Publishes the board's setup pages and their defaults, and keeps each of their buffer varstores in
// a UEFI variable of the same name.
#include "board/forms/question_callbacks.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/protocols/default_stores.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/abi/driver_health.h"
#include "platform/uefi/config_string.h"
#include "platform/uefi/event.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/method.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {

ByteSpan FormsPackageList();
ByteSpan StdDefaultsImage();
ByteSpan MfgDefaultsImage();

namespace {

constexpr EFI_GUID kDeviceGuid = "3D7A90C4-58E1-4B26-A3F9-C20B64D81E57"_guid;

// A stored value of another size is from a firmware with another layout.
Result<Bytes> ReadVarStore(const NvarVariable& store) {
  const uefi::Variable stored = TRY(uefi::GetVariableAlloc(store.name));
  if (stored.data.size() != store.data.size()) return EFI_BAD_BUFFER_SIZE;
  return ToBytes(stored.data);
}

Bytes ValueOrDefault(const NvarVariable& store) {
  return ReadVarStore(store).ValueOr(ToBytes(store.data));
}

class FormsDriver : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  EFI_STATUS Start() {
    ExtractConfig = uefi::Method<&FormsDriver::Extract>;
    RouteConfig = uefi::Method<&FormsDriver::Route>;
    Callback = uefi::Method<&FormsDriver::Answer>;
    PublishDefaults();

    path_installation_ =
        TRY(uefi::Installation::Make(EFI_DEVICE_PATH_PROTOCOL::kGuid, path_.get()));
    const EFI_HANDLE handle = path_installation_.handle();
    installation_ = TRY(uefi::Install<EFI_HII_CONFIG_ACCESS_PROTOCOL>(*this, handle));
    forms_ = TRY(uefi::PackageList::Register(FormsPackageList(), handle));
    PublishHealthDriverCount();
    health_watch_ = uefi::Event::OnProtocol(EFI_DRIVER_HEALTH_PROTOCOL::kGuid, [] {
                      PublishHealthDriverCount();
                    }).ValueOr(uefi::Event());
    return EFI_SUCCESS;
  }

 private:
  // The driver health page has a row for each driver that reports health. No one else counts them.
  static void PublishHealthDriverCount() {
    const auto count =
        static_cast<uint64_t>(uefi::HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>().size());
    // A count that is not published reads as none.
    IgnoreError(
        uefi::SetVariable(kHealthDriverCountVariable, uefi::kVolatileBootTime, AsBytes(count)));
  }

  void PublishDefaults() const {
    // The pages work without any of this, so a full variable store does not keep them away.
    IgnoreError(
        uefi::SetVariable(kStdDefaultsVariable, uefi::kVolatileBootTime, StdDefaultsImage()));
    // The same holds for the manufacturing defaults.
    IgnoreError(
        uefi::SetVariable(kMfgDefaultsVariable, uefi::kVolatileBootTime, MfgDefaultsImage()));
    for (const NvarVariable& store : var_stores_) {
      if (ReadVarStore(store)) continue;
      // As above, the pages work without it.
      IgnoreError(uefi::SetVariable(store.name, uefi::kPersistentRunTime, store.data));
    }
  }

  Result<const NvarVariable*> VarStoreOf(std::u16string_view text) const {
    for (const NvarVariable& store : var_stores_) {
      if (uefi::IsConfigFor(text, store.name.vendor, store.name.name)) return &store;
    }
    return EFI_NOT_FOUND;
  }

  EFI_STATUS Extract(const char16_t* request, const char16_t** progress, char16_t** results) {
    if (!progress || !results) return EFI_INVALID_PARAMETER;
    *progress = request;
    std::u16string blocks(TextOrEmpty(request));
    const size_t length = blocks.size();
    const Bytes value = ValueOrDefault(*TRY(VarStoreOf(blocks)));
    if (blocks.find(u"&OFFSET=") == blocks.npos) uefi::AppendOffsetWidth(blocks, 0, value.size());

    auto* routing = TRY(uefi::Require<EFI_HII_CONFIG_ROUTING_PROTOCOL>());
    const char16_t* reached = nullptr;
    TRY(routing->BlockToConfig(routing, blocks.c_str(), value.data(), value.size(), results,
                               &reached));
    *progress = request + length;
    return EFI_SUCCESS;
  }

  EFI_STATUS Route(const char16_t* configuration, const char16_t** progress) {
    if (!configuration || !progress) return EFI_INVALID_PARAMETER;
    *progress = configuration;
    const std::u16string_view text = configuration;
    const NvarVariable& store = *TRY(VarStoreOf(text));
    const Bytes value = TRY(uefi::ImportVariableConfig(ValueOrDefault(store), text));
    TRY(uefi::SetVariable(store.name, uefi::kPersistentRunTime, value));
    *progress = configuration + text.size();
    return EFI_SUCCESS;
  }

  EFI_STATUS Answer(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question_id, EFI_IFR_TYPE,
                    EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
    if (!value || !request) return EFI_INVALID_PARAMETER;
    return AnswerQuestionCall({forms_.handle(), action, question_id, *value, *request});
  }

  // The standard defaults also say which varstores there are, and their sizes.
  const std::vector<NvarVariable> var_stores_ = ListNvarVariables(StdDefaultsImage());
  const uefi::DevicePath path_ =
      uefi::DevicePath().With(DevicePathKind::kHardwareVendor, AsBytes(kDeviceGuid));
  uefi::Installation path_installation_;
  uefi::Installation installation_;
  uefi::PackageList forms_;
  uefi::Event health_watch_;
};

}  // namespace

EFI_STATUS StartBoardForms(EFI_HANDLE) { return Global<FormsDriver>().Start(); }

}  // namespace vorn::board
