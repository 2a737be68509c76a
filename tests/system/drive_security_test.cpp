// The board's locked drive and the POST's password prompt for it.
#include "post/security/drive_security.h"

#include <gmock/gmock.h>

#include "board/common/board.h"
#include "platform/base/byte_writer.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/protocols/hdd_password.h"
#include "platform/protocols/order_variables.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/status_code.h"
#include "post/boot/load_option.h"
#include "post/security/drive_prompt.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using testing::Contains;

struct StatusCodes : EFI_STATUS_CODE_PROTOCOL {
  StatusCodes() {
    ReportStatusCode = [](EFI_STATUS_CODE_TYPE type, uint32_t value, uint32_t, const EFI_GUID*,
                          const void*) {
      Global<std::vector<std::pair<uint32_t, uint32_t>>>().emplace_back(type, value);
      return EFI_SUCCESS;
    };
  }
};

// Offsets in a record of the drive table.
constexpr size_t kLentLocked = 20;
constexpr size_t kLentPassword = 23;
constexpr size_t kLentHandle = 56;

SecretBytes AsciiPassword(std::string_view text) {
  SecretBytes password(sizeof(HddPasswordBuffer), 0);
  std::ranges::copy(text, password.begin());
  return password;
}

class DriveSecurity : public FirmwareTest {
 protected:
  // Gives the board's drive a user and a master password, and powers the machine on again, so
  // that the drive comes up locked and is asked for with the keys that `answer` scripts.
  // `start` runs the board: its drivers alone, or the boot after them too.
  void LockDrive(const std::function<void()>& answer,
                 void (*start)(const std::set<std::string>&) = StartBoard) {
    StartBoard();
    HddPasswordProtocol* drive = Drive();
    ASSERT_OK(drive->SecuritySetPassword(drive, HddPasswordKind::kMaster,
                                         AsciiPassword("MASTER").data(), 0));
    ASSERT_OK(drive->SecuritySetPassword(drive, HddPasswordKind::kUser,
                                         AsciiPassword("SECRET").data(), 0));
    firmware.PowerCycle();
    firmware.Install(status_codes_);
    // The POST's key poll before the prompt takes the first key, as it would a hot key.
    firmware.keyboard().Type(u" ");
    answer();
    start({});
    // The boot runs when the processor is given time; the drivers' start runs at once.
    if (start == StartBoard) EXPECT_EQ(firmware.keyboard().unread(), 0);
  }

  static HddPasswordProtocol* Drive() { return uefi::Locate<HddPasswordProtocol>(); }

  static uint16_t Status() {
    uint16_t status = 0;
    EXPECT_OK(Drive()->ReturnSecurityStatus(Drive(), &status));
    return status;
  }

  void Answer(std::u16string_view text) {
    firmware.keyboard().Type(text);
    firmware.keyboard().Press(kEnterKey);
  }

  // Anywhere on the console while the prompt ran, which clears it when done.
  bool PromptShowed(std::u16string_view text) {
    return firmware.console().sent.find(text) != std::u16string::npos;
  }

  static const auto& Reported() { return Global<std::vector<std::pair<uint32_t, uint32_t>>>(); }

  StatusCodes status_codes_;
};

TEST_F(DriveSecurity, WrongUserPasswordsAndEscAtTheMasterPromptLeaveTheDriveLocked) {
  LockDrive([&] {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Answer(u"guess");
      firmware.keyboard().Press(kEnterKey);
    }
    firmware.keyboard().Press(kEscapeKey);
    firmware.keyboard().Press(kEnterKey);
  });
  for (const std::u16string_view text :
       {u"Enter User password:", u"Press ESC To Enter Master Password", u"Enter Master password:",
        u"Invalid Password. HDD is Locked"}) {
    EXPECT_TRUE(PromptShowed(text)) << Narrow(text);
  }
  EXPECT_THAT(Reported(), Contains(std::pair<uint32_t, uint32_t>(EFI_MAJOR_ERROR_CODE,
                                                                 post::kInvalidDrivePasswordCode)));
  EXPECT_TRUE(Status() & ToUnderlying(HddSecurityStatus::kLocked));
  EXPECT_TRUE(post::GetHddSecurityDevice(0)->locked);
}

