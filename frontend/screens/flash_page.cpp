#include "frontend/screens/flash_page.h"

#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/session.h"
#include "frontend/screens/net_update_page.h"
#include "frontend/screens/setup_exit.h"
#include "frontend/screens/stick_art.h"
#include "frontend/screens/update_method.h"
#include "platform/base/build_settings.h"
#include "platform/base/format.h"
#include "platform/protocols/board_variables.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variable.h"
#include "resources/strings/flash.h"
#include "resources/strings/net_update.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"
#include "update/flash/flash_update.h"
#include "update/pages/flash_folder.h"
#include "utilities/setup_access.h"
#include "utilities/usb_files.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using update::FlashFolder;

constexpr uefi::VariableKey kEnterQvUpdate{u"EnterQvUpdate",
                                           "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid};
constexpr uint8_t kOpenFlashUtility = 1;
constexpr uint32_t kNonVolatileBootAccess =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

// `Setup` bytes: the encryption warning is wanted when the stored byte says so and the cached one
// does not say it was already given.
constexpr size_t kEncryptionInUse = 13;
constexpr size_t kEncryptionWarned = 18;

constexpr update::FileKind kImageFiles{u".cap", u".CAP"};

using enum flash_page::Item;

constexpr int32_t kMargin = 32;
constexpr int32_t kPageWidth = 1024 - 2 * kMargin;
constexpr int32_t kLineHeight = 28;
constexpr int32_t kInfoTop = 104;
constexpr int32_t kInfoWidth = kPageWidth / 3;
constexpr int32_t kListsTop = 184;
constexpr int32_t kListsHeight = 384;
constexpr int32_t kDriveWidth = 280;
constexpr int32_t kGap = 16;
constexpr int32_t kFolderWidth = kPageWidth - kDriveWidth - kGap;
constexpr int32_t kPad = 12;
constexpr int32_t kListTop = kPad + kLineHeight;
constexpr int32_t kListHeight = kListsHeight - kListTop - kPad - theme::kPanelOptionListPadding;
constexpr int32_t kPanelsTop = kListsTop + kListsHeight + kGap;
constexpr int32_t kPanelHeight = 112;
constexpr int32_t kFileWidth = 300;
constexpr int32_t kHelpWidth = kPageWidth - kFileWidth - kGap;
constexpr int32_t kBottomTop = kPanelsTop + kPanelHeight + kGap;
constexpr int32_t kExitWidth = 120;
constexpr int32_t kInternetWidth = 200;

constexpr toolkit::Attribute kTakesFocus[] = {{toolkit::AttributeId::kFocusable, true}};

constexpr LayoutRecord kFlashLayout[] = {
    {kRoot, kNoItem, kPage, kWholeScreen, theme::kScreen},
    stick_art::Stick(kStickArt, kRoot, kMargin, kPageWidth),
    stick_art::Title(kTitle, kRoot, kMargin, kPageWidth, strings::kFlashTitle),
    {kHeading,
     kRoot,
     kLabel,
     {kMargin, 64, kPageWidth, 32},
     theme::kHeading,
     strings::kFlashHeading},
    {kRunningModel, kRoot, kLabel, {kMargin, kInfoTop, kInfoWidth, kLineHeight}, theme::kLabel},
    {kRunningVersion,
     kRoot,
     kLabel,
     {kMargin + kInfoWidth, kInfoTop, kInfoWidth, kLineHeight},
     theme::kLabel},
    {kRunningDate,
     kRoot,
     kLabel,
     {kMargin + 2 * kInfoWidth, kInfoTop, kInfoWidth, kLineHeight},
     theme::kLabel},
    {kPathLine,
     kRoot,
     kLabel,
     {kMargin, kInfoTop + kLineHeight + 12, kPageWidth - kInternetWidth - kGap, kLineHeight},
     theme::kSecondaryLabel},
    {kInternetFrame,
     kRoot,
     kPage,
     {kMargin + kPageWidth - kInternetWidth, kInfoTop + kLineHeight + 4, kInternetWidth,
      theme::kPushButtonHeight}},
    {kInternetButton,
     kInternetFrame,
     kButton,
     {0, 0, kInternetWidth, 0},
     theme::kButton,
     strings::kLiveInternetButton,
     nullptr,
     kTakesFocus},

    {kStoragePanel, kRoot, kPage, {kMargin, kListsTop, kDriveWidth, kListsHeight}, theme::kCard},
    {kStorageTitle,
     kStoragePanel,
     kLabel,
     {kPad, kPad, kDriveWidth - 2 * kPad, kLineHeight},
     theme::kHeading,
     strings::kStorageDevices},
    {kDriveFrame, kStoragePanel, kPage, {kPad, kListTop, kDriveWidth - 2 * kPad, kListHeight}},
    {kDriveColumn,
     kDriveFrame,
     kLabel,
     {0, 0, kDriveWidth - 2 * kPad, kLineHeight},
     theme::kCaption,
     strings::kDriveColumn},
    {kDriveList,
     kDriveFrame,
     kOptionList,
     {0, kLineHeight, kDriveWidth - 2 * kPad, kListHeight - kLineHeight},
     theme::kPanelOptionList,
     0,
     nullptr,
     kTakesFocus},

    {kFolderFrame,
     kRoot,
     kPage,
     {kMargin + kDriveWidth + kGap, kListsTop, kFolderWidth, kListsHeight},
     theme::kCard},
    {kFolderColumn,
     kFolderFrame,
     kLabel,
     {kPad, kPad, kFolderWidth - 2 * kPad, kLineHeight},
     theme::kHeading,
     strings::kFolderColumn},
    {kFolderList,
     kFolderFrame,
     kOptionList,
     {kPad, kListTop, kFolderWidth - 2 * kPad, kListHeight},
     theme::kPanelOptionList,
     0,
     nullptr,
     kTakesFocus},

    {kFilePanel, kRoot, kPage, {kMargin, kPanelsTop, kFileWidth, kPanelHeight}, theme::kCard},
    {kFileTitle,
     kFilePanel,
     kLabel,
     {kPad, 8, kFileWidth - 2 * kPad, kLineHeight},
     theme::kHeading,
     strings::kFilePanelTitle},
    {kImageModel,
     kFilePanel,
     kLabel,
     {kPad, 8 + kLineHeight, kFileWidth - 2 * kPad, 24},
     theme::kLabel,
     strings::kImageModelPrefix},
    {kImageVersion,
     kFilePanel,
     kLabel,
     {kPad, 8 + kLineHeight + 24, kFileWidth - 2 * kPad, 24},
     theme::kLabel,
     strings::kImageVersionPrefix},
    {kImageDate,
     kFilePanel,
     kLabel,
     {kPad, 8 + kLineHeight + 48, kFileWidth - 2 * kPad, 24},
     theme::kLabel,
     strings::kImageDatePrefix},

    {kHelpPanel,
     kRoot,
     kPage,
     {kMargin + kFileWidth + kGap, kPanelsTop, kHelpWidth, kPanelHeight},
     theme::kCard},
    {kHelpTitle,
     kHelpPanel,
     kLabel,
     {kPad, 8, kHelpWidth - 2 * kPad, kLineHeight},
     theme::kHeading,
     strings::kHelpPanelTitle},
    {kHelpText,
     kHelpPanel,
     kLabel,
     {kPad, 8 + kLineHeight, kHelpWidth - 2 * kPad, 72},
     theme::kSecondaryLabel,
     strings::kFlashHelp},

    {kProgress,
     kRoot,
     kProgressBar,
     {kMargin + kFileWidth + kGap + kPad, kPanelsTop + kPanelHeight / 2, kHelpWidth - 2 * kPad, 0},
     theme::kProgressBar},
    {kStatus,
     kRoot,
     kLabel,
     {kMargin, kBottomTop, kPageWidth - kExitWidth - kGap, kLineHeight},
     theme::kLabel},
    {kExitFrame,
     kRoot,
     kPage,
     {kMargin + kPageWidth - kExitWidth, kBottomTop, kExitWidth, theme::kPushButtonHeight}},
    {kExitButton,
     kExitFrame,
     kButton,
     {0, 0, kExitWidth, 0},
     theme::kButton,
     strings::kFlashExit,
     nullptr,
     kTakesFocus},
};

std::u16string Text(EFI_STRING_ID id) { return engine::OwnText(id); }

// One run of the utility.
class FlashPage final : public update::FlashScreen, public FlashPageLink {
 public:
  FlashPage() = default;
  ~FlashPage() override;

  void Open();
  bool IsOpen() const { return IsShown(flash_page_tree_.get()); }

  void ShowFlashWorkingState() override {
    (*flash_page_tree_)[kStatus].SetStringId(strings::kFlashProcessing);
    (*flash_page_tree_)[kHelpPanel].SetShown(false);
    ShowFlashProgressBar(true);
    RunOneModalPass();
  }
  void ShowProgress(uint32_t done, uint32_t total) override {
    constexpr uint64_t kPercent = 100;
    const uint64_t percent = total == 0 ? kPercent : uint64_t{done} * kPercent / total;
    (*flash_page_tree_)[kProgress].SetValue(percent);
    ApplyTreeChanges(flash_page_tree_.get());
    RunOneModalPass();
  }
  void ShowNotice(Notice notice) override {
    TellInDialog(u"", Text(notice == Notice::kUpdated ? strings::kFlashUpdated
                                                      : strings::kFlashUpdateFailed));
  }

  void ShowFlashPage() override { ShowPage(BrowsingFocus()); }
  void SetInternetState(EFI_STRING_ID text) override {
    if (!(*flash_page_tree_).FindNodeById(kInternetButton)) return;
    (*flash_page_tree_)[kInternetButton].SetStringId(text);
    ApplyTreeChanges(flash_page_tree_.get());
  }
  void FlashDownloadedImage(ByteSpan image) override {
    // A downloaded image lies in memory, in no folder of the sticks.
    OfferImage(image, Text(strings::kImageDownloaded) + u"\n", u"");
  }

 private:
  void BuildFlashPageTree();
  void BindHandlers();
  void FlashRootCallback(const KeyRecord& key);
  void ShowCurrentFirmwareInfo();
  void ShowFlashProgressBar(bool shown);
  void SetPathLine(std::u16string_view path);
  void BrowseFlashFolder();
  void FlashDriveListCallback(uint64_t index);
  void FlashFileListCallback(uint64_t index);
  void LoadImage(std::u16string_view path);
  void ShowSelectedImageInfo(const update::ImageDescription& found);
  void OfferImage(ByteSpan image, std::u16string_view heading, std::u16string_view folder);
  void OfferUpdateMethod();
  bool WarnOfEncryption();
  void LeaveFlashUtility();
  void ShowPage(ItemId focus);
  ItemId BrowsingFocus() const;

  MenuTree flash_page_tree_;
  toolkit::Weak<MenuNode> saved_tree_;
  toolkit::Weak<MenuItemDescriptor> saved_focus_;
  bool have_volumes_ = false;
  bool folder_has_rows_ = false;
  FlashFolder flash_path_;
  uefi::Buffer image_;
  SIBoardItemControl items_{};
  MenuTree update_method_tree_;
};

FlashPage::~FlashPage() { utilities::FreeFileSystemList(); }

void FlashPage::Open() {
  have_volumes_ = utilities::InitFileSystemList() == EFI_SUCCESS &&
                  utilities::SharedFileSystemList().Count() != 0;
  if (!have_volumes_) utilities::FreeFileSystemList();

  items_ = ReadBoardItemControl().ValueOr(SIBoardItemControl{});
  BuildFlashPageTree();
  ShowCurrentFirmwareInfo();
  if (have_volumes_) BrowseFlashFolder();
  SetPathLine(flash_path_.path());

  saved_tree_ = Menus().current_tree;
  saved_focus_ = Menus().focus_descriptor;
  SwitchToTree(*flash_page_tree_,
               have_volumes_ ? &(*flash_page_tree_)[BrowsingFocus()].descriptor() : nullptr);
  ShowFlashProgressBar(false);

  update::RunAutomaticCapsuleUpdate(*this);
  const EFI_BOOT_MODE mode = uefi::BootMode();
  if (items_.internet_update != 0 && mode != BOOT_ON_FLASH_UPDATE && mode != BOOT_IN_RECOVERY_MODE)
    OfferUpdateMethod();

  // A start asked for through the variable happens once.
  IgnoreError(RequestFlashUtility(false));
}

// The page as the board has it: its art, whether it offers the internet update, and the lists
// only when there is a volume to list.
void FlashPage::BuildFlashPageTree() {
  std::vector<LayoutRecord> layout(std::begin(kFlashLayout), std::end(kFlashLayout));
  if (items_.board_item != 0) RemoveLayoutRecords(layout, std::array<ItemId, 1>{kStickArt});
  flash_page_tree_ = BuildMenuTree(layout);
  if (items_.internet_update == 0) {
    (*flash_page_tree_).RemoveChildNode((*flash_page_tree_)[kInternetFrame]);
  } else if (items_.internet_update == 1) {
    (*flash_page_tree_)[kInternetButton].SetStringId(strings::kLiveInternetOffline);
  }
  if (!have_volumes_) {
    (*flash_page_tree_)[kStoragePanel].SetShown(false);
    (*flash_page_tree_)[kFolderFrame].SetShown(false);
  }
  BindHandlers();
}

void FlashPage::FlashRootCallback(const KeyRecord& key) {
  if (key.scan_code == SCAN_ESC) LeaveFlashUtility();
}

void FlashPage::BindHandlers() {
  stick_art::BindBrowser(*flash_page_tree_, {kRoot, kDriveList, kFolderList, kExitButton},
                         {.leave = [this] { LeaveFlashUtility(); },
                          .root_key = [this](const KeyRecord& key) { FlashRootCallback(key); },
                          .drive_chosen = [this](uint64_t index) { FlashDriveListCallback(index); },
                          .file_chosen = [this](uint64_t index) { FlashFileListCallback(index); }});
  if (MenuNode* internet = flash_page_tree_->FindNodeById(kInternetButton))
    internet->item().on_commit = [this](const toolkit::ControlEvent&) {
      StartInternetUpdate(*this);
    };

  if (have_volumes_) {
    toolkit::OneOfList drive_names;
    drive_names.options = utilities::SharedFileSystemList().sized_names;
    (*flash_page_tree_)[kDriveList].SetData(std::move(drive_names));
    (*flash_page_tree_)[kDriveList].SetValue(uint64_t{0});
  }
}

// Model, version and date are those this firmware was built with: the flash driver that is there
// may be an image's, which describes that image.
void FlashPage::ShowCurrentFirmwareInfo() {
  if (!uefi::Locate<FlashProtocol>()) return;
  const BuildSettings& build = Settings();
  (*flash_page_tree_)[kRunningModel].SetText(Text(strings::kRunningModelPrefix) + u" " +
                                             std::u16string(build.board_model));
  (*flash_page_tree_)[kRunningVersion].SetText(Text(strings::kRunningVersionPrefix) + u" " +
                                               std::u16string(build.major_version) +
                                               std::u16string(build.minor_version));
  (*flash_page_tree_)[kRunningDate].SetText(Text(strings::kRunningDatePrefix) +
                                            std::u16string(build.build_date));
}

void FlashPage::OfferUpdateMethod() {
  update_method_tree_ = BuildUpdateMethodPopup(
      {.storage = [this] { ShowPage(have_volumes_ ? kDriveList : kExitButton); },
       .internet = [this] { StartInternetUpdate(*this); }});
  ShowMenuTree(update_method_tree_.get(),
               &(*update_method_tree_)[UpdateMethodFirstChoice()].descriptor());
}

void FlashPage::ShowFlashProgressBar(bool shown) {
  MenuNode& bar = (*flash_page_tree_)[kProgress];
  if (shown) bar.SetValue(uint64_t{0});
  bar.SetShown(shown);
  ApplyTreeChanges(flash_page_tree_.get());
}

void FlashPage::SetPathLine(std::u16string_view path) {
  (*flash_page_tree_)[kPathLine].SetText(Text(strings::kFilePathPrefix) + std::u16string(path));
}

void FlashPage::BrowseFlashFolder() {
  std::optional<toolkit::OneOfList> rows = flash_path_.ListRows(kImageFiles);
  if (!rows) return;
  folder_has_rows_ = !rows->options.empty();
  (*flash_page_tree_)[kFolderList].SetData(*std::move(rows));
  (*flash_page_tree_)[kFolderList].SetValue(uint64_t{0});
  SetPathLine(flash_path_.path());
  ApplyTreeChanges(flash_page_tree_.get());
}

void FlashPage::FlashDriveListCallback(uint64_t index) {
  if (index >= utilities::SharedFileSystemList().Count()) return;
  flash_path_ = FlashFolder(index);
  BrowseFlashFolder();
  ShowPage(kFolderList);
}

void FlashPage::FlashFileListCallback(uint64_t index) {
  const update::FolderChoice choice = flash_path_.Choose(index, kImageFiles);
  switch (choice.step) {
    case update::FolderStep::kGone: return BrowseFlashFolder();
    case update::FolderStep::kStayed: return;
    case update::FolderStep::kMoved: BrowseFlashFolder(); return ShowPage(kFolderList);
    case update::FolderStep::kFile: LoadImage(choice.file); return ShowPage(kFolderList);
  }
}

bool FlashPage::WarnOfEncryption() {
  const auto stored = uefi::GetVariableAlloc(kSetupVariable);
  const auto cached = utilities::FindCachedVariable(kSetupVariable);
  const uint8_t* warned = cached ? utilities::ByteAt(*cached, kEncryptionWarned) : nullptr;
  const bool in_use = stored && stored->data.size() > kEncryptionInUse &&
                      stored->data.data()[kEncryptionInUse] == 1;
  if (!in_use || (warned && *warned != 0)) return true;
  return AskInDialog(Text(strings::kBitlockerTitle), Text(strings::kBitlockerText));
}

void FlashPage::LoadImage(std::u16string_view path) {
  if (!WarnOfEncryption()) return;
  const std::u16string title = Text(strings::kQvFlashTitle);
  if (!AskInDialog(title, Text(strings::kReadThisFile))) return;

  auto file = utilities::OpenFsFile(utilities::SharedFileSystemList(), path, uefi::FileMode::kRead);
  if (!file) return TellInDialog(title, Text(strings::kReadingFailed));
  auto read = utilities::ReadWholeFile(*file);
  if (!read) return TellInDialog(title, Text(strings::kReadingFailed));
  image_ = *std::move(read);
  OfferImage(ByteSpan(image_.data(), image_.size()), u"", flash_path_.path());
}

// Checks the image through its own flash driver, shows what it is, and after a question writes it.
void FlashPage::OfferImage(ByteSpan image, std::u16string_view heading,
                           std::u16string_view folder) {
  const std::u16string title = Text(strings::kQvFlashTitle);
  if (IsError(update::LoadFlashDriver(image)))
    return TellInDialog(title, Text(strings::kNotUefiBios));
  auto* flash = uefi::Locate<FlashProtocol>();
  if (!flash || IsError(update::CheckFlashImage(image, EFI_SUCCESS, *flash)))
    return TellInDialog(title, Text(strings::kNotProperBios));

  const update::ImageDescription found = update::DescribeImage(flash->info);
  ShowSelectedImageInfo(found);

  const std::u16string question = std::u16string(heading) + Text(strings::kImageInfoHeading) +
                                  u"\n" + Text(strings::kImageInfoModel) + found.model + u"\n" +
                                  Text(strings::kImageInfoVersion) + found.version + u"\n" +
                                  Text(strings::kImageInfoDate) + found.date;
  if (!AskInDialog(Text(strings::kReallyUpdateTitle), question)) return;

  ShowFlashPage();
  RunOneModalPass();
  SetPathLine(update::ImageFileName(folder, found));
  ApplyTreeChanges(flash_page_tree_.get());

  const update::FlashOutcome outcome = update::FlashImage(image, *this);
  if (outcome.status == EFI_SUCCESS) update::FinishUpdate(*this);
  (*flash_page_tree_)[kHelpPanel].SetShown(true);
  (*flash_page_tree_)[kStatus].SetText(u"");
  ShowFlashProgressBar(false);
  TellInDialog(Text(strings::kFlashUpdateFailedTitle), outcome.message);
  RunOneModalPass();
}

void FlashPage::ShowSelectedImageInfo(const update::ImageDescription& found) {
  (*flash_page_tree_)[kImageModel].SetText(Text(strings::kImageModelPrefix) + found.model);
  (*flash_page_tree_)[kImageVersion].SetText(Text(strings::kImageVersionPrefix) + found.version);
  (*flash_page_tree_)[kImageDate].SetText(Text(strings::kImageDatePrefix) + found.date);
  ApplyTreeChanges(flash_page_tree_.get());
}

// An empty folder list would hold the focus where nothing shows it: the drives are the next step.
ItemId FlashPage::BrowsingFocus() const {
  if (!have_volumes_) return kExitButton;
  return folder_has_rows_ ? kFolderList : kDriveList;
}

void FlashPage::ShowPage(ItemId focus) {
  SwitchToTree(*flash_page_tree_, &(*flash_page_tree_)[focus].descriptor());
}

void FlashPage::LeaveFlashUtility() {
  if (!AskInDialog(Text(strings::kQvFlashTitle), Text(strings::kLeaveFlashQuestion))) {
    return ShowCurrentTree();
  }
  // Leaving a recovery start leaves the firmware that could not boot: the machine starts again.
  if (uefi::BootMode() == BOOT_IN_RECOVERY_MODE) uefi::ResetSystem(EfiResetCold);
  utilities::FreeFileSystemList();
  // The page itself stays until the next run: this runs in one of its own handlers.
  if (MenuNode* const back = saved_tree_.get()) SwitchToTree(*back, saved_focus_.get());
}

}  // namespace

void RunFlashUtility() {
  auto& page = Session<std::unique_ptr<FlashPage>>();
  if (page && page->IsOpen()) return;
  page.reset();
  page = std::make_unique<FlashPage>();
  page->Open();
}

// A variable that is there keeps its attributes, or the firmware would refuse the write and the
// page would open at every start.
EFI_STATUS RequestFlashUtility(bool at_next_start) {
  constexpr uint8_t kDone = 0;
  const auto request = uefi::GetVariableAlloc(kEnterQvUpdate);
  const uint32_t attributes = request ? request->attributes : kNonVolatileBootAccess;
  return uefi::SetVariable(kEnterQvUpdate, attributes,
                           AsBytes(at_next_start ? kOpenFlashUtility : kDone));
}

bool FlashUtilityRequested() {
  return uefi::GetVariableAs<uint8_t>(kEnterQvUpdate).ValueOr(0) == kOpenFlashUtility;
}

}  // namespace vorn::frontend
