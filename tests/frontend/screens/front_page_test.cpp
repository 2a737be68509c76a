// The front page's tiles in their stored order, and the boot order page, by key and by pointer.
#include "frontend/screens/front_page.h"

#include <gmock/gmock.h>

#include "engine/variables/variable_cache.h"
#include "frontend/screens/setup_exit.h"
#include "platform/base/byte_reader.h"
#include "platform/base/text.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/protocol.h"
#include "post/boot/device_kind.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/loaders_on_board.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"

namespace vorn::test {
namespace {

using frontend::FrontPageTree;
using frontend::MenuNode;
using testing::ElementsAre;
using testing::ElementsAreArray;

// The front page's records: the strip, then the five tiles from Setup to the BBS menu.
constexpr frontend::ItemId kStrip = frontend::front_page::kFrontStrip;
constexpr frontend::ItemId kShellTile = frontend::front_page::kShellTile;
constexpr frontend::ItemId kBootOrderTile = frontend::front_page::kBootOrderTile;
constexpr frontend::ItemId kBbsMenuTile = frontend::front_page::kBbsMenuTile;
constexpr frontend::ItemId kFirstBbsEntry = frontend::front_page::kFirstBbsEntry;
constexpr uint16_t kDisabledMarker = 0xFFFF;

class FrontPage : public LoadersOnBoard {
 protected:
  static std::vector<frontend::ItemId> TileOrder() {
    std::vector<frontend::ItemId> ids;
    for (const auto& tile : (*FrontPageTree())[kStrip].children()) ids.push_back(tile->id());
    return ids;
  }

  std::vector<uint16_t> Order(const uefi::VariableKey& key) {
    const Bytes value = firmware.variables().Get(key);
    return ByteReader(value).ReadArray<uint16_t>(value.size() / 2).ValueOr({});
  }

  // From the front page's tile.
  void OpenBbsMenu() {
    frontend::ShowFrontPage(frontend::FrontPageShow::kMakeCurrent);
    Settle();
    frontend::FocusNode((*FrontPageTree())[kBbsMenuTile]);
    Press(kEnterKey);
  }

