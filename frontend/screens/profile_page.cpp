#include "frontend/screens/profile_page.h"

#include <algorithm>
#include <array>

#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/change_list.h"
#include "frontend/screens/message_box.h"
#include "frontend/screens/setup_exit.h"
#include "frontend/screens/stick_art.h"
#include "platform/base/build_settings.h"
#include "platform/base/bytes.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/user_profile.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/services.h"
#include "post/services/ports.h"
#include "resources/strings/profile.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"
#include "update/pages/flash_folder.h"
#include "utilities/usb_files.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using update::FlashFolder;

constexpr update::FileKind kProfileFiles{u".cmo", u".CMO"};
constexpr std::u16string_view kProfileExtension = u".CMO";
constexpr std::u16string_view kSettingsSuffix = u"_setting.txt";
// A new file is written beside the old one under this name, so that a failure keeps the old.
constexpr std::u16string_view kPartialSuffix = u".part";
constexpr size_t kMostNameCharacters = 20;

constexpr std::u16string_view kNoStickTitle = u"Unable to launch VORN User Profile";
constexpr std::u16string_view kNoStickText =
    u"Please ensure that USB flash drive with corresponding \nfiles is plugged in, and try again.";
constexpr std::u16string_view kCannotCreateText =
    u"USB flash drive with NTFS format is not supported.";
constexpr std::u16string_view kSavedText = u"BIOS settings saved: %s";
constexpr std::u16string_view kLoadFailed = u"VORN User Profile failed to load the profile. \n";

// A profile that the board refused, and why.
constexpr std::pair<ProfileResult, std::u16string_view> kRefusals[] = {
    {ProfileResult::kDamaged, u"(File has been damaged)"},
    {ProfileResult::kOtherPlatform, u"(File is not for this platform)"},
    {ProfileResult::kOtherCpuFamily, u"(File is not for this CPU family)"},
    {ProfileResult::kOtherControlVersion, u"(File is not for this control version)"},
};

// Pages whose values are readouts, lists or tools rather than settings.
constexpr std::array<EFI_FORM_ID, 14> kUnlistedForms{0x275C, 0x2715, 0x275B, 0x2873, 0x2737,
                                                     0x2729, 0x2726, 0x2727, 0x2728, 0x2813,
                                                     0x2823, 0x272A, 0x272B, 0x2903};

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr std::u16string_view kLineEnd = u"\r\n";

using enum profile_page::Item;

constexpr int32_t kMargin = 32;
constexpr int32_t kPageWidth = 1024 - 2 * kMargin;
constexpr int32_t kLineHeight = 28;
constexpr int32_t kInfoTop = 128;
constexpr int32_t kInfoWidth = kPageWidth / 3;
constexpr int32_t kListsTop = 200;
constexpr int32_t kListsHeight = 376;
constexpr int32_t kDriveWidth = 280;
constexpr int32_t kGap = 16;
constexpr int32_t kFolderWidth = kPageWidth - kDriveWidth - kGap;
constexpr int32_t kPad = 12;
constexpr int32_t kListTop = kPad + kLineHeight;
constexpr int32_t kListHeight = kListsHeight - kListTop - kPad - theme::kPanelOptionListPadding;
constexpr int32_t kHelpTop = kListsTop + kListsHeight + kGap;
constexpr int32_t kHelpHeight = 120;
constexpr int32_t kExitWidth = 120;
constexpr int32_t kHelpWidth = kPageWidth - kExitWidth - kGap;

constexpr toolkit::Attribute kTakesFocus[] = {{toolkit::AttributeId::kFocusable, true}};

