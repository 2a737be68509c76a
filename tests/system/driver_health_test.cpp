// The board's storage driver, whose controllers report every health state, and what the setup
// does with each.
#include "post/health/driver_health.h"

#include <gmock/gmock.h>

#include "engine/flow/ports.h"
#include "engine/forms/tables.h"
#include "engine/variables/ports.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/variable.h"
#include "post/boot/launch.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/storage.h"
#include "tests/ports/idle_ports.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using Status = EFI_DRIVER_HEALTH_STATUS;
using testing::ElementsAre;
using testing::Optional;

// One message box as it was asked for. Both texts are copied into strings, so a test can read them
// after the call has returned; neither pointer may be null, since a std::u16string is built from
// each.
struct Shown {
  std::u16string title;
  std::u16string text;
  MessageBoxType type{};
};

class RecordingPopups final : public IdleTextPopups {
 public:
  // Notes the box and answers at once with the preset reply, so a test has to choose the answer
  // before it calls the code that asks. The parameter hides the field of the same name, hence
  // `this->answer`.
  EFI_STATUS ShowMessageBox(const char16_t* title, const char16_t* text, MessageBoxType type,
                            uint8_t* answer) override {
    shown.push_back({title, text, type});
    *answer = this->answer;
    return EFI_SUCCESS;
  }

  std::vector<Shown> shown;
  // Zero unless a test sets it; the test of declined questions sets 1 to refuse the reboot.
  uint8_t answer = 0;
};

class RecordingPages final : public IdleSetupPages {
 public:
  void ShowSetupPage(PageId page) override { shown.push_back(page); }
  std::vector<PageId> shown;
};

class DriverHealth : public FirmwareTest {
 protected:
  // The order matters: the board has to run before the health protocol's handles can be found, and
  // the recorders are bound before any item is processed. Counting the controllers of driver 0
  // fills the node list that the tests read. The checks are EXPECT because GoogleTest's ASSERT
  // macros cannot be used in a constructor.
  DriverHealth() {
    StartBoard();
    popups_ = &BindPort<engine::TextPopupsPort, RecordingPopups>();
    pages_ = &BindPort<engine::SetupPagesPort, RecordingPages>();
    const auto drivers = uefi::HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>();
    EXPECT_EQ(drivers.size(), 1);
    EXPECT_OK(post::CountDriverHealthControllers(0));
  }

  // Gives the first node that has this status. A node with it must exist, as the search result is
  // dereferenced unchecked. The reference points into the shared list, so it is good until that
  // list is filled again.
  static post::DriverHealthNode& Node(Status status) {
    auto& nodes = post::DriverHealth().nodes;
    return *std::ranges::find(nodes, status, &post::DriverHealthNode::status);
  }
  // Works by pointer distance, so the node has to be the element in the list itself and not a copy
  // of it.
  static size_t IndexOf(const post::DriverHealthNode& node) {
    return &node - post::DriverHealth().nodes.data();
  }

  RecordingPopups* popups_ = nullptr;
  RecordingPages* pages_ = nullptr;
  // Stands for the page that the health items are on; the configuration test expects this 3 as the
  // parent of the opened form.
  engine::ControlInfo control_{.page_id = 3};
};

TEST_F(DriverHealth, TheDriverAndEachOfItsControllersAreListedWithTheirStatus) {
  // The driver's own line shows a single status, although its controllers report six different
  // ones.
  EXPECT_THAT(post::GetDriverHealthItemText(0),
              Optional(std::u16string(u"Vorn Storage Driver     Reboot Required")));
  // Index 1 is just past the one driver, which gives no text at all rather than an empty one.
  EXPECT_EQ(post::GetDriverHealthItemText(1), std::nullopt);
  // The count is kept as 64 bits. A missing variable reads as 0 and so fails the comparison.
  EXPECT_EQ(uefi::GetVariableAs<uint64_t>(
                {u"DrvHealthCtrlCnt", "58279C2D-FB19-466E-B42E-CD437016DC25"_guid})
                .ValueOr(0),
            kDriverHealthStatusCount);
  std::vector<std::u16string> texts;
  for (auto& node : post::DriverHealth().nodes) {
    EXPECT_EQ(node.child, nullptr);
    // A node without a text still takes its place as an empty string, so a failure shows which
    // controller it was.
    texts.push_back(post::GetControllerHealthText(node).value_or(u""));
  }
  EXPECT_THAT(texts, ElementsAre(u"Storage Controller 1     Healthy",
                                 u"Storage Controller 2     Repair Required",
                                 u"Storage Controller 3     Configuration Required",
                                 u"Storage Controller 4     Failed",
                                 u"Storage Controller 5     Reconnect Required",
                                 u"Storage Controller 6     Reboot Required"));
}