  bool IsActive(uint16_t number) {
    return (firmware.variables().Get({post::BootVariableName(number)}).at(0) & kActive) != 0;
  }
};

// Only an order that names each of the five tiles once counts; anything else is the table's.
TEST_F(FrontPage, TheStoredOrderArrangesTheTilesAndABrokenOneIsIgnored) {
  EnterSetup();
  const std::vector<frontend::ItemId> table = {45, 46, 47, 48, 49};
  struct Case {
    std::vector<uint16_t> stored;
    std::vector<frontend::ItemId> shown;
  };
  const Case cases[] = {
      {{7, 5, 6, 8, 9}, {47, 45, 46, 48, 49}},
      {{9, 8, 7, 6, 5}, {49, 48, 47, 46, 45}},
      {{}, table},
      {{5, 5, 6, 8, 9}, table},
      {{1, 5, 6, 8, 9}, table},
      {{10, 5, 6, 8, 9}, table},
      {{5, 6, 7, 8}, table},
      {{5, 6, 7, 8, 9, 5}, table},
  };
  for (const Case& c : cases) {
    if (c.stored.empty()) {
      firmware.variables().Erase(frontend::kFrontPageOrderVariable);
    } else {
      firmware.variables().Put(frontend::kFrontPageOrderVariable, AsBytes(std::span(c.stored)));
    }
    frontend::BuildFrontPageTrees();
    EXPECT_THAT(TileOrder(), ElementsAreArray(c.shown)) << testing::PrintToString(c.stored);
  }
}

TEST_F(FrontPage, SavingStoresTheTilesOrderEvenWhenItDidNotChange) {
  EnterSetup();
  frontend::RunConfirmedAction(ExitAction::kSaveAndExit);
  EXPECT_THAT(Order(frontend::kFrontPageOrderVariable), ElementsAre(5, 6, 7, 8, 9));
}

// - moves the focused tile on, + back; a drag moves it too; the save stores where they stand.
TEST_F(FrontPage, TilesMoveByKeyAndByDragAndTheSaveStoresTheirOrder) {
  EnterSetup();
  frontend::ShowFrontPage(frontend::FrontPageShow::kMakeCurrent);
  Settle();
  frontend::FocusNode((*FrontPageTree())[kShellTile]);
  Press(CharacterKey(u'+'), 2);  // To the front; the second does nothing.
  EXPECT_THAT(TileOrder(), ElementsAre(47, 45, 46, 48, 49));
  EXPECT_EQ(toolkit::App().GetFocusedView(), (*FrontPageTree())[kShellTile].view());

  const graphics::IntRect last = (*FrontPageTree())[kBbsMenuTile].view()->GetBounds();
  const graphics::IntRect first = (*FrontPageTree())[kShellTile].view()->GetBounds();
  firmware.pointer().MoveTo(last.left + last.width() / 2, last.top + last.height() / 2);
  firmware.pointer().Press();
  firmware.pointer().MoveTo(first.left + 5, first.top + first.height() / 2);
  firmware.pointer().Lift();
  Settle();
  SaveScreenshot(firmware.display(), "front_page_moved");
  frontend::RunConfirmedAction(ExitAction::kSaveAndExit);
  EXPECT_THAT(Order(frontend::kFrontPageOrderVariable), ElementsAre(9, 7, 5, 6, 8));
}

// Without a shell in the firmware's volumes, the one on a stick starts.
TEST_F(FrontPage, TheShellTileStartsTheShellFromAStick) {
  bool started = false;
  firmware.AttachVolume(UsbDevicePath(1))
      .Put(u"shell.efi", firmware.programs().Define([&](EFI_HANDLE) {
        started = true;
        return EFI_SUCCESS;
      }));
  EnterSetup();
  frontend::ShowFrontPage(frontend::FrontPageShow::kMakeCurrent);
  Settle();
  frontend::FocusNode((*FrontPageTree())[kShellTile]);
  Press(kEnterKey);
  EXPECT_TRUE(started);
  EXPECT_TRUE(frontend::IsShown(FrontPageTree()));
}

// A pick boots that entry, and setup is back when it returns; the back button asks, and No stays.
TEST_F(FrontPage, TheBbsMenuBootsThePickAndItsBackButtonAsksFirst) {
  PutLoaderOptions({1, 2});
  EnterSetup();
  OpenBbsMenu();
  ASSERT_TRUE(frontend::IsShown(frontend::BbsMenuTree()));
  SaveScreenshot(firmware.display(), "bbs_menu");
  Press(ScanKey(SCAN_DOWN));
  Press(kEnterKey);
  EXPECT_THAT(launches, ElementsAre(2));
  EXPECT_TRUE(frontend::IsShown(frontend::BbsMenuTree()));

  Press(kEscapeKey);
  Press(kEnterKey);
  EXPECT_TRUE(frontend::IsShown(frontend::BbsMenuTree()));
  Press(kEscapeKey);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_TRUE(frontend::IsShown(FrontPageTree()));
}

// A program that setup started asks for the POST flow: setup is running, so the call is refused
// and leaves setup as it was, with its unsaved edits.
TEST_F(FrontPage, APostFlowCalledFromALoaderThatSetupStartedIsRefused) {
  PutLoaderOptions({1});
  std::optional<EFI_STATUS> nested;
  on_launch = [&](uint16_t) { nested = uefi::Locate<PostFlowProtocol>()->RunPostFlow(); };
  EnterSetup();
  OpenBbsMenu();
  ASSERT_TRUE(frontend::IsShown(frontend::BbsMenuTree()));
  constexpr size_t kEdited = setup_offset::kNoPageSlides;
  const uint8_t edit = engine::GetCachedVariable(VariableIndex::kSetup).at(kEdited) ^ 1;
  ASSERT_OK(engine::SetVariableValue(VariableIndex::kSetup, kEdited, Bytes{edit}));
  Press(kEnterKey);

  EXPECT_THAT(nested, testing::Optional(EFI_UNSUPPORTED));
  firmware.processor().RunFor(std::chrono::seconds(2));
  EXPECT_TRUE(frontend::IsShown(frontend::BbsMenuTree()));
  EXPECT_TRUE(toolkit::CDesktop::GetInstance().IsOpen());
  ASSERT_TRUE(engine::Variables().has_cache);
  EXPECT_EQ(engine::GetCachedVariable(VariableIndex::kSetup).at(kEdited), edit);
  Press(kEscapeKey);
  Press(kEnterKey);
  EXPECT_TRUE(frontend::IsShown(frontend::BbsMenuTree())) << "the menu still answers keys";
}

// The nodes of an option's path give its kind: a CD-ROM partition, a network node, a USB port, an
// NVMe namespace, or a legacy node's device type; anything else is a hard disk. The boot order page
// names the kind after the option.
TEST_F(FrontPage, TheNodesOfAnOptionsPathGiveItsDeviceKind) {
  const auto cd_rom = [] {
    ByteWriter node;
    node.Write(uint32_t{0}).Write(uint64_t{0}).Write(uint64_t{0x800});
    return uefi::DevicePath().With(DevicePathKind::kCdRom, node.bytes());
  };
  const auto bbs = [](uint16_t device_type) {
    ByteWriter node;
    node.Write(device_type).Write(uint16_t{0}).WriteAsciiString("L");
    return uefi::DevicePath().With(DevicePathKind::kBbs, node.bytes());
  };
  const auto partition = [] {
    return uefi::DevicePath().With(DevicePathKind::kHardDrive, Bytes(38));
  };
  const auto nvme = [] {
    ByteWriter node;
    node.Write(uint32_t{1}).Write(uint64_t{0});
    return SataDevicePath(0).WithoutLastNode().With(DevicePathKind::kNvme, node.bytes());
  };
  const auto put = [&](uint16_t number, const uefi::DevicePath& path) {
    ByteWriter value;
    value.Write(kActive).Write(static_cast<uint16_t>(path.bytes().size()));
    value.WriteUcs2String(WideSPrint(u"Kind %d", number)).Write(path.bytes());
    firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
  };
  constexpr uint16_t kFirstLegacyGroup = 0x11;
  constexpr uint16_t kLastLegacyGroup = 0x15;
  const Bytes mac(36);
  const Bytes ipv4(23);
  PutLoaderOptions({1});
  put(0x10, cd_rom());
  put(0x11, bbs(1));
  put(0x12, bbs(3));
  put(0x13, bbs(5));
  put(0x14, bbs(2));
  put(0x15, bbs(6));
  put(0x16, SataDevicePath(1).Joined(cd_rom()));
  put(0x17, UsbDevicePath(2).Joined(partition()));
  put(0x18, UsbDevicePath(2).Joined(cd_rom()));  // A CD drive on USB is a CD drive.
  put(0x19, nvme().Joined(partition()));
  put(0x1A, SataDevicePath(0).WithoutLastNode().With(DevicePathKind::kMacAddress, mac));
  put(0x1B, SataDevicePath(0)
                .WithoutLastNode()
                .With(DevicePathKind::kMacAddress, mac)
                .With(DevicePathKind::kIpv4, ipv4));
  put(0x1C, SataDevicePath(3).Joined(partition()));
  const std::vector<uint16_t> order = {1,    0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                                       0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C};
  firmware.variables().Put(kBootOrderVariable, AsBytes(std::span(order)));
  EnterSetup();

  using enum post::BootDeviceKind;
  const struct {
    uint16_t number;
    post::BootDeviceKind kind;
    std::u16string_view text;
  } cases[] = {
      {1, kHardDisk, u"Hard disk"}, {0x10, kOptical, u"CD/DVD"},
      {0x11, kFloppy, u"Floppy"},   {0x12, kOptical, u"CD/DVD"},
      {0x13, kUsb, u"USB"},         {0x14, kHardDisk, u"Hard disk"},
      {0x15, kNetwork, u"Network"}, {0x16, kOptical, u"CD/DVD"},
      {0x17, kUsb, u"USB"},         {0x18, kOptical, u"CD/DVD"},
      {0x19, kNvme, u"NVMe"},       {0x1A, kNetwork, u"Network"},
      {0x1B, kNetwork, u"Network"}, {0x1C, kHardDisk, u"Hard disk"},
      {0x77, kHardDisk, u""},  // No such option.
  };
  frontend::ShowFrontPage(frontend::FrontPageShow::kMakeCurrent);
  Settle();
  frontend::FocusNode((*FrontPageTree())[kBootOrderTile]);
  Press(kEnterKey);
  const MenuNode& list =
      *frontend::BootOrderMenuTree()->FindNodeById(frontend::front_page::kFirstBootEntry)->parent();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(post::GetBootDeviceKind(c.number), c.kind);
    if (c.text.empty()) continue;
    const auto at = std::ranges::find(order, c.number) - order.begin();
    const toolkit::Value value = list.children().at(at)->descriptor().GetDescriptorValue();
    const std::u16string shown(toolkit::TextOf(value));
    EXPECT_TRUE(shown.ends_with(c.text)) << Narrow(shown);
  }

