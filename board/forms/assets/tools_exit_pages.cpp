/*
 * Builds the forms behind the Tools and Exit tabs, and the lighting form that Tools links to. A
 * form is put together anew on each call from an id, a title and a list of items, and nothing is
 * kept between calls. A question names the field that it stores into: the lights' questions use
 * kLights, the other ones here kSetup. Links that stand for an ExitAction come from ExitLink on
 * both tabs, while ToolsPages and ExitPage hand the finished forms to the caller.
 */
#include "board/forms/assets/pages.h"
#include "platform/protocols/board_forms.h"
#include "board/forms/question_callbacks.h"

namespace vorn::board::pages {
namespace {

using namespace kit;

// The lights' settings live in an EFI variable of their own. Indexing the store with a member
// pointer, as in kLights[&SetupLedData::mode], gives the field that a question stores into.
const Store<SetupLedData> kLights{{.name = kSetupLedDataVariable.name,
                                   .guid = kSetupLedDataVariable.vendor,
                                   .kind = StoreKind::kEfiVariable}};

// The exit page's kind of link that opens the firmware update.

Item ExitLink(uint16_t action, Text prompt, Text help) {
  // The action stands only in the condition; the link itself has form 0 whatever it is for.
  // Without the wrapper, the links would differ in nothing but their texts.
  return SuppressIf{FirstWordOf(kExitActionIndex) == action, {
      Ref{.prompt = std::move(prompt), .help = std::move(help), .form = 0},
  }};
}

// A link under `SuppressIf{kShellLaunch == 1}` starts the shell from the first drive that has it.
// Nothing writes the variable, so the link always shows.
const VarStore kShellLaunch{
    .name = u"ShellLaunch",
    .guid = "6E2D9B47-A1C3-4F85-9D06-3B8E71F2C45A"_guid,
    .kind = StoreKind::kEfiVariable,
    .size = sizeof(uint16_t),
    .attributes = uefi::kVolatileBootTime,
    .flags = VariableFlag::kNeverWritten,
    .special = Special{.flags = SpecialFlag::kLaunchPath,
                       .paths = u"\\EFI\\BOOT\\SHELLX64.EFI|\\SHELLX64.EFI"}};
// The exit page compares this with the word at offset 0. kShellLaunch is one uint16_t long, so
// that is the only word it has.
constexpr uint16_t kLaunchEntry = 1;

// The board's lights.
Form LightingPage() {
  // No question here depends on another, so Color can be set while the effect is Off. The number
  // beside each choice is what gets stored: renumbering the choices would give an already stored
  // setting another meaning.
  return {kLighting, "LED Lighting", {
      Switch("Lighting Effect", "How the board's lights glow.", kLights[&SetupLedData::mode], 1,
             {{"Off", 0}, {"Static", 1}, {"Breathing", 2}, {"Color Cycle", 3}}),
      Numeric{.prompt = "Brightness",
              .help = "The lights' brightness, in percent.",
              .storage = kLights[&SetupLedData::brightness],
              .maximum = 100, .step = 10, .standard = 80},
      Switch("Color", "The lights' colour in the static and breathing effects.",
             kLights[&SetupLedData::colour], 0,
             {{"White", 0}, {"Red", 1}, {"Green", 2}, {"Blue", 3}, {"Amber", 4}}),
      Switch("Lights in Sleep", "Whether the lights stay on while the machine sleeps.",
             kLights[&SetupLedData::in_sleep], 0),
  }};
}

// The two Action items store nothing. They work through their question ids, which
// AnswerQuestionCall recognises once the browser reports a change: the RAID one sets a flag and
// asks for a reset, the profile one opens setup's USB profile page.
Form ToolsPage() {
  // One day: 24 times 3600 seconds.
  constexpr uint64_t kMaxWatchdogSeconds = 86400;
  // Applies only to a watchdog that is on: 0 passes, 1 to 59 are refused with the message, and 60
  // is the first running time accepted.
  constexpr uint64_t kMinWatchdogSeconds = 60;
  const Field owner = kSetup[&SetupValues::owner_name];
  // Serves as the question's storage and in its NoSubmitIf, so the check looks at the very value
  // being entered.
  const Field watchdog = kSetup[&SetupValues::watchdog_timeout];
  // Page Animation stores the opposite of what it shows, since its field is no_page_slides:
  // Enabled is 0 and Disabled is 1. Profile slots count from 1, so 0 names no slot.
  return {board_form::kTools, "Tools", {
      ExitLink(ToUnderlying(ExitAction::kOpenFlashUtility), "Firmware Update",
               "Writes a new firmware from a USB drive. The machine restarts into the update."),
      Action{.prompt = "RAID Wizard",
             .help = "Restarts into the tuning wizard's RAID pages.",
             .id = kRaidWizardQuestion},
      Action{.prompt = "User Profiles on USB",
             .help = "Saves the settings to a USB drive, or loads them from one.",
             .id = kUserProfileQuestion},
      Switch("Firmware Update over Internet", "Lets the update fetch the newest firmware from "
             "the network.",
             kSetup[&SetupValues::flash_from_network], 0),
      Switch("Flash Key at Power-On", "Alt+F2 at power-on opens the firmware update.",
             kSetup[&SetupValues::usb_flash_key], 1),
      Ref{.prompt = "LED Lighting", .help = "The board's lights.", .form = kLighting},
      Subtitle{"Setup"},
      Switch("Setup Mode", "Which window setup opens in.", kSetup[&SetupValues::start_in_easy_mode],
             0, {{"Advanced Mode", 0}, {"EZ Mode", 1}}),
      OneOf{.prompt = "Page Animation",
            .help = "Whether pages slide into view.",
            .storage = kSetup[&SetupValues::no_page_slides],
            .options = {{"Enabled", 0}, {"Disabled", 1}},
            .standard = 0},
      Switch("Setup Mode Hot Key", "F7 switches between the two windows.",
             kSetup[&SetupValues::setup_mode_hotkey], 1),
      Switch("Text Contrast", "Draws setup's texts brighter.", kSetup[&SetupValues::text_contrast],
             0, {{"Normal", 0}, {"High", 1}}),
      Subtitle{"Owner"},
      String{.prompt = "Owner Name",
             .help = "Shown at power-on, so that a lost machine finds its way home.",
             .storage = owner},
      String{.prompt = "Asset Tag",
             .help = "Your own number for this machine.",
             .storage = kSetup[&SetupValues::asset_tag],
             .flags = kInteractive},
      Numeric{.prompt = "Board Serial Number",
              .help = "The board's serial number, as the factory wrote it.",
              .storage = kSetup[&SetupValues::board_serial],
              .display = Display::kHex,
              .flags = kReadOnly},
      Numeric{.prompt = "Watchdog Timeout",
              .help = "Seconds before the watchdog restarts a hanging machine. 0 turns it off.",
              .storage = watchdog,
              .maximum = kMaxWatchdogSeconds, .standard = 0,
              .with = {NoSubmitIf{watchdog != 0 && watchdog < kMinWatchdogSeconds,
                                  "The watchdog needs at least a minute."}}},
      Subtitle{"Driver Health"},
      ForEachOf(kHealthControllerCountIndex,
                Ref{.prompt = "", .help = "Repairs or configures this controller.", .form = 0}),
      Subtitle{"Profiles"},
      Switch("Profile Slot", "Where the next saved profile goes.",
             kSetup[&SetupValues::profile_slot], 1,
             {{"Profile 1", 1}, {"Profile 2", 2}, {"Profile 3", 3}, {"Profile 4", 4}}),
  }};
}

}  // namespace

// Each ExitLink needs an action code of its own, as the code is all that tells one from another.
// The shell link is built by hand because its condition reads kShellLaunch and not the exit
// action.
Form ExitPage() {
  return {board_form::kExit, "Exit", {
      ExitLink(ToUnderlying(ExitAction::kSaveAndExit), "Save Changes and Exit",
               "Stores the changes and leaves setup."),
      ExitLink(ToUnderlying(ExitAction::kExitWithoutSaving), "Discard Changes and Exit",
               "Leaves setup and forgets the changes."),
      ExitLink(ToUnderlying(ExitAction::kSaveAndReset), "Save Changes and Reset",
               "Stores the changes and restarts the machine."),
      ExitLink(ToUnderlying(ExitAction::kResetWithoutSaving), "Discard Changes and Reset",
               "Restarts the machine and forgets the changes."),
      Subtitle{"Save Options"},
      ExitLink(ToUnderlying(ExitAction::kSaveValues), "Save Changes", "Stores the changes and stays in setup."),
      ExitLink(ToUnderlying(ExitAction::kLoadPreviousValues), "Discard Changes",
               "Shows the stored values again."),
      ExitLink(ToUnderlying(ExitAction::kLoadOptimizedDefaults), "Load Optimized Defaults",
               "Sets every setting to the factory's value."),
      ExitLink(ToUnderlying(ExitAction::kSaveUserDefaults), "Save as User Defaults",
               "Keeps the current settings, to come back to."),
      ExitLink(ToUnderlying(ExitAction::kRestoreUserDefaults), "Restore User Defaults",
               "Sets every setting to the kept user defaults."),
      Subtitle{"Boot Override"},
      SuppressIf{kShellLaunch.At<uint16_t>(0) == kLaunchEntry, {
          Ref{.prompt = "Launch EFI Shell from USB drives",
              .help = "Starts the UEFI shell from the first drive that holds it.",
              .form = 0},
      }},
  }};
}

// The two forms belong together: the LED Lighting link on the first leads to the id of the second.
std::vector<Form> ToolsPages() { return {ToolsPage(), LightingPage()}; }

}  // namespace vorn::board::pages