TEST_F(DriveSecurity, EscAtTheUserPromptGoesToTheMasterPromptWhosePasswordUnlocks) {
  LockDrive([&] {
    firmware.keyboard().Press(kEscapeKey);
    Answer(u"Master");
  });
  EXPECT_FALSE(Status() & ToUnderlying(HddSecurityStatus::kLocked));
  EXPECT_THAT(Reported(), testing::IsEmpty());
  const post::HddSecurityDevice* drive = post::GetHddSecurityDevice(0);
  ASSERT_NE(drive, nullptr);
  EXPECT_TRUE(drive->unlocked_with_master);
  IdeSecDevData data{};
  post::GetHddSecurityStatus(data, 0);
  EXPECT_EQ(data.master_allowed, 1);
  EXPECT_EQ(data.user_question_shown, 1) << "unlocked with the master password";
}

TEST_F(DriveSecurity, TheRightPasswordInAnyCaseUnlocksAndTheDrivesAreFrozenBeforeBoot) {
  LockDrive([&] { Answer(u"secret"); });
  EXPECT_FALSE(Status() & ToUnderlying(HddSecurityStatus::kLocked));
  EXPECT_THAT(Reported(), testing::IsEmpty());
  const post::HddSecurityDevice* drive = post::GetHddSecurityDevice(0);
  ASSERT_NE(drive, nullptr);
  EXPECT_FALSE(drive->locked);
  EXPECT_TRUE(std::ranges::equal(drive->password, AsciiPassword("SECRET")));
  // The drive modules read the table that they were lent by its offsets.
  const auto lent = [&] {
    const auto* table = static_cast<const uint8_t*>(drive->protocol->DriveTable);
    return ByteSpan(table, sizeof(post::HddSecurityDevice));
  };
  uint64_t count = 0;
  std::memcpy(&count, drive->protocol->DriveCount, sizeof(count));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(lent()[kLentLocked], 0);
  EXPECT_TRUE(std::ranges::equal(lent().subspan(kLentPassword, sizeof(HddPasswordBuffer)),
                                 AsciiPassword("SECRET")));
  EFI_HANDLE handle = nullptr;
  std::memcpy(&handle, lent().data() + kLentHandle, sizeof(handle));
  EXPECT_EQ(handle, drive->handle);

  post::FreezeHddSecurity();
  EXPECT_TRUE(Status() & ToUnderlying(HddSecurityStatus::kFrozen));
  EXPECT_FALSE(drive->HasPassword());
  EXPECT_TRUE(std::ranges::all_of(lent().subspan(kLentPassword, sizeof(HddPasswordBuffer)),
                                  [](uint8_t byte) { return byte == 0; }));
  for (const ByteSpan typed : {AsBytes("SECRET").first(6), AsBytes(u"SECRET").first(12),
                               AsBytes("secret").first(6), AsBytes(u"secret").first(12)}) {
    EXPECT_FALSE(firmware.pool().Contains(typed));
    for (const auto& variable : firmware.variables().all()) {
      EXPECT_EQ(std::ranges::search(variable.data, typed).size(), 0);
    }
  }
  // Nothing more is asked once the drives are frozen, and no password can be changed.
  std::u16string text = u"other";
  firmware.keyboard().Press(kEnterKey);  // The refusal is shown in a box.
  EXPECT_EQ(post::SetHddPassword(0, text, true), EFI_WRITE_PROTECTED);
}