constexpr LayoutRecord kProfileLayout[] = {
    {kRoot, kNoItem, kPage, kWholeScreen, theme::kScreen},
    stick_art::Stick(kStickArt, kRoot, kMargin, kPageWidth),
    stick_art::Title(kTitle, kRoot, kMargin, kPageWidth, strings::kProfileTitle),
    {kAbout,
     kRoot,
     kLabel,
     {kMargin, 60, kPageWidth, kLineHeight},
     theme::kSecondaryLabel,
     strings::kProfileAbout},
    {kHeading,
     kRoot,
     kLabel,
     {kMargin, 92, kPageWidth, 32},
     theme::kHeading,
     strings::kProfileHeading},
    {kModel, kRoot, kLabel, {kMargin, kInfoTop, kInfoWidth, kLineHeight}, theme::kLabel},
    {kVersion,
     kRoot,
     kLabel,
     {kMargin + kInfoWidth, kInfoTop, kInfoWidth, kLineHeight},
     theme::kLabel},
    {kDate,
     kRoot,
     kLabel,
     {kMargin + 2 * kInfoWidth, kInfoTop, kInfoWidth, kLineHeight},
     theme::kLabel},
    {kPathLine,
     kRoot,
     kLabel,
     {kMargin, kInfoTop + kLineHeight + 8, kPageWidth, kLineHeight},
     theme::kSecondaryLabel},
    {kDrivePanel, kRoot, kPage, {kMargin, kListsTop, kDriveWidth, kListsHeight}, theme::kCard},
    {kDriveColumn,
     kDrivePanel,
     kLabel,
     {kPad, kPad, kDriveWidth - 2 * kPad, kLineHeight},
     theme::kHeading,
     strings::kProfileDriveColumn},
    {kDriveList,
     kDrivePanel,
     kOptionList,
     {kPad, kListTop, kDriveWidth - 2 * kPad, kListHeight},
     theme::kPanelOptionList,
     0,
     nullptr,
     kTakesFocus},
    {kFolderPanel,
     kRoot,
     kPage,
     {kMargin + kDriveWidth + kGap, kListsTop, kFolderWidth, kListsHeight},
     theme::kCard},
    {kFolderColumn,
     kFolderPanel,
     kLabel,
     {kPad, kPad, kFolderWidth - 2 * kPad, kLineHeight},
     theme::kHeading,
     strings::kProfileFolderColumn},
    {kFolderList,
     kFolderPanel,
     kOptionList,
     {kPad, kListTop, kFolderWidth - 2 * kPad, kListHeight},
     theme::kPanelOptionList,
     0,
     nullptr,
     kTakesFocus},
    {kHelpPanel, kRoot, kPage, {kMargin, kHelpTop, kHelpWidth, kHelpHeight}, theme::kCard},
    {kHelpTitle,
     kHelpPanel,
     kLabel,
     {kPad, 8, kHelpWidth - 2 * kPad, kLineHeight},
     theme::kHeading,
     strings::kProfileHelpTitle},
    {kHelpText,
     kHelpPanel,
     kLabel,
     {kPad, 8 + kLineHeight, kHelpWidth - 2 * kPad, kHelpHeight - kLineHeight - 16},
     theme::kSecondaryLabel,
     strings::kProfileHelp},
    {kExitFrame,
     kRoot,
     kPage,
     {kMargin + kPageWidth - kExitWidth, kHelpTop + kHelpHeight - theme::kPushButtonHeight,
      kExitWidth, theme::kPushButtonHeight}},
    {kExitButton,
     kExitFrame,
     kButton,
     {0, 0, kExitWidth, 0},
     theme::kButton,
     strings::kProfileExit,
     nullptr,
     kTakesFocus},
};

std::u16string Text(EFI_STRING_ID id) { return engine::OwnText(id); }
std::u16string Title() { return Text(strings::kProfileTitle); }

bool IsControlKey(const KeyRecord& key) {
  return (key.shift_state & EFI_SHIFT_STATE_VALID) != 0 &&
         (key.shift_state & (EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_CONTROL_PRESSED)) != 0;
}

bool IsSettingsPage(const engine::PageInfo& page) {
  if (!page.handle || page.form_id == 0 || page.flags.Has(PageFlag::kOtherDriver)) return false;
  const auto& sets = engine::Tables().form_set_guid_list;
  if (page.form_set_index >= sets.size() || sets[page.form_set_index].guid != kBoardFormSetGuid)
    return false;
  return std::ranges::find(kUnlistedForms, page.form_id) == kUnlistedForms.end();
}

// How a file came to be written, or why not.
enum class WriteOutcome : uint8_t { kWritten, kCannotCreate, kFailed };

// The user's name for a file, as typed into the edit box; empty when there is none.
std::u16string AskForName(EFI_STRING_ID prompt) {
  std::array<char16_t, kMostNameCharacters + 1> name{};
  ShowGuiEditBox(engine::OwnStrings(), strings::kProfileTitle, prompt, name.data(),
                 kMostNameCharacters);
  return std::u16string(name.data());
}

