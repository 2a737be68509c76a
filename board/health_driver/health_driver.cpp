// A storage driver that reports the health of its controllers, one in each state a driver can
// report. A controller's state is kept in a board variable, so that a repair or a configuration
// lasts, and so that the machine can be set up in any of them.
#include <array>

#include "board/common/board.h"
#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/uefi/abi/driver_health.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/method.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variable.h"

namespace vorn::board {

ByteSpan HealthFormsPackageList();

namespace {

using Status = EFI_DRIVER_HEALTH_STATUS;

constexpr uefi::VariableKey kHealthStateVariable{u"HealthModel", kBoardGuid};
constexpr size_t kControllerCount = kDriverHealthStatusCount;
constexpr uint32_t kPciRootHid = 0x0A0341D0;
// The controllers sit behind a second root bridge, apart from the machine's own devices.
constexpr uint32_t kRootBridge = 1;
constexpr uint8_t kFirstControllerDevice = 0x01;
constexpr char kLanguages[] = "en";
// That of the form set's own strings.
constexpr char kMessageLanguage[] = "en-US";
constexpr char16_t kDriverName[] = u"Vorn Storage Driver";

using States = std::array<Status, kControllerCount>;

// What the driver tells about a controller in each state, in the same order as the states.
constexpr std::array<const char16_t*, kDriverHealthStatusCount> kMessages = {
    u"The controller works.",
    u"The controller's cache needs a repair.",
    u"The controller needs its settings.",
    u"The controller has failed.",
    u"The controller must be connected again.",
    u"The controller needs a system reboot.",
};
constexpr char16_t kRepairedMessage[] = u"The controller's cache was repaired.";

class HealthDriver : public EFI_DRIVER_HEALTH_PROTOCOL, public EFI_COMPONENT_NAME2_PROTOCOL {
 public:
  EFI_STATUS Start(EFI_HANDLE image) {
    LoadStates();
    GetHealthStatus = uefi::Method<&HealthDriver::HealthOf>;
    Repair = uefi::Method<&HealthDriver::RepairController>;
    GetDriverName = uefi::Method<&HealthDriver::DriverName>;
    GetControllerName = uefi::Method<&HealthDriver::ControllerName>;
    SupportedLanguages = kLanguages;
    health_ = TRY(uefi::Installation::Make(EFI_DRIVER_HEALTH_PROTOCOL::kGuid,
                                           static_cast<EFI_DRIVER_HEALTH_PROTOCOL*>(this), image));
    driver_ = health_.handle();
    names_ =
        TRY(uefi::Installation::Make(EFI_COMPONENT_NAME2_PROTOCOL::kGuid,
                                     static_cast<EFI_COMPONENT_NAME2_PROTOCOL*>(this), driver_));
    forms_ = TRY(uefi::PackageList::Register(HealthFormsPackageList(), driver_));
    TRY(AddMessages());
    for (size_t index = 0; index < kControllerCount; ++index) TRY(AddController(index));
    return EFI_SUCCESS;
  }

 private:
  struct Controller {
    uefi::DevicePath path;
    uefi::Installation installation;
  };

  void LoadStates() {
    for (size_t index = 0; index < kControllerCount; ++index) states_[index] = Status(index);
    const auto stored = uefi::GetVariableAs<States>(kHealthStateVariable);
    if (!stored) return;
    for (size_t index = 0; index < kControllerCount; ++index) {
      if (ToUnderlying((*stored)[index]) < kDriverHealthStatusCount)
        states_[index] = (*stored)[index];
    }
  }

  EFI_STATUS SaveStates() {
    return uefi::SetVariable(kHealthStateVariable, uefi::kPersistentBootTime, AsBytes(states_));
  }

  EFI_STATUS AddMessages() {
    auto* strings = TRY(uefi::Require<EFI_HII_STRING_PROTOCOL>());
    const auto add = [&](const char16_t* text, EFI_STRING_ID& id) {
      return strings->NewString(strings, forms_.handle(), &id, kMessageLanguage, nullptr, text,
                                nullptr);
    };
    for (size_t index = 0; index < kMessages.size(); ++index)
      TRY(add(kMessages[index], message_ids_[index]));
    return add(kRepairedMessage, repaired_id_);
  }