TEST_F(DriverHealth, ARepairRequiredControllerIsRepairedAndItsMessagesShown) {
  post::DriverHealthNode& node = Node(Status::RepairRequired);
  // The item is processed by its index, and the reference taken before is read again afterwards:
  // the repair has to update the status in the same node.
  post::ProcessDriverHealthItem(control_, IndexOf(node));
  EXPECT_EQ(node.status, Status::Healthy);
  ASSERT_EQ(popups_->shown.size(), 1);
  EXPECT_EQ(popups_->shown[0].title, u"Driver Health");
  EXPECT_EQ(popups_->shown[0].text, u"The controller's cache was repaired.\n");
  EXPECT_EQ(ButtonsOf(popups_->shown[0].type), MessageBoxButtons::kOk);
}

TEST_F(DriverHealth, ConfigurationRequiredAsksForTheDriversForm) {
  post::DriverHealthNode& node = Node(Status::ConfigurationRequired);
  EFI_HII_HANDLE form = nullptr;
  Status status{};
  auto* health = post::DriverHealth().health;
  // The driver is asked directly for its form, because the handle is what ties the page made below
  // to this controller.
  ASSERT_OK(health->GetHealthStatus(health, node.controller, nullptr, &status, nullptr, &form));
  ASSERT_NE(form, nullptr);
  // As the setup's tables hold the driver's form once they are built: hidden, under no page.
  auto page = std::make_shared<engine::PageInfo>();
  page->handle = form;
  // The id is the index that the page gets by being pushed at the end: with 40 pages already
  // there, it becomes 40.
  page->page_id = static_cast<PageId>(engine::Tables().pages.size());
  page->flags.Set(PageFlag::kLink, true);
  engine::Tables().pages.push_back(page);

  post::ProcessDriverHealthItem(control_, IndexOf(node));
  // The page opens, hangs under the page the item was on (3) and loses the flag that hid it.
  EXPECT_THAT(pages_->shown, ElementsAre(page->page_id));
  EXPECT_EQ(control_.destination_page_id, page->page_id);
  EXPECT_EQ(page->parent_page_id, control_.page_id);
  EXPECT_FALSE(page->flags.Has(PageFlag::kLink));
}

TEST_F(DriverHealth, BadNodeIndexesAndDeclinedQuestionsDoNothing) {
  // The size is the first index out of range: 6 for the six controllers listed.
  post::ProcessDriverHealthItem(control_, post::DriverHealth().nodes.size());
  EXPECT_TRUE(popups_->shown.empty());

  // The answer is set before the item is processed, since the recorder replies during the call.
  // The question is still put once; it is the 1 that stops the reboot.
  popups_->answer = 1;
  post::ProcessDriverHealthItem(control_, IndexOf(Node(Status::RebootRequired)));
  ASSERT_EQ(popups_->shown.size(), 1);
  EXPECT_EQ(popups_->shown[0].text, u"Proceed with Sytem Reboot");
  EXPECT_EQ(post::DriverHealth().nodes.size(), kDriverHealthStatusCount);
}

TEST_F(DriverHealth, ABootDeviceIsRepairedOnlyWhenAHealthDriverManagesIt) {
  const post::DriverHealthNode& repairable = Node(Status::RepairRequired);
  const auto path = uefi::DevicePath::Of(repairable.controller);
  // The path is dereferenced next, so the test has to end here if the controller has none.
  ASSERT_TRUE(path);
  EXPECT_OK(post::RepairBootDeviceHealth(*path));
  const auto failed = uefi::DevicePath::Of(Node(Status::Failed).controller);
  // This controller has a health driver too, but its Failed status gets the same answer as a
  // device without one.
  EXPECT_EQ(post::RepairBootDeviceHealth(*failed), EFI_UNSUPPORTED);
  // The volume is attached so that the path belongs to a device that is present; what it lacks is
  // a driver reporting on its health.
  firmware.AttachVolume(SataDevicePath(5));
  EXPECT_EQ(post::RepairBootDeviceHealth(SataDevicePath(5)), EFI_UNSUPPORTED);
}

// A storage driver that reports on the drives it made, and whose first drive cannot be read until
// the driver has repaired it.
class RepairingDriver : public EFI_DRIVER_HEALTH_PROTOCOL {
 public:
  // The protocol's members are plain function pointers, so the lambdas capture nothing and reach
  // their state by casting `self` back to this class. That works because the class derives from
  // the protocol structure, whose address the caller passes.
  explicit RepairingDriver(const StorageController& storage) : controller_(storage.controller()) {
    GetHealthStatus = [](EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child,
                         Status* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                         EFI_HII_HANDLE* form) {
      auto& driver = *static_cast<RepairingDriver*>(self);
      // The optional outputs are cleared before the handles are looked at, so a refused call
      // leaves no stale pointer in them either.
      if (messages) *messages = nullptr;
      if (form) *form = nullptr;
      // Asked about the controller alone, the driver refuses; the caller has to name the drive as
      // the child to learn that a repair is due.
      if (controller != driver.controller_ || !child) return EFI_UNSUPPORTED;
      *status = driver.repairs.empty() ? Status::RepairRequired : Status::Healthy;
      return EFI_SUCCESS;
    };
    Repair = [](EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child,
                EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
      // The record doubles as the state: once it has an entry, the status turns to Healthy and the
      // test's volume can be read.
      static_cast<RepairingDriver*>(self)->repairs.emplace_back(controller, child);
      return EFI_SUCCESS;
    };
  }

