/*
 * Lays out and runs the RAID section of the tuning wizard, from turning RAID mode on to creating a
 * volume. The choices live in one RaidWizard kept in the session: button handlers write them
 * there, and the pages and pop-ups are filled from them and from what the RAID driver reports
 * about ports and volumes. BindRaidSection sends the section's buttons to RaidButtonHandler, which
 * changes a choice, moves to another page or starts an action. Pop-ups are separate menu trees,
 * run modally over the wizard. Enabling RAID and creating a volume both end by closing the wizard
 * and quitting the application.
 */
#include "frontend/screens/raid_wizard.h"

#include "engine/flow/exit_actions.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/session.h"
#include "frontend/screens/save_dialog.h"
#include "frontend/screens/setup_exit.h"
#include "platform/protocols/raid_config.h"
#include "platform/uefi/variable.h"
#include "resources/strings/common.h"
#include "resources/strings/raid_wizard.h"
#include "resources/strings/tuning_wizard.h"
#include "toolkit/core/application.h"
#include "utilities/raid_driver.h"

namespace vorn::frontend::wizard {
namespace {

using utilities::RaidDriver;
using utilities::RaidFunction;
using utilities::RaidLevel;
using utilities::RaidPortSet;

using enum raid_wizard::Item;
using enum raid_wizard::PopupItem;

// A page's position here is its number in page_state and its index into kStepOfPage, so the two
// arrays must keep the same order and length. The six pages take 0 to 5; a seventh would collide
// with PageState::kVolumeList.
constexpr ItemId kRaidPages[] = {kEnablePage,   kPortPage,       kStoragePage,
                                 kFunctionPage, kEasyBackupPage, kSuperSpeedPage};
// The ids run on from kFirstRaidStep, so the four values after it must stay free for the other
// steps.
constexpr ItemId kRaidSteps[] = {kFirstRaidStep, kFirstRaidStep + 1, kFirstRaidStep + 2,
                                 kFirstRaidStep + 3, kFirstRaidStep + 4};
// Which step each page stands for; both level pages are the function's second step.
constexpr size_t kStepOfPage[] = {0, 1, 2, 3, 4, 4};

// What the wizard was on, in the order of kRaidPages; 6 is the volume list's pop-up.
enum class PageState : uint8_t { kVolumeList = 6 };

// Ties a level page's choice button to the level that it selects. FillLevelPage pairs a table of
// these with the offers of RaidLevelsOf by index, so both must list the levels in the same order.
struct LevelButton {
  ItemId id;
  RaidLevel level;
};
constexpr LevelButton kEasyBackupLevels[] = {{kRaid1, RaidLevel::kRaid1},
                                             {kRaid10, RaidLevel::kRaid10}};
constexpr LevelButton kSuperSpeedLevels[] = {{kRaid0, RaidLevel::kRaid0},
                                             {kRaid5, RaidLevel::kRaid5}};

// The heading and the question take the first two lines, which leaves the third one blank above
// the note.
constexpr int32_t kNoteTop = 3 * kLineHeight;
constexpr int32_t kStorageTextHeight = 3 * kLineHeight;
constexpr int32_t kDiskListTop = kStorageTextHeight;
// The list gets what is left between the text and the button row, less one grid unit of gap.
constexpr int32_t kDiskListHeight = kButtonTop - kDiskListTop - theme::kGrid;
constexpr int32_t kDiskRowHeight = 6 * theme::kGrid;
constexpr int32_t kInfoButtonWidth = 20 * theme::kGrid;
constexpr int32_t kNoticeTop = kChoiceTop + kLargeChoiceHeight + 2 * theme::kGrid;

// RaidButtonHandler tells the buttons apart by id alone, so the Back, Next and Cancel of each page
// need ids of their own. kStorageText has no string here because FillStoragePage picks one from
// what the driver reports.
constexpr LayoutRecord kRaidLayout[] = {
    Section(kRaidSection),
    Rail(kRaidRail, kRaidSection),
    Step(kRaidSteps[0], kRaidRail, 0, strings::kEnableRaidStep),
    Step(kRaidSteps[1], kRaidRail, 1, strings::kPortSelectionStep),
    Step(kRaidSteps[2], kRaidRail, 2, strings::kStorageConfigurationStep),
    Step(kRaidSteps[3], kRaidRail, 3, strings::kFunctionStepOne),
    Step(kRaidSteps[4], kRaidRail, 4, strings::kFunctionStepTwo),

    Page(kEnablePage, kRaidSection),
    Text(kEnableHeading, kEnablePage, {0, 0, kPageWidth, kLineHeight}, theme::kHeading,
         strings::kAhciToRaid),
    Text(kEnableQuestion, kEnablePage, {0, kLineHeight, kPageWidth, kLineHeight}, theme::kLabel,
         strings::kEnableRaidQuestion),
    Text(kEnableNoteHeading, kEnablePage, {0, kNoteTop, kPageWidth, kLineHeight},
         theme::kSecondaryLabel, strings::kRaidNoteHeading),
    Text(kEnableNotice, kEnablePage, {0, kNoteTop + kLineHeight, kPageWidth, 3 * kLineHeight},
         theme::kCaption, strings::kEnableRaidNotice),
    Button(kEnableYes, kEnablePage, kNextX, strings::kYes, true),
    CancelButton(kEnableCancel, kEnablePage),

    Page(kPortPage, kRaidSection),
    Question(kPortQuestion, kPortPage, strings::kPortQuestion),
    Choice(kPcieMode, kPortPage, Half::kLeft, strings::kPcieMode),
    Choice(kSataMode, kPortPage, Half::kRight, strings::kSataMode),
    Text(kPortNotice, kPortPage, {0, kNoticeTop, kPageWidth, kLineHeight}, theme::kCaption,
         strings::kPortNotice),
    NextButton(kPortNext, kPortPage),
    CancelButton(kPortCancel, kPortPage),

    Page(kStoragePage, kRaidSection),
    Text(kStorageText, kStoragePage, {0, 0, kPageWidth, kStorageTextHeight}, theme::kLabel),
    {kDiskList,
     kStoragePage,
     kVerticalList,
     {0, kDiskListTop, kPageWidth, kDiskListHeight},
     theme::kList},
    {kVolumeInfo,
     kStoragePage,
     kButton,
     {0, kButtonTop, kInfoButtonWidth, 0},
     theme::kFlatButton,
     strings::kRaidVolumeInfo,
     nullptr,
     kTakesFocus},
    BackButton(kStorageBack, kStoragePage),
    NextButton(kStorageNext, kStoragePage),
    CancelButton(kStorageCancel, kStoragePage),

    Page(kFunctionPage, kRaidSection),
    Question(kFunctionQuestion, kFunctionPage, strings::kFunctionQuestion),
    Choice(kEasyBackup, kFunctionPage, Half::kLeft, strings::kEasyBackup),
    Choice(kSuperSpeed, kFunctionPage, Half::kRight, strings::kSuperSpeed),
    BackButton(kFunctionBack, kFunctionPage),
    NextButton(kFunctionNext, kFunctionPage),
    CancelButton(kFunctionCancel, kFunctionPage),

    Page(kEasyBackupPage, kRaidSection),
    Question(kEasyBackupQuestion, kEasyBackupPage, strings::kRaidTypeQuestion),
    Choice(kRaid1, kEasyBackupPage, Half::kLeft, strings::kEasyBackupRaid1),
    Choice(kRaid10, kEasyBackupPage, Half::kRight, strings::kEasyBackupRaid10),
    BackButton(kEasyBackupBack, kEasyBackupPage),
    NextButton(kEasyBackupNext, kEasyBackupPage),
    CancelButton(kEasyBackupCancel, kEasyBackupPage),

    Page(kSuperSpeedPage, kRaidSection),
    Question(kSuperSpeedQuestion, kSuperSpeedPage, strings::kRaidTypeQuestion),
    Choice(kRaid0, kSuperSpeedPage, Half::kLeft, strings::kSuperSpeedRaid0),
    Choice(kRaid5, kSuperSpeedPage, Half::kRight, strings::kSuperSpeedRaid5),
    BackButton(kSuperSpeedBack, kSuperSpeedPage),
    NextButton(kSuperSpeedNext, kSuperSpeedPage),
    CancelButton(kSuperSpeedCancel, kSuperSpeedPage),
};

constexpr int32_t kPopupWidth = 80 * theme::kGrid;
constexpr int32_t kPopupHeight = 66 * theme::kGrid;
constexpr int32_t kPopupInner = kPopupWidth - 2 * dialog::kInset;
constexpr int32_t kPopupTextHeight = 4 * kLineHeight;
constexpr int32_t kPopupListHeadingTop = dialog::kMessageTop + kPopupTextHeight;
constexpr int32_t kPopupListTop = kPopupListHeadingTop + kLineHeight;
// The list ends two grid units above the button row, so a change of the text height or the card
// height moves its size as well.
constexpr int32_t kPopupListHeight =
    dialog::ButtonTop(kPopupHeight) - kPopupListTop - 2 * theme::kGrid;
constexpr int32_t kVolumeColumn = 22 * theme::kGrid;
constexpr int32_t kDetailsLeft = dialog::kInset + kVolumeColumn + 3 * theme::kGrid;
// The details take the rest of the card: 80 units less the 22 of the volume column and the 3 of
// the gap leave 55, less the inset on both sides.
constexpr int32_t kDetailsWidth = kPopupWidth - kDetailsLeft - dialog::kInset;
constexpr int32_t kVolumeButtonHeight = 5 * theme::kGrid;
// Puts the right edge of a single push button at the card's right inset.
constexpr Place kLoneButtonPlace{kPopupWidth - dialog::kInset - theme::kPushButtonWidth,
                                 dialog::ButtonTop(kPopupHeight), 0, 0};

// Serves both the warning before a volume is made and the report after it. The text therefore has
// no string here, and each caller sets its own.
constexpr LayoutRecord kDiskPopupLayout[] = {
    dialog::Shade(kPopupShade),
    dialog::Card(kPopupCard, kPopupShade, kPopupWidth, kPopupHeight),
    dialog::Heading(kPopupTitle, kPopupCard, kPopupWidth, strings::kRaidTitle),
    dialog::Message(kPopupText, kPopupCard, kPopupWidth, kPopupTextHeight),
    Text(kPopupListHeading, kPopupCard,
         {dialog::kInset, kPopupListHeadingTop, kPopupInner, kLineHeight}, theme::kHeading),
    {kPopupList,
     kPopupCard,
     kVerticalList,
     {dialog::kInset, kPopupListTop, kPopupInner, kPopupListHeight},
     theme::kList},
    dialog::FirstButton(kPopupYes, kPopupCard, kPopupWidth, kPopupHeight, strings::kYes),
    dialog::SecondButton(kPopupCancel, kPopupCard, kPopupWidth, kPopupHeight, strings::kCancel),
};

// Uses several ids of the disk pop-up again, which works because they are looked up in the
// pop-up's own tree. The OK button carries kPopupYes but stands in the second button's place.
constexpr LayoutRecord kVolumePopupLayout[] = {
    dialog::Shade(kPopupShade),
    dialog::Card(kPopupCard, kPopupShade, kPopupWidth, kPopupHeight),
    dialog::Heading(kPopupTitle, kPopupCard, kPopupWidth, strings::kRaidVolumesHeading),
    {kVolumeButtons,
     kPopupCard,
     kVerticalList,
     {dialog::kInset, dialog::kMessageTop, kVolumeColumn, kPopupListHeight},
     theme::kList},
    Text(kVolumeNote, kPopupCard,
         {dialog::kInset, dialog::ButtonTop(kPopupHeight), kVolumeColumn * 2, 2 * kLineHeight},
         theme::kCaption, strings::kRaidVolumesNote),
    Text(kPopupText, kPopupCard,
         {kDetailsLeft, dialog::kMessageTop, kDetailsWidth, kPopupTextHeight}, theme::kLabel),
    Text(kPopupListHeading, kPopupCard,
         {kDetailsLeft, kPopupListHeadingTop, kDetailsWidth, kLineHeight}, theme::kHeading,
         strings::kRaidUsedDisks),
    {kPopupList,
     kPopupCard,
     kVerticalList,
     {kDetailsLeft, kPopupListTop, kDetailsWidth, kPopupListHeight},
     theme::kList},
    dialog::SecondButton(kPopupYes, kPopupCard, kPopupWidth, kPopupHeight, strings::kOk),
};

// The choices, kept for the rest of the run.
struct RaidWizard {
  // Decides which disks count as usable and which become members, so the storage and level pages
  // must be filled again after it changes. ShowRaidPage does that whenever it shows one of them.
  RaidPortType raid_port_mode = RaidPortType::kPcie;
  // Chooses which of the two level pages follows the function page.
  RaidFunction function = RaidFunction::kEasyBackup;
  // RAID 0 is not among the levels of easy backup, the function chosen at the start. FillLevelPage
  // settles this when a level page is shown, and CreateVolume is reached only from there.
  RaidLevel raid_level_choice = RaidLevel::kRaid0;
  // An index into kRaidPages, or PageState::kVolumeList while that pop-up is open. DiskTexts reads
  // it, so it steers more than navigation.
  uint8_t page_state = 0;
};

RaidWizard& State() { return Session<RaidWizard>(); }

// Port 3, for example, gives 1 << 3 = 8.
RaidPortSet PortBit(size_t port) { return static_cast<RaidPortSet>(1U << port); }

// The disks that may join a volume in the chosen mode: those whose type the driver named.
RaidPortSet UsableDisks() {
  // Worked out anew at each call, so it follows a change of the port mode. If the driver gives no
  // answer, the set is empty and no disk counts as usable.
  RaidDriver& driver = RaidDriver::Get();
  return utilities::RaidCandidates(driver.PortsThatMayJoin().value_or(0), driver.port_types(),
                                   State().raid_port_mode);
}

// Rows of two-line texts, one per disk.
size_t CountUsableDisks() { return utilities::CountPorts(UsableDisks()); }

// The old rows go first, so filling a list again does not double it. The rows all share the id
// kDiskRow, so an id cannot tell one disk from another. Callers whose list may scroll pass a width
// that leaves room for the bar.
void FillDiskRows(MenuNode& list, const std::vector<std::u16string>& texts, int32_t width) {
  list.RemoveChildren();
  for (const std::u16string& text : texts)
    list.Add({kDiskRow, kNoItem, kLabel, {0, 0, width, kDiskRowHeight}, theme::kLabel})
        .SetText(text);
}

// Walks the ports in rising order: a set of 5 asks for the texts of ports 0 and 2. A port for
// which the driver has no text is left out, so the result can be shorter than the set.
std::vector<std::u16string> DiskTexts(RaidPortSet ports, bool members) {
  RaidDriver& driver = RaidDriver::Get();
  // True only while the volume list is open, which is why ShowRaidVolumeInfo must change
  // page_state before it fills any rows.
  const bool any_type = State().page_state == static_cast<uint8_t>(PageState::kVolumeList);
  std::vector<std::u16string> texts;
  for (size_t port = 0; port < kRaidPortCount; ++port) {
    if (!(ports & PortBit(port))) continue;
    const std::optional<std::u16string> text =
        members ? driver.MemberDiskText(port, State().raid_port_mode, any_type)
                : driver.DiskText(port, State().raid_port_mode, any_type);
    if (text) texts.push_back(*text);
  }
  return texts;
}

// Two different port sets are at work: the rows come from the ports with a disk, while Next
// depends on the ports that may join a volume. A page can therefore list disks and still keep Next
// disabled.
void FillStoragePage() {
  RaidDriver& driver = RaidDriver::Get();
  const uint8_t volumes = driver.Volumes().value_or(0);
  const std::vector<std::u16string> disks = DiskTexts(driver.PortsWithDisk().value_or(0), false);
  FillDiskRows(Node(kDiskList), disks, kPageWidth - theme::kScrollBarRoom);
  // Listed disks win over existing volumes: with no rows but a volume mask of 1, the text is the
  // one for volumes.
  const EFI_STRING_ID welcome = !disks.empty() ? strings::kRaidWelcomeWithDisks
                                : volumes != 0 ? strings::kRaidWelcomeWithVolumes
                                               : strings::kRaidWelcomeNoDisks;
  Node(kStorageText).SetStringId(welcome);
  // A volume needs at least two disks, so one usable disk leaves Next disabled and two enable it.
  Node(kStorageNext).SetEnabled(CountUsableDisks() > 1);
  // The mask is zero both when there are no volumes and when the driver could not tell, and the
  // button is hidden in both cases.
  Node(kVolumeInfo).SetShown(volumes != 0);
}

// The spans point at tables that last for the whole run, so callers may keep them. Any function
// other than kSuperSpeed gets the easy backup table.
std::span<const LevelButton> LevelButtonsOf(RaidFunction function) {
  return function == RaidFunction::kSuperSpeed ? std::span(kSuperSpeedLevels)
                                               : std::span(kEasyBackupLevels);
}

// A level page offers what the disks allow, and a choice that it does not offer becomes its first.
void FillLevelPage(RaidFunction function) {
  const auto offers = utilities::RaidLevelsOf(function, CountUsableDisks());
  // The settled level is written back, so that CreateVolume uses the same level that the page
  // marks.
  State().raid_level_choice = utilities::SettleRaidLevel(State().raid_level_choice, offers);
  const std::span<const LevelButton> buttons = LevelButtonsOf(function);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // offers[i] is taken to belong to buttons[i]: for easy backup, index 0 is RAID 1 and index 1
    // is RAID 10. A table with more buttons than offers would read past the end.
    Node(buttons[i].id).SetEnabled(offers[i].enabled);
    MarkChoice(buttons[i].id, buttons[i].level == State().raid_level_choice);
  }
}

// Sets every mark from the state instead of only the pressed button's, so the previous choice in a
// group loses its mark. The four levels share one choice, so the level page that does not have it
// shows no mark.
void MarkRaidChoices() {
  MarkChoice(kPcieMode, State().raid_port_mode == RaidPortType::kPcie);
  MarkChoice(kSataMode, State().raid_port_mode == RaidPortType::kSata);
  MarkChoice(kEasyBackup, State().function == RaidFunction::kEasyBackup);
  MarkChoice(kSuperSpeed, State().function == RaidFunction::kSuperSpeed);
  for (const RaidFunction function : {RaidFunction::kEasyBackup, RaidFunction::kSuperSpeed})
    for (const LevelButton& button : LevelButtonsOf(function))
      MarkChoice(button.id, button.level == State().raid_level_choice);
}

// The page must be one of kRaidPages, since any other id would index past the end of kStepOfPage.
// kStoragePage, for example, is index 2 and lights step 2, while kSuperSpeedPage is index 5 and
// lights step 4.
MenuNode* ShowRaidPage(ItemId page) {
  const size_t index = static_cast<size_t>(std::ranges::find(kRaidPages, page) - kRaidPages);
  // Stored before the page is filled, because DiskTexts looks at it while making the rows.
  State().page_state = static_cast<uint8_t>(index);
  if (page == kStoragePage) FillStoragePage();
  if (page == kEasyBackupPage) FillLevelPage(RaidFunction::kEasyBackup);
  if (page == kSuperSpeedPage) FillLevelPage(RaidFunction::kSuperSpeed);
  return ShowPage(kRaidPages, page, kRaidSteps, kStepOfPage[index]);
}

// Runs a pop-up over the wizard, whose focus comes back afterwards.
void RunPopup(MenuNode& popup, ItemId focus) {
  // A weak reference, as the focused item may be gone by the time the pop-up closes; the focus
  // returns only if the item still exists and still has a node.
  const toolkit::Weak<MenuItemDescriptor> focused = Menus().focus_descriptor;
  popup.is_popup = true;
  RunModalTree(popup, &popup[focus].descriptor());
  if (MenuItemDescriptor* back = focused.get(); back && back->node()) FocusNode(*back->node());
}

// The disks that will be used, with a warning above them. True for Yes.
bool ConfirmRaidDisks(RaidPortSet members, bool last_warning) {
  // CreateVolume runs this twice, first with the plain warning and then with the last one.
  // Anything but Yes counts as a refusal.
  const MenuTree popup = BuildMenuTree(kDiskPopupLayout);
  (*popup)[kPopupText].SetStringId(last_warning ? strings::kRaidLastWarning
                                                : strings::kRaidDisksWarning);
  FillDiskRows((*popup)[kPopupList], DiskTexts(members, false), kPopupInner);
  // The handler writes to this local by reference, which holds because RunPopup returns only after
  // the modal run has ended.
  bool yes = false;
  (*popup)[kPopupYes].item().on_commit = [&yes](const auto&) {
    yes = true;
    EndModal();
  };
  (*popup)[kPopupCancel].item().on_commit = [](const auto&) { EndModal(); };
  // The focus starts on Cancel, so agreeing takes a deliberate move to Yes.
  RunPopup(*popup, kPopupCancel);
  return yes;
}

// Takes the volume's slot number, as found by comparing the driver's masks. If the driver has no
// text for it, the message that the volume is complete stands alone. The notice of the reset comes
// only after this pop-up is closed.
void ShowCreatedVolume(size_t volume) {
  RaidDriver& driver = RaidDriver::Get();
  const MenuTree popup = BuildMenuTree(kDiskPopupLayout);
  (*popup)[kPopupText].SetText(engine::OwnText(strings::kRaidCompleted) + u"\n\n" +
                               driver.VolumeText(volume, false).value_or(u""));
  (*popup)[kPopupListHeading].SetStringId(strings::kRaidUsedDisks);
  const RaidPortSet members = driver.VolumeMembers(volume).value_or(0);
  FillDiskRows((*popup)[kPopupList], DiskTexts(members, true), kPopupInner);
  // Yes alone takes the place of the Cancel that it has not.
  (*popup)[kPopupCancel].SetShown(false);
  (*popup)[kPopupYes].SetPlace(kLoneButtonPlace);
  (*popup)[kPopupYes].item().on_commit = [](const auto&) { EndModal(); };
  RunPopup(*popup, kPopupYes);
  TellInDialog(engine::OwnText(strings::kRaidTitle), engine::OwnText(strings::kRaidWillReset));
}

// Called only once the work has succeeded: the RAID flag is stored, or a new volume has been
// found. The pop-ups have returned by then, so the modal run that ends here is the wizard's own.
void LeaveSetupWithReset() {
  engine::Variables().defaults_loaded_flag = true;
  EndModal();
  toolkit::App().Quit();
}

// The button is the Next that was pressed, and it gets the focus back on every path that stays in
// the wizard.
void CreateVolume(ItemId button) {
  RaidDriver& driver = RaidDriver::Get();
  // Empty when the disks and the chosen level give no set of members; nothing is asked or created
  // then.
  const std::optional<RaidPortSet> members =
      utilities::RaidMembers(State().raid_level_choice, driver.PortsThatMayJoin().value_or(0),
                             driver.port_types(), State().raid_port_mode);
  const auto focus_back = [button] { FocusNode(Node(button)); };
  if (!members) return focus_back();
  // The second warning appears only after a Yes to the first, and a refusal of either leaves the
  // disks untouched.
  if (!ConfirmRaidDisks(*members, false) || !ConfirmRaidDisks(*members, true)) return focus_back();
  // The driver returns a status but not the new slot, so the mask must be read before the creation
  // and again after it. A mask that goes from 1 to 3 has gained bit 1, which is slot 1.
  const uint8_t before = driver.Volumes().value_or(0);
  const EFI_STATUS status = driver.CreateVolume(State().raid_level_choice, *members);
  const uint8_t after = driver.Volumes().value_or(0);
  const std::optional<size_t> created = utilities::CreatedRaidVolume(before, after);
  if (IsError(status) || !created) {
    // Nothing was made, so there is nothing to reset for: the wizard stays.
    TellInDialog(engine::OwnText(strings::kRaidTitle), engine::OwnText(strings::kRaidCreateFailed));
    return focus_back();
  }
  ShowCreatedVolume(*created);
  LeaveSetupWithReset();
}

// Fills the right side of the volume pop-up. It runs once for the first volume before the pop-up
// opens and again for each press of a volume button, so it applies the changes to the tree itself.
void ShowRaidVolumeDetails(MenuNode& popup, size_t volume) {
  RaidDriver& driver = RaidDriver::Get();
  const RaidPortSet members = driver.VolumeMembers(volume).value_or(0);
  FillDiskRows(popup[kPopupList], DiskTexts(members, true), kDetailsWidth - theme::kScrollBarRoom);
  popup[kPopupText].SetText(driver.VolumeText(volume, true).value_or(u""));
  ApplyTreeChanges(&popup);
}

void ShowRaidVolumeInfo() {
  RaidDriver& driver = RaidDriver::Get();
  // Kept so that the wizard's page number can be put back at the end. A return added in between
  // would leave DiskTexts treating later pages as the volume list.
  const uint8_t previous_state = State().page_state;
  State().page_state = static_cast<uint8_t>(PageState::kVolumeList);
  const MenuTree popup = BuildMenuTree(kVolumePopupLayout);
  MenuNode& buttons = (*popup)[kVolumeButtons];
  const uint8_t volumes = driver.Volumes().value_or(0);
  std::optional<size_t> first;
  // The driver's answer has one bit per slot, and the slots need not be filled without gaps: a
  // mask of 5 gives buttons for slots 0 and 2.
  for (size_t volume = 0; volume < kRaidVolumeSlots; ++volume) {
    if (!(volumes >> volume & 1U)) continue;
    if (!first) first = volume;
    // The id follows the slot, not the row, so slot 2 gets kVolumeButtons + 3. The ids after
    // kVolumeButtons must stay free for all kRaidVolumeSlots slots.
    MenuNode& button = buttons.Add({kVolumeButtons + 1 + static_cast<ItemId>(volume),
                                    kNoItem,
                                    kButton,
                                    {0, 0, kVolumeColumn, kVolumeButtonHeight},
                                    theme::kFlatButton,
                                    0,
                                    nullptr,
                                    kTakesFocus});
    button.SetText(driver.VolumeName(volume).value_or(u""));
    // The slot is copied because the loop goes on changing it. The tree is held by reference,
    // which is sound because the handler belongs to a button of that same tree.
    button.item().on_commit = [&popup = *popup, volume](const auto&) {
      ShowRaidVolumeDetails(popup, volume);
    };
  }
  // The lowest filled slot is shown at once, so the right side is not blank until a button is
  // pressed.
  if (first) ShowRaidVolumeDetails(*popup, *first);
  (*popup)[kPopupYes].item().on_commit = [](const auto&) { EndModal(); };
  RunPopup(*popup, kPopupYes);
  State().page_state = previous_state;
}

// Asks, saves the settings, stores the flag and leaves, in that order. A refusal or a failed save
// ends it before the flag is written, so RAID is not requested with settings that were not stored.
void EnableRaidMode() {
  if (!AskInDialog(engine::OwnText(strings::kRaidTitle),
                   engine::OwnText(strings::kEnableRaidConfirm)))
    return;
  if (!SaveAndLogChanges({})) return;
  // Without the flag the next start would not bring the RAID driver up: say so, and stay.
  const EFI_STATUS status = uefi::SetVariable(kWizardRaidFlagVariable, uefi::kPersistentBootTime,
                                              AsBytes(kRaidEnabledFlag));
  // The settings saved just before stay saved; only the flag is missing, and the wizard remains
  // open.
  if (IsError(status)) return engine::ReportSaveFailure(status);
  LeaveSetupWithReset();
}

// Cases that break have changed a choice and go on to the repainting at the end. Cases that return
// have shown a page, started an action or closed the wizard, and see to their own display.
void RaidButtonHandler(ItemId id) {
  RaidWizard& state = State();
  switch (id) {
    case kEnableYes: return EnableRaidMode();
    case kPcieMode: state.raid_port_mode = RaidPortType::kPcie; break;
    case kSataMode: state.raid_port_mode = RaidPortType::kSata; break;
    case kEasyBackup: state.function = RaidFunction::kEasyBackup; break;
    case kSuperSpeed: state.function = RaidFunction::kSuperSpeed; break;
    case kRaid0: state.raid_level_choice = RaidLevel::kRaid0; break;
    case kRaid1: state.raid_level_choice = RaidLevel::kRaid1; break;
    case kRaid5: state.raid_level_choice = RaidLevel::kRaid5; break;
    case kRaid10: state.raid_level_choice = RaidLevel::kRaid10; break;
    case kStorageBack: ShowRaidPage(kPortPage); return;
    case kPortNext:
    // Next on the port page and Back on the function page both fill the storage page afresh, so
    // its rows match the current port mode.
    case kFunctionBack: ShowRaidPage(kStoragePage); return;
    case kStorageNext:
    case kEasyBackupBack:
    case kSuperSpeedBack: ShowRaidPage(kFunctionPage); return;
    case kFunctionNext:
      // Both level pages lead back to the function page, so the other function can be chosen and
      // its page is then filled anew.
      ShowRaidPage(state.function == RaidFunction::kSuperSpeed ? kSuperSpeedPage : kEasyBackupPage);
      return;
    case kEasyBackupNext:
    case kSuperSpeedNext: return CreateVolume(id);
    case kVolumeInfo: return ShowRaidVolumeInfo();
    // A button added to the layout without a case of its own would also end up here and close the
    // wizard.
    default: return EndModal();  // The Cancel of every page.
  }
  MarkRaidChoices();
  ApplyTreeChanges(&TuningWizardTree());
}

}  // namespace

// The table is a constant that lasts for the whole run, so the span stays valid for whoever builds
// the tree.
std::span<const LayoutRecord> RaidSectionLayout() { return kRaidLayout; }

// Reaches only the nodes that exist when it is called, so it must run after the section is built.
// Disk rows added later are labels and need no handler, and the pop-ups bind their own buttons.
// The handler keeps the id rather than the node.
void BindRaidSection(MenuNode& section) {
  section.ForEachNode([](MenuNode& node) {
    const ItemId id = node.id();
    if (node.factory_type() == kButton)
      node.item().on_commit = [id](const auto&) { RaidButtonHandler(id); };
  });
}

MenuNode* ShowFirstRaidPage() {
  ShowSection(kRaidSection);
  // The choices outlive a visit to the wizard, so the marks are set from them before any page
  // appears.
  MarkRaidChoices();
  // Without the driver there are no ports or volumes to ask about, so the section opens on the
  // page that enables RAID. With it, that page is skipped and the path starts at the port mode.
  return ShowRaidPage(RaidDriver::Get().IsPresent() ? kPortPage : kEnablePage);
}

}  // namespace vorn::frontend::wizard