  // Each controller is a PCI function that the driver has opened, as a bus driver would.
  EFI_STATUS AddController(size_t index) {
    Controller& controller = controllers_[index];
    const auto device = static_cast<uint8_t>(kFirstControllerDevice + index);
    controller.path =
        uefi::DevicePath()
            .With(DevicePathKind::kAcpi, AsBytes(AcpiNodeData{kPciRootHid, kRootBridge}))
            .With(DevicePathKind::kPci, AsBytes(PciNodeData{0, device}));
    controller.installation =
        TRY(uefi::Installation::Make(EFI_DEVICE_PATH_PROTOCOL::kGuid, controller.path.get()));
    void* interface = nullptr;
    return uefi::Boot().OpenProtocol(controller.installation.handle(),
                                     &EFI_DEVICE_PATH_PROTOCOL::kGuid, &interface, driver_,
                                     controller.installation.handle(), EFI_OPEN_PROTOCOL_BY_DRIVER);
  }

  std::optional<size_t> IndexOf(EFI_HANDLE handle) const {
    for (size_t index = 0; index < kControllerCount; ++index) {
      if (controllers_[index].installation.handle() == handle) return index;
    }
    return std::nullopt;
  }

  // The driver as a whole is as unwell as its worst controller.
  Status DriverStatus() const {
    Status worst = Status::Healthy;
    for (const Status status : states_) worst = std::max(worst, status);
    return worst;
  }

  EFI_STATUS HealthOf(EFI_HANDLE controller, EFI_HANDLE child, Status* status,
                      EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form) {
    if (!status) return EFI_INVALID_PARAMETER;
    if (messages) *messages = nullptr;
    if (form) *form = nullptr;
    if (!controller) {
      if (child) return EFI_INVALID_PARAMETER;
      *status = DriverStatus();
      return EFI_SUCCESS;
    }
    const auto index = IndexOf(controller);
    if (!index || child) return EFI_UNSUPPORTED;
    *status = states_[*index];
    if (messages) {
      const EFI_STRING_ID id = repaired_[*index] && *status == Status::Healthy
                                   ? repaired_id_
                                   : message_ids_[ToUnderlying(*status)];
      *messages = TRY(MessageList(id));
    }
    if (form && *status == Status::ConfigurationRequired) *form = forms_.handle();
    return EFI_SUCCESS;
  }

  // The caller frees the list.
  Result<EFI_DRIVER_HEALTH_HII_MESSAGE*> MessageList(EFI_STRING_ID id) const {
    const EFI_DRIVER_HEALTH_HII_MESSAGE list[] = {
        {forms_.handle(), id, EFI_DRIVER_HEALTH_MESSAGE_CODE::Info}, {}};
    uefi::Buffer buffer = TRY(uefi::Buffer::CopyOf(AsBytes(list)));
    return static_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(buffer.Release());
  }

  EFI_STATUS RepairController(EFI_HANDLE controller, EFI_HANDLE child,
                              EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
    const auto index = IndexOf(controller);
    if (!index || child) return EFI_UNSUPPORTED;
    if (states_[*index] != Status::RepairRequired) return EFI_SUCCESS;
    states_[*index] = Status::Healthy;
    repaired_[*index] = true;
    return SaveStates();
  }

  EFI_STATUS DriverName(const char* language, const char16_t** name) {
    if (!language || std::string_view(language) != kLanguages) return EFI_UNSUPPORTED;
    *name = kDriverName;
    return EFI_SUCCESS;
  }

  EFI_STATUS ControllerName(EFI_HANDLE controller, EFI_HANDLE child, const char* language,
                            const char16_t** name) {
    const auto index = IndexOf(controller);
    if (!index || child || !language || std::string_view(language) != kLanguages) {
      return EFI_UNSUPPORTED;
    }
    controller_names_[*index] = WideSPrint(u"Storage Controller %d", *index + 1);
    *name = controller_names_[*index].c_str();
    return EFI_SUCCESS;
  }

  States states_{};
  std::array<bool, kControllerCount> repaired_{};
  std::array<EFI_STRING_ID, kDriverHealthStatusCount> message_ids_{};
  EFI_STRING_ID repaired_id_ = 0;
  std::array<Controller, kControllerCount> controllers_;
  std::array<std::u16string, kControllerCount> controller_names_;
  EFI_HANDLE driver_ = nullptr;
  uefi::Installation health_;
  uefi::Installation names_;
  uefi::PackageList forms_;
};

}  // namespace

EFI_STATUS StartHealthDriver(EFI_HANDLE image) { return Global<HealthDriver>().Start(image); }

}  // namespace vorn::board
