#include <gmock/gmock.h>

#include "platform/base/byte_writer.h"
#include "platform/hardware/registers.h"
#include "platform/protocols/console_redirect.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/console.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/event.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/image.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::uefi {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using Uefi = test::FirmwareTest;

constexpr EFI_GUID kSomeGuid = "11111111-2222-3333-4444-555555555555"_guid;

TEST_F(Uefi, ATimerMayCloseItselfAndWaitsWhileTheLevelIsRaised) {
  Event timer;
  const auto ticks = std::make_shared<int>();
  timer = *Event::Every(100ms, [&timer, ticks] {
    if (*ticks == 2) timer.Close();
    ++*ticks;
  });
  {
    const RaisedTpl quiet(TPL_CALLBACK);
    firmware.Advance(350ms);
    EXPECT_EQ(*ticks, 0);
  }
  EXPECT_EQ(*ticks, 1);
  firmware.Advance(1s);
  EXPECT_EQ(*ticks, 3);
}

TEST_F(Uefi, ASignalReachesItsWatchersAndLeavesNothingInstalled) {
  volatile bool told = false;
  const auto watcher = Event::OnProtocol(kSomeGuid, SetFlagCallback(told));
  PulseProtocolGuid(kSomeGuid);
  EXPECT_TRUE(told);
  EXPECT_FALSE(IsInstalled(kSomeGuid));
}

TEST_F(Uefi, VariablesAreListedAndOnlyThePersistentOnesSurvive) {
  ASSERT_OK(SetVariable({u"Kept with a long name", kSomeGuid}, kPersistentBootTime,
                        AsBytes(uint16_t{7})));
  ASSERT_OK(SetVariable({u"Lost"}, kVolatileBootTime, AsBytes(uint16_t{8})));
  EXPECT_EQ(ListVariables().size(), 2);
  firmware.PowerCycle();

  ASSERT_THAT(ListVariables(), ElementsAre(VariableName{u"Kept with a long name", kSomeGuid}));
  const VariableName kept = ListVariables()[0];
  EXPECT_EQ(*GetVariableAs<uint16_t>(kept), 7);
  EXPECT_EQ(GetVariableAs<uint8_t>(kept).status(), EFI_BAD_BUFFER_SIZE);
  firmware.pool().FailAfter(0);
  EXPECT_EQ(GetVariableAlloc(kept).status(), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(firmware.pool().live_blocks(), 0);
}

TEST_F(Uefi, MalformedDevicePathsAreRefused) {
  const Bytes malformed[] = {
      {},
      {1, 1, 0, 0, 0x7F, 0xFF, 4, 0},  // A node without length.
      {1, 1, 9, 0, 0x7F, 0xFF, 4, 0},  // A node beyond the data.
      {1, 1, 6, 0, 0, 0},              // No end.
  };
  for (const Bytes& bytes : malformed) EXPECT_FALSE(DevicePath::Parse(bytes));
}

TEST_F(Uefi, AFileIsFoundByItsDevicePathAndCanBeReplaced) {
  test::MemoryVolume& stick = firmware.AttachVolume(test::UsbDevicePath(1));
  stick.Put(u"folder\\old.txt", AsBytes(std::string("long contents")));
  const auto device =
      LocateDevicePath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, stick.path().WithFile(u"\\x"));
  ASSERT_OK(device);
  EXPECT_EQ(device->remaining, DevicePath().WithFile(u"\\x"));
  {
    const auto root = File::OpenVolume(device->handle);
    auto file = root->Open(u"FOLDER\\OLD.TXT", FileMode::kCreate);
    ASSERT_OK(file->Resize(0));
    ASSERT_OK(file->Write(Bytes{1, 2}));
    ASSERT_OK(file->Rename(u"new.txt"));
    EXPECT_EQ(root->Open(u"folder")->List()->back().name, u"new.txt");
    stick.capacity = 3;
    EXPECT_EQ(file->Write(Bytes{3, 4}), EFI_VOLUME_FULL);
  }
  EXPECT_THAT(*stick.Find(u"folder\\new.txt"), ElementsAre(1, 2));
  EXPECT_EQ(stick.open_files(), 0);
}