// One run of the page.
class ProfilePage {
 public:
  explicit ProfilePage(ProfileCallback callback) : callback_(callback) {}

  void OpenUsbProfilePage();

 private:
  void BuildUsbProfileTree();
  void BindHandlers();
  void ShowBoard();
  void SetPathLine();
  void BrowseProfileFolder();
  void ProfileDriveListCallback(uint64_t index);
  void ProfileFileListCallback(uint64_t index);
  void ProfileRootCallback(const KeyRecord& key);
  void LoadProfile(std::u16string_view path);
  void SaveProfile();
  void SaveSettingsText();
  WriteOutcome ReplaceFile(std::u16string_view name, ByteSpan bytes);
  void TellSaved(std::u16string_view path);
  void LeaveUsbProfilePage();

  MenuTree usb_profile_tree_;
  ProfileCallback callback_;
  FlashFolder profile_path_;
};

void ProfilePage::OpenUsbProfilePage() {
  const utilities::FileSystemList& volumes = utilities::SharedFileSystemList();
  profile_path_ = FlashFolder(volumes.usb_index.front());
  BuildUsbProfileTree();
  ShowBoard();
  BrowseProfileFolder();
  RunModalTree(*usb_profile_tree_, &(*usb_profile_tree_)[kFolderList].descriptor());
}

void ProfilePage::BuildUsbProfileTree() {
  std::vector<LayoutRecord> layout(std::begin(kProfileLayout), std::end(kProfileLayout));
  if (const auto control = ReadBoardItemControl(); control && control->board_item != 0) {
    RemoveLayoutRecords(layout, std::array<ItemId, 1>{kStickArt});
  }
  usb_profile_tree_ = BuildMenuTree(layout);
  BindHandlers();
}

void ProfilePage::BindHandlers() {
  stick_art::BindBrowser(
      *usb_profile_tree_, {kRoot, kDriveList, kFolderList, kExitButton},
      {.leave = [this] { LeaveUsbProfilePage(); },
       .root_key = [this](const KeyRecord& key) { ProfileRootCallback(key); },
       .drive_chosen = [this](uint64_t index) { ProfileDriveListCallback(index); },
       .file_chosen = [this](uint64_t index) { ProfileFileListCallback(index); }});

  toolkit::OneOfList drive_names;
  drive_names.options = utilities::SharedFileSystemList().usb_sized_names;
  (*usb_profile_tree_)[kDriveList].SetData(std::move(drive_names));
  (*usb_profile_tree_)[kDriveList].SetValue(uint64_t{0});
}

void ProfilePage::ShowBoard() {
  // The board and the firmware that is running, as the flash utility names them too.
  const BuildSettings& build = Settings();
  (*usb_profile_tree_)[kModel].SetText(Text(strings::kProfileModelPrefix) + u" " +
                                       std::u16string(build.board_model));
  (*usb_profile_tree_)[kVersion].SetText(Text(strings::kProfileVersionPrefix) + u" " +
                                         std::u16string(build.major_version) +
                                         std::u16string(build.minor_version));
  (*usb_profile_tree_)[kDate].SetText(Text(strings::kProfileDatePrefix) +
                                      std::u16string(build.build_date));
}

void ProfilePage::SetPathLine() {
  (*usb_profile_tree_)[kPathLine].SetText(Text(strings::kProfilePathPrefix) + profile_path_.path());
}

void ProfilePage::BrowseProfileFolder() {
  (*usb_profile_tree_)[kFolderList].SetData(
      profile_path_.ListRows(kProfileFiles).value_or(toolkit::OneOfList{}));
  (*usb_profile_tree_)[kFolderList].SetValue(uint64_t{0});
  SetPathLine();
  ApplyTreeChanges(usb_profile_tree_.get());
}

void ProfilePage::ProfileDriveListCallback(uint64_t index) {
  const utilities::FileSystemList& volumes = utilities::SharedFileSystemList();
  if (index >= volumes.UsbCount()) return;
  profile_path_ = FlashFolder(volumes.usb_index[index]);
  BrowseProfileFolder();
  FocusNode((*usb_profile_tree_)[kFolderList]);
}

