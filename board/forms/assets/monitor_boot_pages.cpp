#include "board/forms/assets/pages.h"
#include "board/forms/assets/prompt_ids.h"
#include "board/forms/question_callbacks.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/hdd_password.h"
#include "platform/protocols/password_variable.h"

namespace vorn::board::pages {
namespace {

using namespace kit;

const Store<PasswordVariable> kPasswords{EngineVariable(VariableIndex::kPasswords)};
const Store<SIBoardItemControl> kBoardItems{{.name = kBoardItemControlVariable.name,
                                             .guid = kBoardItemControlVariable.vendor,
                                             .kind = StoreKind::kEfiVariable}};

std::vector<Choice> Temperatures(int low, int high, int step) {
  std::vector<Choice> options = {{"Disabled", 0}};
  for (int celsius = low; celsius <= high; celsius += step) {
    options.push_back({std::to_string(celsius) + " °C", celsius});
  }
  return options;
}

Items BootOrderRows() {
  return {
      Subtitle{"Boot Option Priorities"},
      ForEachOf(VariableIndex::kBootManager,
                OneOf{.prompt = "Boot Option #%d",
                      .help = "The order in which the devices are tried.",
                      .storage = FirstWordOf(VariableIndex::kBootOrder)}),
      Subtitle{"Boot Override"},
      ForEachOf(VariableIndex::kBootNowCount,
                Ref{.prompt = "", .help = "Boots from this device now.", .form = 0}),
      Subtitle{"Driver Option Priorities"},
      ForEachOf(VariableIndex::kDriverManager,
                OneOf{.prompt = "Driver Option #%d",
                      .help = "The order in which the drivers are loaded.",
                      .storage = FirstWordOf(VariableIndex::kDriverOrder)}),
      Subtitle{"Delete Options"},
      // Shown while there is an option to delete.
      EntryOf(VariableIndex::kBootManager, 0,
              OneOf{.prompt = "Delete Boot Option",
                    .help = "Removes a boot option. It is gone once the changes are saved.",
                    .storage = FirstWordOf(VariableIndex::kDeleteBootOption)}),
      EntryOf(VariableIndex::kDriverManager, 0,
              OneOf{.prompt = "Delete Driver Option",
                    .help = "Removes a driver option. It is gone once the changes are saved.",
                    .storage = FirstWordOf(VariableIndex::kDeleteDriverOption)}),
  };
}

const Store<FanStatus> kFans{{.name = kFanStatusVariable.name,
                             .guid = kFanStatusVariable.vendor,
                             .kind = StoreKind::kEfiVariable}};

// The board answers for it whenever setup asks, and so also when the user picks a state.
OneOf FanState(Text prompt, EFI_QUESTION_ID question, Field storage) {
  return {.prompt = std::move(prompt),
          .help = "Whether a fan turns on this header now. The board tells; a state picked here "
                  "gives way to it.",
          .id = question,
          .storage = std::move(storage),
          .options = {Coloured("Not Detected", kRedInk, kRedShade,
                               ToUnderlying(FanState::kNotDetected)),
                      Coloured("Running", kGreenInk, kGreenShade, ToUnderlying(FanState::kRunning))},
          .standard = ToUnderlying(FanState::kNotDetected),
          .flags = kInteractive};
}

}  // namespace

Form MonitorPage() {
  return {board_form::kMonitor, "Monitor", {
      Subtitle{"Warnings"},
      Checkbox{.prompt = "Fan Warning",
               .help = "Stops at power-on when the processor's fan stands still.",
               .storage = kSetup[&SetupValues::fan_warning],
               .standard = true},
      Switch("CPU Temperature Warning", "Beeps when the processor grows hotter than this.",
             kSetup[&SetupValues::cpu_temperature_warning], 0, Temperatures(60, 95, 5)),
      Switch("Shutdown Temperature", "Turns the machine off when the processor grows hotter "
             "than this, before it can be harmed.",
             kSetup[&SetupValues::shutdown_temperature], 0, Temperatures(80, 100, 5)),
      Switch("CPU Fan Speed Low Limit", "Warns when the processor's fan turns slower than this.",
             kSetup[&SetupValues::cpu_fan_warning], 2,
             {{"Ignore", 0}, {"200 RPM", 1}, {"300 RPM", 2}, {"400 RPM", 3}, {"500 RPM", 4}}),
      Switch("Pump Speed Low Limit", "Warns when a water pump turns slower than this.",
             kSetup[&SetupValues::pump_warning], 0,
             {{"Ignore", 0}, {"500 RPM", 1}, {"1000 RPM", 2}}),
      Switch("Chassis Intrusion", "Warns at the next start when the case was opened.",
             kSetup[&SetupValues::chassis_intrusion], 0),
      Subtitle{"Fan Headers"},
      FanState("CPU_FAN", kFanHeaders[0].question, kFans[&FanStatus::cpu_fan]),
      FanState("CHA_FAN1", kFanHeaders[1].question, kFans[&FanStatus::chassis_fan_1]),
      FanState("CHA_FAN2", kFanHeaders[2].question, kFans[&FanStatus::chassis_fan_2]),
      FanState("W_PUMP+", kFanHeaders[3].question, kFans[&FanStatus::water_pump]),
      FanState("AIO_PUMP", kFanHeaders[4].question, kFans[&FanStatus::aio_pump]),
  }};
}

Form BootPage() {
  const Field csm = kSetup[&SetupValues::csm_support];
  const Field fast_boot = kSetup[&SetupValues::fast_boot];
  const Field secure_boot = kSetup[&SetupValues::secure_boot];
  const std::vector<Choice> rom_choices = {{"Ignore", ToUnderlying(RomPolicy::kIgnore)},
                                           {"Legacy Only", ToUnderlying(RomPolicy::kLegacyOnly)},
                                           {"UEFI First", ToUnderlying(RomPolicy::kUefiFirst)},
                                           {"UEFI Only", ToUnderlying(RomPolicy::kUefiOnly)}};
  Form boot{board_form::kBoot, "Boot", {
      Numeric{.prompt = "Setup Prompt Timeout",
              .help = "How many seconds to wait for the setup key.",
              .storage = FirstWordOf(VariableIndex::kTimeout),
              .maximum = 10,
              .standard = 3},
      Checkbox{.prompt = "Num Lock at Boot",
               .help = "Turns Num Lock on at power-on.",
               .storage = kSetup[&SetupValues::boot_num_lock],
               .standard = true},
      Switch({"Fast Boot", prompt::kFastBoot}, "Starts quicker by skipping the devices that the "
             "last start did not need.",
             fast_boot, 0),
      SuppressIf{fast_boot == 0, {
          Switch("Next Boot after AC Power Loss", "Whether the first start after a power cut is "
                 "a full one.",
                 kSetup[&SetupValues::fast_boot_mode], 0, {{"Normal Boot", 0}, {"Fast Boot", 1}}),
      }},
      Switch("Full Screen Logo", "Shows the board's logo instead of the start messages.",
             kPasswords[&PasswordVariable::quiet_boot], ToUnderlying(QuietBoot::kOn),
             {{"Disabled", ToUnderlying(QuietBoot::kOff)}, {"Enabled", ToUnderlying(QuietBoot::kOn)},
              {"Native Resolution", ToUnderlying(QuietBoot::kNativeMode)}}),
      Numeric{.prompt = "POST Delay Time",
              .help = "Seconds to wait after the start screen, to read it.",
              .storage = kSetup[&SetupValues::post_delay],
              .maximum = 10, .standard = 0},
      Switch("Wait for F1 If Error", "Stops on an error at power-on until F1 is pressed.",
             kSetup[&SetupValues::wait_for_f1], 1),
      Switch("Option ROM Messages", "Shows the cards' own start messages.",
             kSetup[&SetupValues::option_rom_messages], 0,
             {{"Force BIOS", 0}, {"Keep Current", 1}}),
      Switch("Boot Sector Protection", "Warns when anything writes the boot sector.",
             kSetup[&SetupValues::boot_sector_warning], 0),
      Checkbox{.prompt = "Boot Menu Key",
               .help = "F8 at power-on opens the boot menu.",
               .storage = kBoardItems[&SIBoardItemControl::boot_override_key],
               .standard = true},
      Subtitle{"Compatibility"},
      Switch({"CSM Support", prompt::kCsmSupport}, "Starts older systems that need the legacy "
             "firmware interface. Secure Boot needs it off.",
             csm, 0, kOnOff, kResetRequired),
      SuppressIf{csm == 0, {
          Switch("Boot Device Control", "Which kinds of devices may start the machine.",
                 kSetup[&SetupValues::boot_device_control], ToUnderlying(RomPolicy::kIgnore),
                 {{"UEFI and Legacy", 0}, {"Legacy Only", 1}, {"UEFI Only", 2}}),
          Switch("Boot from Network Devices", "Which network start code runs.",
                 kSetup[&SetupValues::network_roms], ToUnderlying(RomPolicy::kUefiOnly),
                 rom_choices),
          Switch("Boot from Storage Devices", "Which storage start code runs.",
                 kSetup[&SetupValues::storage_roms], ToUnderlying(RomPolicy::kUefiFirst),
                 rom_choices),
          Switch("Boot from PCI-E Expansion Devices", "Which start code of other cards runs.",
                 kSetup[&SetupValues::other_pci_roms], ToUnderlying(RomPolicy::kUefiFirst),
                 rom_choices),
      }},
      // A list's condition comes right after the one around it, where the engine looks for it.
      SuppressIf{csm == 0, {
          ForEachOf(kLegacyGroupCountIndex,
                    Ref{.prompt = "", .help = "The order of this kind of legacy device.",
                        .form = 0}),
      }},
      SuppressIf{csm == 0, {
          ForEachOf(kLegacyGroupCountIndex,
                    OneOf{.prompt = "Legacy Device #%d",
                          .help = "The order in which the legacy devices of a kind are tried.",
                          .storage = FirstWordOf(VariableIndex::kLegacyDevOrder)}),
      }},
      Subtitle{"Secure Boot"},
      GrayOutIf{csm != 0, {
          Switch({"Secure Boot", prompt::kSecureBoot}, "Starts only systems signed with the "
                 "enrolled keys.",
                 secure_boot, 0),
      }},
      SuppressIf{secure_boot == 0, {
          Switch("OS Type", "Windows UEFI mode checks signatures; Other OS does not.",
                 kSetup[&SetupValues::os_type], 1, {{"Other OS", 0}, {"Windows UEFI Mode", 1}}),
          Switch("Secure Boot Mode", "Custom lets the keys be changed by hand.",
                 kSetup[&SetupValues::secure_boot_mode], 0, {{"Standard", 0}, {"Custom", 1}}),
      }},
  }};
  for (Item& row : BootOrderRows()) boot.items.push_back(std::move(row));
  return boot;
}

// Locks the drives and is reached from the main page only. The password questions are those of
// the drive whose row was chosen last.
Form DriveSecurityPage() {
  constexpr size_t kPasswordCharacters = kHddPasswordLength;
  const Store<IdeSecDevData> drive{EngineVariable(VariableIndex::kDriveSecurity)};
  return {kDriveSecurity, "Drive Security", {
      ForEachOf(VariableIndex::kDriveSecurity,
                Ref{.prompt = "", .help = "Sets or clears this drive's password.", .form = 0}),
      Password{.prompt = "Drive User Password",
               .help = "Asked for at power-on before the drive opens.",
               .storage = drive.At<char16_t[kPasswordCharacters]>(
                   offsetof(IdeSecDevData, user_password)),
               .minimum_length = 1},
      // The board shows this row only where its item control allows it.
      SuppressIf{drive[&IdeSecDevData::master_question_shown] == 0, {
          Password{.prompt = "Drive Master Password",
                   .help = "Unlocks the drive when its user password is lost.",
                   .storage = drive.At<char16_t[kPasswordCharacters]>(
                       offsetof(IdeSecDevData, master_password)),
                   .minimum_length = 1},
      }},
  }};
}

}  // namespace vorn::board::pages