TEST_F(Uefi, TheConsoleWrappersTellModesAndKeys) {
  const TextOutput console = TextOutput::Console();
  ASSERT_TRUE(console);
  ASSERT_EQ(console.ModeCount(), 3);
  const auto wide = console.QueryMode(2);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->columns, 100);
  EXPECT_EQ(wide->rows, 31);
  EXPECT_EQ(console.QueryMode(3).status(), EFI_UNSUPPORTED);
  ASSERT_OK(console.SetMode(2));
  EXPECT_EQ(console.CurrentMode(), 2);
  console.SetCursorPosition(97, 30);
  console.Write(u"ab");
  EXPECT_EQ(firmware.console().At(98, 30).character, u'b');

  const TextInput input = TextInput::Console();
  ASSERT_TRUE(input);
  EXPECT_EQ(input.ReadKey().status(), EFI_NOT_READY);
  firmware.keyboard().Type(u"x");
  const auto key = input.ReadKey();
  ASSERT_TRUE(key);
  EXPECT_EQ(key->UnicodeChar, u'x');
}

// A disk driver that holds `held` bytes of identify data, and asks for room for all of them.
struct SizedDiskInfo : EFI_DISK_INFO_PROTOCOL {
  explicit SizedDiskInfo(size_t held) : EFI_DISK_INFO_PROTOCOL{}, data(held) {
    for (size_t at = 0; at < held; ++at) data[at] = static_cast<uint8_t>(at);
    Identify = [](EFI_DISK_INFO_PROTOCOL* self, void* buffer, uint32_t* size) {
      const Bytes& held = static_cast<SizedDiskInfo*>(self)->data;
      const bool fits = *size >= held.size();
      *size = static_cast<uint32_t>(held.size());
      if (!fits) return EFI_BUFFER_TOO_SMALL;
      std::ranges::copy(held, static_cast<uint8_t*>(buffer));
      return EFI_SUCCESS;
    };
  }
  Bytes data;
};

// The identify data is what the driver wrote: all of a longer answer, asked for again with the
// room that the driver names, and no more than a shorter one.
TEST_F(Uefi, TheIdentifyWrapperGivesWhatTheDriverWroteAtTheSizeItNames) {
  constexpr size_t kAsked = 512;
  for (const size_t held : {kAsked, kAsked * 2, kAsked / 2}) {
    SCOPED_TRACE(held);
    SizedDiskInfo disk(held);
    const auto data = uefi::Identify(disk, kAsked);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, disk.data);
  }
}

// A redirected screen that keeps its place as the driver's record does, y before x.
struct PlacedRedirect : ConsoleRedirectProtocol {
  PlacedRedirect() : ConsoleRedirectProtocol{} {
    Move = [](ConsoleRedirectProtocol* self, uint32_t, uint32_t y, uint32_t x) {
      static_cast<PlacedRedirect*>(self)->place = {x, y};
      return EFI_SUCCESS;
    };
    GetPosition = [](ConsoleRedirectProtocol* self, uint32_t, uint32_t* y, uint32_t* x) {
      *x = static_cast<PlacedRedirect*>(self)->place.first;
      *y = static_cast<PlacedRedirect*>(self)->place.second;
      return EFI_SUCCESS;
    };
  }
  std::pair<uint32_t, uint32_t> place;
};

// The driver's record takes its places as y before x; the wrapper's callers never see that.
TEST_F(Uefi, TheRedirectWrapperPlacesThePictureWhereItIsAsked) {
  PlacedRedirect driver;
  const ConsoleRedirect redirect(&driver);
  ASSERT_OK(redirect.Move({.x = 300, .y = 40}));
  EXPECT_EQ(driver.place, std::pair(300u, 40u));
  const auto place = redirect.Place();
  ASSERT_TRUE(place);
  EXPECT_EQ(place->x, 300u);
  EXPECT_EQ(place->y, 40u);
}

// A pointer driver may leave out the busy check: such a pointer is never busy.
TEST_F(Uefi, APointerWithoutABusyCheckIsNeverBusy) {
  VendorPointerProtocol driver{};
  EXPECT_FALSE(VendorPointer(&driver).IsBusy());
  driver.IsBusy = [](VendorPointerProtocol*) -> BOOLEAN { return true; };
  EXPECT_TRUE(VendorPointer(&driver).IsBusy());
}