void ProfilePage::ProfileFileListCallback(uint64_t index) {
  const update::FolderChoice choice = profile_path_.Choose(index, kProfileFiles);
  switch (choice.step) {
    case update::FolderStep::kGone:
    case update::FolderStep::kMoved: return BrowseProfileFolder();
    case update::FolderStep::kStayed: return;
    case update::FolderStep::kFile:
      LoadProfile(choice.file);
      return FocusNode((*usb_profile_tree_)[kFolderList]);
  }
}

void ProfilePage::ProfileRootCallback(const KeyRecord& key) {
  if (key.scan_code == SCAN_ESC) return LeaveUsbProfilePage();
  if (key.scan_code != SCAN_F2) return;
  if (IsControlKey(key)) {
    SaveSettingsText();
  } else {
    SaveProfile();
  }
  BrowseProfileFolder();
  FocusNode((*usb_profile_tree_)[kFolderList]);
}

void ProfilePage::LoadProfile(std::u16string_view path) {
  if (!AskInDialog(Title(), Text(strings::kProfileLoadQuestion))) return;
  auto file = utilities::OpenFsFile(utilities::SharedFileSystemList(), path, uefi::FileMode::kRead);
  if (!file) return;
  auto read = utilities::ReadWholeFile(*file);
  if (!read) return TellInDialog(Title(), Text(strings::kProfileReadFailed));
  size_t size = read->size();
  void* bytes = read->data();
  const ProfileResult result = callback_(ProfileOperation::kApply, &size, &bytes);
  if (result == ProfileResult::kApplied) {
    RefreshTreeValues(Menus().current_tree.get());
    return TellInDialog(Title(), Text(strings::kProfileLoaded));
  }
  for (const auto& [refusal, reason] : kRefusals) {
    if (refusal == result)
      return TellInDialog(Title(), std::u16string(kLoadFailed) + std::u16string(reason));
  }
  TellInDialog(Title(), Text(strings::kProfileUnknownError));
}

// The new bytes go into a file of their own first; only once they are all there does the old
// file make way. A full stick so keeps what it had.
WriteOutcome ProfilePage::ReplaceFile(std::u16string_view name, ByteSpan bytes) {
  const utilities::FileSystemList& volumes = utilities::SharedFileSystemList();
  const std::u16string partial_name = std::u16string(name) + std::u16string(kPartialSuffix);
  const std::optional<std::u16string> path = profile_path_.FilePath(name);
  const std::optional<std::u16string> partial_path = profile_path_.FilePath(partial_name);
  if (!path || !partial_path) return WriteOutcome::kFailed;

  if (auto stale = utilities::OpenFsFile(volumes, *partial_path, uefi::FileMode::kReadWrite)) {
    // A stale partial file that stays is replaced by the one created next.
    IgnoreError(std::move(*stale).Delete());
  }
  auto partial = utilities::OpenFsFile(volumes, *partial_path, uefi::FileMode::kCreate);
  if (!partial) return WriteOutcome::kCannotCreate;
  const auto written = utilities::WriteWholeFile(*partial, bytes);
  if (!written || *written != bytes.size() || IsError(partial->Flush())) {
    // The write has failed already, and the partial file is only tidied away.
    IgnoreError(std::move(*partial).Delete());
    return WriteOutcome::kFailed;
  }
  if (auto old = utilities::OpenFsFile(volumes, *path, uefi::FileMode::kReadWrite)) {
    if (IsError(std::move(*old).Delete())) {
      // The write has failed already, and the partial file is only tidied away.
      IgnoreError(std::move(*partial).Delete());
      return WriteOutcome::kFailed;
    }
  }
  return IsError(partial->Rename(name)) ? WriteOutcome::kFailed : WriteOutcome::kWritten;
}

void ProfilePage::TellSaved(std::u16string_view path) {
  TellInDialog(Text(strings::kProfileSavedTitle), WideSPrint(kSavedText, path));
}

