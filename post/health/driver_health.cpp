#include "post/health/driver_health.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/ports.h"
#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/base/port.h"
#include "platform/base/text.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variable.h"
#include "post/core/device_path_text.h"
#include "post/text/page_host.h"
#include "resources/strings/drives.h"

namespace vorn::post {
namespace {

using Status = EFI_DRIVER_HEALTH_STATUS;

constexpr size_t kMaxMessages = 15;
constexpr size_t kMaxDriverTextLength = 60;
constexpr char16_t kNameAndStatus[] = u"%s     %s";
constexpr uint8_t kConfirmButton = 0;

constexpr std::array<std::u16string_view, kDriverHealthStatusCount> kStatusTexts = {
    u"Healthy", u"Repair Required",    u"Configuration Required",
    u"Failed",  u"Reconnect Required", u"Reboot Required",
};

using uefi::HealthReport;

Result<HealthReport> ReadHealth(EFI_DRIVER_HEALTH_PROTOCOL& health, EFI_HANDLE controller,
                                EFI_HANDLE child) {
  return uefi::HealthProtocol(&health).Report(controller, child);
}

std::u16string Text(EFI_STRING_ID id) { return engine::OwnText(id); }

std::optional<std::u16string> DriverName(EFI_HANDLE driver) {
  const auto names = uefi::ComponentName::Of(driver);
  if (!names) return std::nullopt;
  auto name = names.DriverName(names.FirstLanguage());
  if (!name) return std::nullopt;
  return *std::move(name);
}

// Our own text of the handle's path, which needs no protocol of the firmware's.
std::optional<std::u16string> PathText(EFI_HANDLE handle) {
  const auto path = uefi::DevicePath::Of(handle);
  if (!path) return std::nullopt;
  auto text = DevicePathToDisplayText(path->bytes());
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::u16string WithStatus(std::u16string_view name, const Result<Status>& status) {
  if (!status) return std::u16string(name);
  return WideSPrint(kNameAndStatus, name, HealthStatusText(*status));
}

uint8_t ShowBox(std::u16string_view text, MessageBoxButtons buttons) {
  uint8_t answer = 1;
  const auto* flow = uefi::Locate<PostFlowProtocol>();
  if (!flow) return answer;
  const std::u16string title = Text(strings::kDriverHealthTitle);
  const std::u16string body(text);
  if (IsError(
          flow->DisplayPostMessageBox(title.c_str(), body.c_str(), BoxType(buttons), &answer))) {
    return 1;
  }
  return answer;
}

bool Confirm(EFI_STRING_ID question) {
  return ShowBox(Text(question), MessageBoxButtons::kOkCancel) == kConfirmButton;
}

// A null list shows no box.
void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  if (!messages) return;
  std::u16string text;
  for (size_t i = 0; i < kMaxMessages && messages[i].HiiHandle; ++i) {
    text += engine::HiiText(messages[i].HiiHandle, messages[i].StringId);
    text += u"\n";
  }
  if (!text.empty()) ShowBox(text, MessageBoxButtons::kOk);
}

Result<EFI_HANDLE> NthDriver(size_t n) {
  const std::vector<EFI_HANDLE> drivers = uefi::HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>();
  if (n >= drivers.size()) return EFI_NOT_FOUND;
  return drivers[n];
}

void OpenConfigurationForm(engine::ControlInfo& control, EFI_HII_HANDLE form) {
  for (const auto& page : engine::Tables().pages) {
    if (!page || page->handle != form) continue;
    control.destination_page_id = page->page_id;
    page->flags.Set(PageFlag::kLink, false);
    page->parent_page_id = control.page_id;
    if (PageHost* host = CurrentPageHost()) return host->ReopenPage(page->page_id);
    Port<engine::SetupPagesPort>().ShowSetupPage(page->page_id);
    return;
  }
}

void RepairEveryNodeThatNeedsIt() {
  DriverHealthState& state = DriverHealth();
  if (!state.health) return;
  for (const DriverHealthNode& node : state.nodes) {
    if (node.status != Status::RepairRequired) continue;
    // What the repair did is read from the controller's status afterwards.
    IgnoreError(uefi::HealthProtocol(state.health).Repair(node.controller, node.child));
  }
}

bool OpenedByDriver(EFI_HANDLE handle, EFI_HANDLE driver) {
  for (const EFI_GUID& protocol : uefi::ProtocolsOn(handle)) {
    for (const auto& entry : uefi::OpeningsOf(handle, protocol)) {
      if ((entry.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) && entry.AgentHandle == driver) {
        return true;
      }
    }
  }
  return false;
}

// The handles of which `handle` is a child controller.
std::vector<EFI_HANDLE> ParentsOf(EFI_HANDLE handle) {
  std::vector<EFI_HANDLE> parents;
  for (EFI_HANDLE candidate : uefi::EveryHandle()) {
    for (const EFI_GUID& protocol : uefi::ProtocolsOn(candidate)) {
      for (const auto& entry : uefi::OpeningsOf(candidate, protocol)) {
        if ((entry.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) &&
            entry.ControllerHandle == handle) {
          parents.push_back(candidate);
        }
      }
    }
  }
  return parents;
}

// Whether the driver manages the handle or a controller that it descends from. Each handle is
// visited once, so that cyclic opens end.
bool IsOpenedByHandle(EFI_HANDLE handle, EFI_HANDLE driver, std::set<EFI_HANDLE>& visited) {
  if (!visited.insert(handle).second) return false;
  if (OpenedByDriver(handle, driver)) return true;
  return std::ranges::any_of(ParentsOf(handle), [&](EFI_HANDLE parent) {
    return IsOpenedByHandle(parent, driver, visited);
  });
}

bool MadeByDriver(EFI_HANDLE controller, EFI_HANDLE child, EFI_HANDLE driver) {
  for (const EFI_GUID& protocol : uefi::ProtocolsOn(controller)) {
    for (const auto& entry : uefi::OpeningsOf(controller, protocol)) {
      if ((entry.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) &&
          entry.AgentHandle == driver && entry.ControllerHandle == child) {
        return true;
      }
    }
  }
  return false;
}

// The handle of the device and those of the nodes above it, nearest first.
std::vector<EFI_HANDLE> HandlesUpThePath(EFI_HANDLE device) {
  std::vector<EFI_HANDLE> handles{device};
  for (auto path = uefi::DevicePath::Of(device).ValueOr({}); !path.empty();) {
    path = path.WithoutLastNode();
    const auto above = uefi::LocateDevicePath(EFI_DEVICE_PATH_PROTOCOL::kGuid, path);
    if (!above || !above->remaining.empty()) continue;  // No handle of its own at this node.
    if (above->handle != handles.back()) handles.push_back(above->handle);
  }
  return handles;
}

// A driver reports on the controllers that it manages, and on the children that it made there;
// a partition or a volume belongs to other drivers.
struct ManagedController {
  EFI_HANDLE driver;
  EFI_HANDLE controller;
  EFI_HANDLE child;  // On the way to the device; null when the driver made none of them.
};

std::optional<ManagedController> FindManagedController(EFI_HANDLE device) {
  const std::vector<EFI_HANDLE> handles = HandlesUpThePath(device);
  for (EFI_HANDLE driver : uefi::HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>()) {
    for (size_t at = 0; at < handles.size(); ++at) {
      if (!OpenedByDriver(handles[at], driver)) continue;
      ManagedController found{driver, handles[at], nullptr};
      for (size_t below = at; below-- > 0;) {
        if (MadeByDriver(handles[at], handles[below], driver)) found.child = handles[below];
        if (found.child) break;
      }
      return found;
    }
  }
  return std::nullopt;
}

// The health driver that manages the handle, if one does.
EFI_HANDLE HealthDriverOf(EFI_HANDLE handle) {
  for (EFI_HANDLE driver : uefi::HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>()) {
    std::set<EFI_HANDLE> visited;
    if (IsOpenedByHandle(handle, driver, visited)) return driver;
  }
  return nullptr;
}

}  // namespace

DriverHealthState& DriverHealth() { return Global<DriverHealthState>(); }

std::u16string_view HealthStatusText(Status status) {
  const auto index = ToUnderlying(status);
  return index < kStatusTexts.size() ? kStatusTexts[index] : std::u16string_view();
}

std::optional<std::u16string> GetDriverHealthItemText(size_t n) {
  const auto driver = NthDriver(n);
  if (!driver) return std::nullopt;
  auto* health = uefi::ProtocolOn<EFI_DRIVER_HEALTH_PROTOCOL>(*driver);
  Result<Status> status = EFI_NOT_FOUND;
  if (auto report = ReadHealth(*health, nullptr, nullptr)) status = report->status;
  if (const auto name = DriverName(*driver)) return WithStatus(*name, status);
  if (const auto text = PathText(*driver)) return WithStatus(*text, status);
  std::u16string text = WideSPrint(u"Driver At Handle %x", reinterpret_cast<uintptr_t>(*driver));
  if (text.size() > kMaxDriverTextLength) text.resize(kMaxDriverTextLength);
  return text;
}

EFI_STATUS CountDriverHealthControllers(size_t n) {
  DriverHealthState& state = DriverHealth();
  state.nodes.clear();
  state.driver = nullptr;
  state.health = nullptr;
  if (const auto driver = NthDriver(n)) {
    state.driver = *driver;
    state.health = uefi::ProtocolOn<EFI_DRIVER_HEALTH_PROTOCOL>(*driver);
    const uefi::HealthProtocol health(state.health);
    const std::vector<EFI_HANDLE> handles = uefi::EveryHandle();
    for (EFI_HANDLE controller : handles) {
      if (const auto status = health.Status(controller, nullptr)) {
        state.nodes.push_back({controller, nullptr, *status});
      }
      for (EFI_HANDLE child : handles) {
        if (const auto status = health.Status(controller, child)) {
          state.nodes.push_back({controller, child, *status});
        }
      }
    }
  }
  const uint64_t count = state.nodes.size();
  return uefi::SetVariable(kHealthControllerCountVariable, uefi::kVolatileBootTime, AsBytes(count));
}

std::optional<std::u16string> GetControllerHealthText(DriverHealthNode& node) {
  DriverHealthState& state = DriverHealth();
  if (!state.health) return std::nullopt;
  const auto report = ReadHealth(*state.health, node.controller, node.child);
  if (!report) return std::nullopt;
  node.status = report->status;
  std::u16string name;
  if (const auto names = uefi::ComponentName::Of(state.driver)) {
    name = names.ControllerName(node.controller, node.child, names.FirstLanguage()).ValueOr({});
  }
  if (name.empty()) name = PathText(node.child ? node.child : node.controller).value_or(u"");
  if (name.empty()) {
    name = WideSPrint(u"Controller %x Child %x", reinterpret_cast<uintptr_t>(node.controller),
                      reinterpret_cast<uintptr_t>(node.child));
  }
  return WithStatus(name, node.status);
}

void ProcessDriverHealthItem(engine::ControlInfo& control, size_t node_index) {
  DriverHealthState& state = DriverHealth();
  if (!state.health || node_index >= state.nodes.size()) return;
  DriverHealthNode& node = state.nodes[node_index];
  EFI_DRIVER_HEALTH_PROTOCOL& health = *state.health;
  std::optional<HealthReport> just_read;
  const auto read = [&]() -> bool {
    auto report = ReadHealth(health, node.controller, node.child);
    if (!report) return false;
    node.status = report->status;
    just_read = std::move(*report);
    return true;
  };

  switch (node.status) {
    case Status::Healthy:
    case Status::Failed:
      if (!read()) return;
      // It may have come to need its settings since it was listed: as after a repair.
      if (node.status != Status::ConfigurationRequired) {
        return ShowDriverHealthMessages(just_read->messages.get());
      }
      break;
    case Status::RepairRequired:
      if (IsError(uefi::HealthProtocol(&health).Repair(node.controller, node.child)) || !read())
        return;
      ShowDriverHealthMessages(just_read->messages.get());
      if (node.status != Status::ConfigurationRequired) return;
      break;
    case Status::ConfigurationRequired: break;
    case Status::ReconnectRequired:
      if (!Confirm(strings::kReconnectQuestion)) return;
      // The connection below is what matters, and its result shows in the next status.
      IgnoreError(uefi::DisconnectController(node.controller));
      // As above.
      IgnoreError(uefi::ConnectController(node.controller));
      return;
    case Status::RebootRequired:
      if (!Confirm(strings::kRebootQuestion)) return;
      RepairEveryNodeThatNeedsIt();
      state.nodes.clear();
      uefi::ResetSystem(EfiResetCold);
      return;
  }
  if (!just_read && !read()) return;
  if (!just_read->form) return;
  ShowDriverHealthMessages(just_read->messages.get());
  OpenConfigurationForm(control, just_read->form);
}

bool IsHandleUnderHealthDriver(EFI_HANDLE handle) { return HealthDriverOf(handle) != nullptr; }

EFI_STATUS RepairBootDeviceHealth(const uefi::DevicePath& path) {
  const EFI_HANDLE device =
      TRY(uefi::LocateDevicePath(EFI_DEVICE_PATH_PROTOCOL::kGuid, path)).handle;
  const auto managed = FindManagedController(device);
  if (!managed) return EFI_UNSUPPORTED;
  auto* health = TRY(uefi::RequireOn<EFI_DRIVER_HEALTH_PROTOCOL>(managed->driver));
  // About the child on the way where the driver reports on it, else about the whole controller.
  EFI_HANDLE child = managed->child;
  Result<HealthReport> before = ReadHealth(*health, managed->controller, child);
  if (!before && child) {
    child = nullptr;
    before = ReadHealth(*health, managed->controller, nullptr);
  }
  if (!before) return EFI_UNSUPPORTED;
  TRY(uefi::Require<EFI_FORM_BROWSER2_PROTOCOL>());
  if (before->status == Status::RepairRequired &&
      IsError(uefi::HealthProtocol(health).Repair(managed->controller, child))) {
    return EFI_UNSUPPORTED;
  }
  const auto after = ReadHealth(*health, managed->controller, child);
  return after && after->status == Status::Healthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace vorn::post