  // The boot menu names each entry the same way; a legacy group without devices lists none.
  Press(kEscapeKey);
  OpenBbsMenu();
  ASSERT_TRUE(frontend::IsShown(frontend::BbsMenuTree()));
  std::vector<std::u16string> rows;
  frontend::BbsMenuTree()->ForEachNode([&](MenuNode& node) {
    if (node.id() >= kFirstBbsEntry)
      rows.emplace_back(toolkit::TextOf(node.descriptor().GetDescriptorValue()));
  });
  std::vector<std::u16string> named;
  for (const auto& c : cases) {
    const bool legacy = c.number >= kFirstLegacyGroup && c.number <= kLastLegacyGroup;
    if (c.number != 1 && !legacy && !c.text.empty())
      named.push_back(WideSPrint(u"Kind %d  \u00B7  ", c.number) + std::u16string(c.text));
  }
  EXPECT_THAT(rows, testing::IsSupersetOf(named));
}

// Option 2 is disabled; it keeps its place in the stored order and stays disabled.
TEST_F(FrontPage, PlusAndMinusMoveABootEntryAndTheBackButtonStoresTheOrder) {
  PutLoaderOptions({1, 2, 3});
  SetAttributes(2, 0);
  EnterSetup();
  ASSERT_THAT(Order(kBootOrderVariable), ElementsAre(1, 3, 2));
  frontend::ShowFrontPage(frontend::FrontPageShow::kMakeCurrent);
  Settle();
  SaveScreenshot(firmware.display(), "front_page");
  frontend::FocusNode((*FrontPageTree())[kBootOrderTile]);
  Press(kEnterKey);
  ASSERT_TRUE(frontend::IsShown(frontend::BootOrderMenuTree()));
  Press(CharacterKey(u'-'));
  Press(CharacterKey(u'-'));
  Press(CharacterKey(u'+'));
  SaveScreenshot(firmware.display(), "boot_order_page");
  EXPECT_THAT(Order(kBootOrderVariable), ElementsAre(1, 3, 2)) << "stored before the back button";

  Press(kEscapeKey);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_TRUE(frontend::IsShown(FrontPageTree()));
  EXPECT_THAT(Order(kBootOrderVariable), ElementsAre(3, 1, 2));
  EXPECT_FALSE(IsActive(2));
  EXPECT_TRUE(IsActive(1));
  const ByteSpan cached = engine::Variables().cache[VariableIndex::kBootOrder];
  EXPECT_THAT(ByteReader(cached).ReadArray<uint16_t>(3).ValueOr({}),
              ElementsAre(3, 1, kDisabledMarker));
}

TEST_F(FrontPage, DraggingABootEntryToTheTopAndNoKeepsTheOrderPending) {
  PutLoaderOptions({1, 2, 3});
  EnterSetup();
  frontend::ShowFrontPage(frontend::FrontPageShow::kMakeCurrent);
  Settle();
  frontend::FocusNode((*FrontPageTree())[kBootOrderTile]);
  Press(kEnterKey);
  const MenuNode& list =
      *frontend::BootOrderMenuTree()->FindNodeById(frontend::front_page::kFirstBootEntry)->parent();
  const graphics::IntRect last = list.children().back()->view()->GetBounds();
  const graphics::IntRect first = list.children().front()->view()->GetBounds();
  firmware.pointer().MoveTo(last.left + last.width() / 2, last.top + last.height() / 2);
  firmware.pointer().Press();
  firmware.pointer().MoveTo(first.left + first.width() / 2, first.top - 10);
  firmware.pointer().Lift();
  Settle();

  // No on the box keeps the page and what was arranged on it.
  Press(kEscapeKey);
  Press(kEnterKey);
  EXPECT_TRUE(frontend::IsShown(frontend::BootOrderMenuTree()));
  EXPECT_THAT(Order(kBootOrderVariable), ElementsAre(1, 2, 3));
  Press(kEscapeKey);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_THAT(Order(kBootOrderVariable), ElementsAre(3, 1, 2));
}

}  // namespace
}  // namespace vorn::test