// An image drawn from within itself, read back and filled over: the stride and the offsets must
// reach the firmware as pixels and rows, not be lost on the way.
TEST_F(Uefi, TheGraphicsWrapperDrawsPartOfAnImageWhereItIsAsked) {
  const GraphicsOutput output(&firmware.display());
  ASSERT_EQ(output.ModeCount(), 3);
  EXPECT_EQ(output.QueryMode(1)->HorizontalResolution, 800);
  EXPECT_FALSE(output.QueryMode(3));

  constexpr size_t kWidth = 4;
  std::vector<BltPixel> image(kWidth * 3);
  for (size_t i = 0; i < image.size(); ++i) image[i].Blue = static_cast<uint8_t>(i);
  ASSERT_OK(output.Write({image, kWidth}, 1, 1, {.x = 10, .y = 20, .width = 2, .height = 2}));
  EXPECT_EQ(firmware.display().Pixel(10, 20), 5);
  EXPECT_EQ(firmware.display().Pixel(11, 21), 10);

  std::vector<BltPixel> read(4);
  ASSERT_OK(output.Read({.x = 10, .y = 20, .width = 2, .height = 2}, read));
  EXPECT_EQ(read[1].Blue, 6);
  EXPECT_EQ(read[2].Blue, 9);

  ASSERT_OK(output.Fill({.Red = 1}, {.x = 11, .y = 21, .width = 1, .height = 1}));
  EXPECT_EQ(firmware.display().Pixel(11, 21), 0x010000);
  EXPECT_EQ(firmware.display().Pixel(10, 21), 9);
}

TEST_F(Uefi, AnImageThatFailsToLoadLeavesNothingLoaded) {
  const auto loaded = [] { return HandlesWith<EFI_LOADED_IMAGE_PROTOCOL>().size(); };
  const size_t before = loaded();
  for (const EFI_STATUS refusal : {EFI_SECURITY_VIOLATION, EFI_ACCESS_DENIED}) {
    const Bytes image = firmware.programs().Define([](EFI_HANDLE) { return EFI_SUCCESS; }, refusal);
    EXPECT_EQ(LoadImage(image).status(), refusal);
    EXPECT_EQ(loaded(), before);
  }
  const Bytes image = firmware.programs().Define([](EFI_HANDLE) { return EFI_ABORTED; });
  const auto started = LoadImage(image);
  ASSERT_TRUE(started);
  EXPECT_EQ(loaded(), before + 1);
  EXPECT_EQ(StartImage(*started), EFI_ABORTED);
  EXPECT_EQ(UnloadImage(*started), EFI_SUCCESS);
  EXPECT_EQ(loaded(), before);
}

TEST_F(Uefi, TheHobWalkStopsAtABlockWithoutLength) {
  const EFI_HOB_GENERIC_HEADER capsule{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(capsule)};
  const EFI_HOB_GENERIC_HEADER broken{EFI_HOB_TYPE_UEFI_CAPSULE, 0};
  firmware.SetBootMode(BOOT_ON_FLASH_UPDATE, ByteWriter().Write(capsule).Write(broken).bytes());
  EXPECT_EQ(BootMode(), BOOT_ON_FLASH_UPDATE);
  EXPECT_EQ(FindHobsByType(EFI_HOB_TYPE_UEFI_CAPSULE).size(), 1);
}

TEST_F(Uefi, ABoardThatArrivesLaterTakesOnlyItsOwnRegisters) {
  firmware.registers().at(RegisterSpace::kPort, 0x60) = 1;
  firmware.registers().at(RegisterSpace::kPort, 0x64) = 2;
  EXPECT_EQ(hardware::ReadPort(0x60), 1);

  BoardRegisterProtocol board{
      .Read = [](auto*, RegisterSpace, uint64_t address, uint32_t, uint64_t* value) -> BOOLEAN {
        *value = 9;
        return address == 0x60;
      }};
  firmware.Install(board);
  EXPECT_EQ(hardware::ReadPort(0x60), 9);
  EXPECT_EQ(hardware::ReadPort(0x64), 2);
}

TEST_F(Uefi, AHaltedMachineStaysHaltedAndAResetEndsTheProgram) {
  firmware.processor().Start(hardware::Halt);
  firmware.processor().RunFor(1h);
  EXPECT_TRUE(firmware.processor().running());

  firmware.PowerCycle();
  firmware.processor().Start([] { ResetSystem(EfiResetWarm); });
  firmware.processor().RunFor(1s);
  EXPECT_EQ(firmware.processor().reset(), EfiResetWarm);
}

}  // namespace
}  // namespace vorn::uefi