  // The controller and child of each repair, in the order of the calls.
  std::vector<std::pair<EFI_HANDLE, EFI_HANDLE>> repairs;

 private:
  EFI_HANDLE controller_;
};

// The boot option names the partition; the driver is asked about the drive it made, and the load
// is tried once more after the repair.
TEST_F(DriverHealth, ABootPartitionsControllerIsRepairedAndTheLoaderTriedAgain) {
  StorageController storage({0, 0x11}, {0x8086, 0x2922}, u"SATA Controller");
  const StorageController::Drive drive = storage.AddSataDrive(0);
  ASSERT_NE(drive.volume, nullptr);
  RepairingDriver health(storage);
  firmware.Install<EFI_DRIVER_HEALTH_PROTOCOL>(health, storage.driver());
  bool started = false;
  drive.volume->Put(u"\\EFI\\loader.efi", firmware.programs().Define([&](EFI_HANDLE) {
    started = true;
    return EFI_SUCCESS;
  }));
  // Each access fails until a repair is recorded. The first load therefore ends in a device error,
  // and the loader can start only in a try made after the repair.
  drive.volume->on_access = [&] { return health.repairs.empty() ? EFI_DEVICE_ERROR : EFI_SUCCESS; };

  EXPECT_OK(post::LaunchLoadOption(drive.short_form.WithFile(u"\\EFI\\loader.efi"), {},
                                   post::ReportFailure::kNo));
  // Exactly one repair, and its child is the disk's handle, not that of the partition that the
  // option names.
  EXPECT_THAT(health.repairs, ElementsAre(std::pair(storage.controller(), drive.disk)));
  EXPECT_TRUE(started);
}

// A driver without names whose one controller was healthy when listed and then asks for its
// settings; on a machine without the firmware's path-to-text protocol.
class UnnamedDriver : public EFI_DRIVER_HEALTH_PROTOCOL {
 public:
  // The form is handed out and compared, not opened by this class, so any distinct value will do
  // for it.
  UnnamedDriver(EFI_HANDLE controller, EFI_HII_HANDLE form) : controller_(controller), form_(form) {
    GetHealthStatus = [](EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child,
                         Status* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                         EFI_HII_HANDLE* form) {
      auto& driver = *static_cast<UnnamedDriver*>(self);
      if (messages) *messages = nullptr;
      if (form) *form = driver.configuring ? driver.form_ : nullptr;
      // The reverse of RepairingDriver: this one answers for the controller itself and refuses a
      // child.
      if (controller != driver.controller_ || child) return EFI_UNSUPPORTED;
      *status = driver.configuring ? Status::ConfigurationRequired : Status::Healthy;
      return EFI_SUCCESS;
    };
  }

  // Switched on by the test after the controllers are listed, which leaves the status in the node
  // out of date.
  bool configuring = false;

 private:
  EFI_HANDLE controller_;
  EFI_HII_HANDLE form_;
};

TEST_F(DriverHealth, AnUnnamedControllerIsNamedByItsPathAndOpensItsFormOnceItNeedsSettings) {
  // Removed before the controllers are counted, so the name in the list has to be made without the
  // protocol.
  firmware.Remove<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  StorageController storage({0, 0x11}, {0x8086, 0x2922}, u"SATA Controller");
  auto page = std::make_shared<engine::PageInfo>();
  // An invented handle; it has only to equal the one that the driver returns.
  page->handle = reinterpret_cast<EFI_HII_HANDLE>(0x5E77);
  page->page_id = static_cast<PageId>(engine::Tables().pages.size());
  engine::Tables().pages.push_back(page);
  UnnamedDriver health(storage.controller(), page->handle);
  firmware.Install<EFI_DRIVER_HEALTH_PROTOCOL>(health);

  // The board's own driver is 0, so this one, installed later, is 1. Counting replaces the node
  // list: one node is left, not the six from the fixture and one more.
  ASSERT_OK(post::CountDriverHealthControllers(1));
  ASSERT_EQ(post::DriverHealth().nodes.size(), 1);
  post::DriverHealthNode& node = post::DriverHealth().nodes.front();
  // The location {0, 0x11} is function 0 of device 0x11, which reads as PCI(11|0), the device
  // first and in hexadecimal.
  EXPECT_THAT(post::GetControllerHealthText(node),
              Optional(std::u16string(u"PCI(11|0)\\     Healthy")));
  health.configuring = true;
  // The node was listed as healthy, so the form opens only if the driver is asked for its status
  // again at this point.
  post::ProcessDriverHealthItem(control_, 0);
  EXPECT_THAT(pages_->shown, ElementsAre(page->page_id));
}

}  // namespace
}  // namespace vorn::test
