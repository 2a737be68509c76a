#include "board/forms/assets/board_forms.h"

#include "board/forms/question_callbacks.h"
#include "board/forms/setup_values.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/fan_settings.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/raid_config.h"
#include "tools/forms/engine_variables.h"

namespace vorn::board {
namespace {

using namespace tools::forms;

const Store<SetupValues> kSetup{EngineVariable(VariableIndex::kSetup)};
const Store<PasswordVariable> kPasswords{EngineVariable(VariableIndex::kPasswords)};

// One row for each entry that the variable counts.
Item ForEachOf(VariableIndex count, Item row) {
  return SuppressIf{FirstWordOf(count) == kEveryEntry, {std::move(row)}};
}

Form MainPage() {
  return {board_form::kMain, "Main", {
      ForEachOf(kLanguageCodesIndex,
                OneOf{.prompt = "System Language",
                      .help = "The language of the setup screens.",
                      .storage = FirstWordOf(VariableIndex::kLanguage)}),
      Date{.prompt = "System Date", .help = "The date of the board's clock."},
      Time{.prompt = "System Time", .help = "The time of the board's clock."},
      Subtitle{"Security"},
      Restricted{UserAccess::kGrayedOut, {
          Password{.prompt = "Administrator Password",
                   .help = "Opens every setting.",
                   .storage = kPasswords[&PasswordVariable::administrator],
                   .minimum_length = 3},
      }},
      Password{.prompt = "User Password",
               .help = "Starts the machine and opens some of the settings.",
               .storage = kPasswords[&PasswordVariable::user],
               .minimum_length = 3},
  }};
}

Form TuningPage() {
  const Field ratio_mode = kSetup[&SetupValues::core_ratio_mode];
  return {board_form::kTuning, "Tuning", {
      OneOf{.prompt = "Memory Profile",
            .help = "Runs the memory at its standard speed, or at the speed it is sold for.",
            .storage = kSetup[&SetupValues::memory_profile],
            .options = {{"Standard", 0}, {"Profile 1", 1}, {"Profile 2", 2}},
            .standard = 0,
            .flags = kResetRequired},
      OneOf{.prompt = "Core Ratio Mode",
            .help = "Whether the processor chooses its own clock ratio.",
            .storage = ratio_mode,
            .options = {{"Auto", 0}, {"Manual", 1}},
            .standard = 0},
      SuppressIf{ratio_mode == 0, {
          Numeric{.prompt = "Core Ratio",
                  .help = "The core clock is this many times the base clock.",
                  .storage = kSetup[&SetupValues::core_ratio],
                  .minimum = 8,
                  .maximum = 63,
                  .standard = 36},
      }},
  }};
}

Form AdvancedPage() {
  return {board_form::kAdvanced, "Advanced", {
      Checkbox{.prompt = "Virtualization",
               .help = "Lets an operating system run virtual machines at full speed.",
               .storage = kSetup[&SetupValues::virtualization],
               .standard = true,
               .flags = kResetRequired},
      ForEachOf(VariableIndex::kDynamicPageCount, Ref{.prompt = "", .help = "", .form = 0}),
  }};
}

Form MonitorPage() {
  return {board_form::kMonitor, "Monitor", {
      Checkbox{.prompt = "Fan Warning",
               .help = "Stops at power-on when the processor's fan stands still.",
               .storage = kSetup[&SetupValues::fan_warning],
               .standard = true},
  }};
}

Form BootPage() {
  return {board_form::kBoot, "Boot", {
      Numeric{.prompt = "Setup Prompt Timeout",
              .help = "How many seconds to wait for the setup key.",
              .storage = FirstWordOf(VariableIndex::kTimeout),
              .maximum = 10,
              .standard = 3},
      Checkbox{.prompt = "Num Lock at Boot",
               .help = "Turns Num Lock on at power-on.",
               .storage = kSetup[&SetupValues::boot_num_lock],
               .standard = true},
      Subtitle{"Boot Option Priorities"},
      ForEachOf(VariableIndex::kBootManager,
                OneOf{.prompt = "Boot Option #%d",
                      .help = "The order in which the devices are tried.",
                      .storage = FirstWordOf(VariableIndex::kBootOrder)}),
      Subtitle{"Boot Override"},
      ForEachOf(VariableIndex::kBootNowCount,
                Ref{.prompt = "", .help = "Boots from this device now.", .form = 0}),
  }};
}

Form ToolsPage() {
  return {board_form::kTools, "Tools", {
      Ref{.prompt = "GPU Census",
          .help = "Shows the graphics card in each slot, and where a card belongs.",
          .form = board_form::kGpuCensus},
      Action{.prompt = "RAID Wizard",
             .help = "Restarts into the tuning wizard's RAID pages.",
             .id = kRaidWizardQuestion},
      OneOf{.prompt = "Page Animation",
            .help = "Whether pages slide into view.",
            .storage = kSetup[&SetupValues::no_page_slides],
            .options = {{"Enabled", 0}, {"Disabled", 1}},
            .standard = 0},
  }};
}

Form ExitPage() {
  enum class ExitAction { kSaveAndExit = 1 };
  return {board_form::kExit, "Exit", {
      SuppressIf{FirstWordOf(kExitActionIndex) == ExitAction::kSaveAndExit, {
          Ref{.prompt = "Save Changes and Exit",
              .help = "Stores the changes and leaves setup.",
              .form = 0},
      }},
  }};
}

// The RAID driver's own variable, listed so that setup holds it for the RAID wizard.
VarStore RaidConfigStore() {
  return {.name = kRaidConfigVariable.name,
          .guid = kRaidConfigVariable.vendor,
          .kind = StoreKind::kEfiVariable,
          .size = kRaidConfigSize,
          .attributes = uefi::kPersistentBootTime};
}

}  // namespace

FormSet BoardFormSet() {
  const Form tabs[] = {{board_form::kFavorites, "Favorites"}, MainPage(), TuningPage(),
                       AdvancedPage(), MonitorPage(), BootPage(), ToolsPage(), ExitPage()};
  // Setup fills it with the slots' rows each time it opens.
  const Form gpu_census{board_form::kGpuCensus, "GPU Census"};
  Form top{board_form::kTop, "Setup"};
  for (const Form& tab : tabs) top.items.emplace_back(Ref{.prompt = tab.title, .form = tab.id});

  FormSet form_set{.guid = kBoardFormSetGuid,
                   .title = "Setup",
                   .help = "The settings of this board.",
                   .form_class = kBoardFormSetClass,
                   .var_stores = {RaidConfigStore()},
                   .forms = {top}};
  form_set.forms.insert(form_set.forms.end(), std::begin(tabs), std::end(tabs));
  // The fan page edits these in setup's cache, so they are saved with the rest.
  form_set.var_stores.push_back({.name = kAerixVariable.name,
                                 .guid = kAerixVariable.vendor,
                                 .kind = StoreKind::kEfiVariable,
                                 .size = sizeof(AerixSettings)});
  form_set.var_stores.push_back({.name = kAerixConfigVariable.name,
                                 .guid = kAerixConfigVariable.vendor,
                                 .kind = StoreKind::kEfiVariable,
                                 .size = sizeof(AerixConfig)});
  form_set.forms.emplace_back(gpu_census);
  return form_set;
}

}  // namespace vorn::board