// The boot freezes the drives before a loader runs, and the password kept from the unlock is gone
// by then.
TEST_F(DriveSecurity, ALoaderFindsTheDrivesFrozenAndNoPasswordKept) {
  firmware.variables().Put({u"Timeout", board::kBoardGuid}, AsBytes(uint16_t{0}));
  std::optional<bool> frozen;
  bool password_kept = true;
  MemoryVolume& disk = firmware.AttachVolume(SataDevicePath(0));
  disk.Put(u"loader.efi", firmware.programs().Define([&](EFI_HANDLE) {
    frozen = (Status() & ToUnderlying(HddSecurityStatus::kFrozen)) != 0;
    password_kept = post::GetHddSecurityDevice(0)->HasPassword();
    return EFI_SUCCESS;
  }));
  const uefi::DevicePath path = SataDevicePath(0).WithFile(u"\\loader.efi");
  ByteWriter option;
  option.Write(uint32_t{1}).Write(static_cast<uint16_t>(path.bytes().size()));
  option.WriteUcs2String(u"Loader").Write(path.bytes());
  constexpr uint16_t kOption = 1;
  firmware.variables().Put({post::BootVariableName(kOption)}, option.bytes());
  firmware.variables().Put(kBootOrderVariable, AsBytes(kOption));

  LockDrive([&] { Answer(u"secret"); }, BootBoard);
  ASSERT_TRUE(firmware.processor().RunUntil([&] { return frozen.has_value(); }));
  EXPECT_EQ(firmware.keyboard().unread(), 0);
  EXPECT_TRUE(*frozen);
  EXPECT_FALSE(password_kept);
}

TEST_F(DriveSecurity, ALaterNotificationWithTheSameDrivesAsksNoMore) {
  LockDrive([&] { Answer(u"secret"); });
  post::ProcessHddSecurityNotify();
  EXPECT_EQ(post::EnumerateHddSecurityDevices(), 1);
  EXPECT_TRUE(post::GetHddSecurityDevice(0)->prompted);
  const auto done = uefi::HandlesWith(kHddSecurityDoneGuid);
  EXPECT_EQ(done.size(), 1);
  EXPECT_TRUE(uefi::IsInstalled(kHddHandleProcessedGuid));
  EXPECT_EQ(firmware.variables().Get(kIdeSecDevVariable).size(), sizeof(IdeSecDevData));
}

TEST_F(DriveSecurity, AnEmptyTextRemovesThePasswordWithTheOneThatUnlockedTheDrive) {
  LockDrive([&] { Answer(u"secret"); });
  std::u16string empty;
  EXPECT_OK(post::SetHddPassword(0, empty, true));
  EXPECT_FALSE(Status() & ToUnderlying(HddSecurityStatus::kEnabled));
  // With nothing kept, the drive is asked with an empty password, refuses, and that is reported.
  std::u16string text = u"next";
  EXPECT_OK(post::SetHddPassword(0, text, true));
  EXPECT_TRUE(Status() & ToUnderlying(HddSecurityStatus::kEnabled));
  firmware.keyboard().Press(kEnterKey);  // The refusal is shown in a box.
  EXPECT_EQ(post::SetHddPassword(0, empty, true), EFI_DEVICE_ERROR);
  EXPECT_TRUE(Status() & ToUnderlying(HddSecurityStatus::kEnabled));
}

TEST_F(DriveSecurity, DrivesWithoutWhatARecordNeedsAreLeftOutAndTheRestArePacked) {
  HddPasswordProtocol without_path{};
  firmware.Install(without_path);
  StartBoard();
  EXPECT_EQ(post::EnumerateHddSecurityDevices(), 1);
  const post::HddSecurityDevice* drive = post::GetHddSecurityDevice(0);
  ASSERT_NE(drive, nullptr);
  EXPECT_NE(drive->protocol, &without_path);
  EXPECT_EQ(post::GetHddModelName(drive->handle).ValueOr(u""), u"VORN SSD 240G");
}

TEST_F(DriveSecurity, TheUnlockTakesAtMostThirtyTwoCharacters) {
  LockDrive([&] { Answer(u"secret"); });
  std::u16string long_text(40, u'a');
  post::HddSecurityDevice* drive = post::GetHddSecurityDevice(0);
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(post::UnlockHddWithPassword(long_text, *drive, true), EFI_ACCESS_DENIED);
  std::u16string right = u"Secret";
  EXPECT_OK(post::UnlockHddWithPassword(right, *drive, true));
  EXPECT_EQ(right, u"SECRET");
}

}  // namespace
}  // namespace vorn::test