void ProfilePage::SaveProfile() {
  const std::u16string name = AskForName(strings::kProfileSavePrompt);
  if (name.empty()) return;
  const std::u16string user_profile_file = name + std::u16string(kProfileExtension);
  const std::optional<std::u16string> path = profile_path_.FilePath(user_profile_file);
  if (!path) return TellInDialog(Title(), Text(strings::kProfileSaveFailed));

  // The board's bytes come first: without them the old profile stays as it is.
  size_t size = 0;
  void* block = nullptr;
  const ProfileResult made = callback_(ProfileOperation::kMake, &size, &block);
  const uefi::Buffer profile = uefi::Buffer::Adopt(block, block ? size : 0);
  if (made != ProfileResult::kApplied || !block)
    return TellInDialog(Title(), Text(strings::kProfileSaveFailed));

  switch (ReplaceFile(user_profile_file, ByteSpan(profile.data(), profile.size()))) {
    case WriteOutcome::kWritten: return TellSaved(*path);
    case WriteOutcome::kCannotCreate: return TellInDialog(Title(), kCannotCreateText);
    case WriteOutcome::kFailed: return TellInDialog(Title(), Text(strings::kProfileSaveFailed));
  }
}

void ProfilePage::SaveSettingsText() {
  const std::u16string name = AskForName(strings::kProfileTextPrompt);
  if (name.empty()) return;
  const std::vector<std::u16string> lines = BuildSettingsText();
  if (lines.empty()) return;
  const std::u16string settings_text_file = name + std::u16string(kSettingsSuffix);
  const std::optional<std::u16string> path = profile_path_.FilePath(settings_text_file);
  if (!path) return TellInDialog(Title(), Text(strings::kProfileSaveFailed));
  const Bytes text = SettingsTextFile(uefi::GetTime().ValueOr(EFI_TIME{}), lines);
  switch (ReplaceFile(settings_text_file, text)) {
    case WriteOutcome::kWritten: return TellSaved(*path);
    case WriteOutcome::kCannotCreate: return TellInDialog(Title(), kCannotCreateText);
    case WriteOutcome::kFailed: return TellInDialog(Title(), Text(strings::kProfileSaveFailed));
  }
}

void ProfilePage::LeaveUsbProfilePage() {
  if (AskInDialog(Text(strings::kProfileLeaveQuestion), u"")) EndModal();
}

// What board code asks of the front end through the setup services.
class ProfilePageService final : public post::SetupServicesPort {
 public:
  EFI_STATUS ShowEditBox(const post::EditBoxRequest& box) override {
    if (!box.buffer) return EFI_INVALID_PARAMETER;
    ShowGuiEditBox(box.handle, box.title, box.prompt, box.buffer, box.size);
    return EFI_SUCCESS;
  }
  EFI_STATUS ShowUsbProfilePage(ProfileCallback callback) override {
    return frontend::ShowUsbProfilePage(callback);
  }
};

}  // namespace

EFI_STATUS ShowUsbProfilePage(ProfileCallback callback) {
  if (!callback) return EFI_INVALID_PARAMETER;
  if (IsError(utilities::InitFileSystemList()) ||
      utilities::SharedFileSystemList().UsbCount() == 0) {
    TellInDialog(kNoStickTitle, kNoStickText);
    return EFI_LOAD_ERROR;
  }
  ProfilePage page(callback);
  page.OpenUsbProfilePage();
  RefreshTreeValues(Menus().current_tree.get());
  ShowCurrentTree();
  return EFI_SUCCESS;
}

std::vector<std::u16string> BuildSettingsText() {
  std::vector<std::u16string> lines;
  for (const auto& page : engine::LivePages()) {
    if (!IsSettingsPage(*page)) continue;
    for (const auto& control : page->controls) {
      if (!control || !IsListedSetting(*control)) continue;
      lines.push_back(WideSPrint(u"%s [%s]", SettingPrompt(*control),
                                 StripColorEscapes(CurrentValueText(*control))));
    }
  }
  return lines;
}

Bytes SettingsTextFile(const EFI_TIME& stamp, const std::vector<std::u16string>& lines) {
  std::u16string text(1, kByteOrderMark);
  text += WideSPrint(u"[%02d/%02d/%02d %02d:%02d:%02d]", stamp.Year, stamp.Month, stamp.Day,
                     stamp.Hour, stamp.Minute, stamp.Second);
  text += kLineEnd;
  for (const std::u16string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  Bytes bytes;
  bytes.reserve(text.size() * sizeof(char16_t));
  for (const char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> kBitsPerByte));
  }
  return bytes;
}

std::unique_ptr<post::SetupServicesPort> MakeProfilePageService() {
  return std::make_unique<ProfilePageService>();
}

}  // namespace vorn::frontend
