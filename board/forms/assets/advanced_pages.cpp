#include "board/forms/assets/pages.h"
#include "board/forms/assets/prompt_ids.h"
#include "platform/protocols/board_forms.h"

namespace vorn::board::pages {
namespace {

using namespace kit;

// A setting that is on or off, with the two states in their colours.
OneOf ColouredSwitch(Text prompt, Text help, Field storage, Number standard) {
  return Switch(std::move(prompt), std::move(help), std::move(storage), standard,
                {Coloured("Disabled", kRedInk, kRedShade, 0),
                 Coloured("Enabled", kGreenInk, kGreenShade, 1)});
}

Form AdvancedPage() {
  const Field above_4g = kSetup[&SetupValues::above_4g_decoding];
  return {board_form::kAdvanced, "Advanced", {
      Checkbox{.prompt = "Virtualization",
               .help = "Lets an operating system run virtual machines at full speed.",
               .storage = kSetup[&SetupValues::virtualization],
               .standard = true,
               .flags = kResetRequired},
      Switch({"SATA Mode", prompt::kSataMode},
             "AHCI suits one drive on each port; RAID joins drives into arrays.",
             kSetup[&SetupValues::sata_mode], 0, {{"AHCI", 0}, {"RAID", 1}}, kResetRequired),
      ColouredSwitch({"Above 4G Decoding", prompt::kAbove4GDecoding},
                     "Maps the cards' memory above 4 GB. Large graphics cards need it.", above_4g,
                     1),
      GrayOutIf{above_4g == 0, {
          Switch("Resizable BAR", "Lets the processor reach all of the graphics card's memory "
                 "at once. Needs Above 4G Decoding.",
                 kSetup[&SetupValues::resizable_bar], 1, kOnOff, kResetRequired),
      }},
      Subtitle{"Device Settings"},
      ForEachOf(VariableIndex::kDynamicPageCount, Ref{.prompt = "", .help = "", .form = 0}),
      Subtitle{"Board Settings"},
      Ref{.prompt = "CPU Configuration", .help = "The processor's features and power saving.",
          .form = kCpuConfiguration},
      Ref{.prompt = "Onboard Devices", .help = "The board's own controllers and ports.",
          .form = board_form::kWithoutTab},
      Ref{.prompt = "GPU Census", .help = "The graphics cards in the slots, and their links.",
          .form = kGpuCensus},
      Ref{.prompt = "Driver Health", .help = "What the drivers report of their controllers.",
          .form = kDriverHealth},
      // The board's own settings hang here, so that they get no tab; the link is never shown.
      SuppressIf{true, {Ref{.prompt = "Board Internal", .form = board_form::kNeverShown}}},
  }};
}

Form CpuConfigurationPage() {
  return {kCpuConfiguration, "CPU Configuration", {
      Switch({"SMT Mode", prompt::kSmt},
             "Runs two threads on each core. Some games run better without it.",
             kSetup[&SetupValues::smt], 0, {{"Auto", 0}, {"Disabled", 1}}, kResetRequired),
      Switch("Core Performance Boost", "Lets the cores run above their base clock while they "
             "can.",
             kSetup[&SetupValues::core_performance_boost], 1),
      Switch("Downcore Control", "How many cores run.", kSetup[&SetupValues::downcore], 0,
             {{"Auto", 0}, {"Two Cores", 1}, {"Four Cores", 2}, {"Six Cores", 3}}),
      Switch("L1 Stream Prefetcher", "Fetches data that a stream of reads will ask for.",
             kSetup[&SetupValues::l1_stream_prefetcher], 0, kAutoOnOff),
      Switch("L2 Stream Prefetcher", "Fetches data that a stream of reads will ask for.",
             kSetup[&SetupValues::l2_stream_prefetcher], 0, kAutoOnOff),
      Ref{.prompt = "Power Saving", .help = "The processor's sleep states.",
          .form = kCpuPowerSaving},
      Ref{.prompt = "Platform Features", .help = "The IOMMU, memory encryption and preferred "
          "cores.",
          .form = kPlatformFeatures},
  }};
}

Form CpuPowerSavingPage() {
  return {kCpuPowerSaving, "Power Saving", {
      Switch("Cool'n'Quiet", "Lowers the clock and voltage when the processor is idle.",
             kSetup[&SetupValues::cool_and_quiet], 1),
      Switch("Global C-State Control", "Lets idle cores sleep.",
             kSetup[&SetupValues::global_c_states], 0, kAutoOnOff),
      Switch("Power Supply Idle Control", "Keeps enough load at idle for power supplies that "
             "shut down below it.",
             kSetup[&SetupValues::power_supply_idle], 0,
             {{"Auto", 0}, {"Low Current Idle", 1}, {"Typical Current Idle", 2}}),
  }};
}

Form PlatformFeaturesPage() {
  return {kPlatformFeatures, "Platform Features", {
      Switch({"IOMMU", prompt::kIommu}, "Lets virtual machines own devices safely.",
             kSetup[&SetupValues::iommu], 0, kAutoOnOff, kResetRequired),
      Switch("SVM Lock", "Keeps the virtualization setting from being changed by software.",
             kSetup[&SetupValues::svm_lock], 0, kAutoOnOff),
      Switch("Memory Encryption", "Encrypts memory with a key that only the processor holds.",
             kSetup[&SetupValues::sme], 0, kAutoOnOff),
      Switch({"CPPC", prompt::kCppc}, "Lets the operating system set the cores' performance.",
             kSetup[&SetupValues::cppc], 0, kAutoOnOff),
      Switch("CPPC Preferred Cores", "Tells the operating system which cores clock highest.",
             kSetup[&SetupValues::cppc_preferred_cores], 0, kAutoOnOff),
  }};
}

// Reached only through the advanced page's link; it has no tab.
Form OnboardDevicesPage() {
  const Field network_stack = kSetup[&SetupValues::network_stack];
  const Field lan = kSetup[&SetupValues::onboard_lan];
  return {board_form::kWithoutTab, "Onboard Devices", {
      Subtitle{"Storage"},
      Switch("SATA Controller", "The chipset's SATA ports.", kSetup[&SetupValues::sata_controller],
             1),
      Checkbox{.prompt = "SATA6G_1 Hot Plug", .help = "Lets the drive on this port be changed "
               "while the machine runs.",
               .storage = kSetup[&SetupValues::sata_hot_plug][0], .standard = false},
      Checkbox{.prompt = "SATA6G_2 Hot Plug", .help = "Lets the drive on this port be changed "
               "while the machine runs.",
               .storage = kSetup[&SetupValues::sata_hot_plug][1], .standard = false},
      Switch("M.2_1 Link Speed", "The link of the first M.2 slot.",
             kSetup[&SetupValues::m2_1_link], 0,
             {{"Auto", 0}, {"Gen 3", 3}, {"Gen 4", 4}, {"Gen 5", 5}}),
      Switch("M.2_2 Mode", "The second M.2 slot takes an NVMe drive or a SATA drive.",
             kSetup[&SetupValues::m2_2_mode], 0, {{"Auto", 0}, {"PCIe", 1}, {"SATA", 2}}),
      Subtitle{"Expansion Slots"},
      Switch("PCIEX16_1 Link Speed", "The link of the graphics slot.",
             kSetup[&SetupValues::pcie_x16_link], 0,
             {{"Auto", 0}, {"Gen 1", 1}, {"Gen 2", 2}, {"Gen 3", 3}, {"Gen 4", 4}, {"Gen 5", 5}}),
      Switch("PCIEX16_1 Bifurcation", "Splits the graphics slot's lanes for cards with several "
             "drives.",
             kSetup[&SetupValues::pcie_bifurcation], 0,
             {{"x16", 0}, {"x8/x8", 1}, {"x8/x4/x4", 2}, {"x4/x4/x4/x4", 3}}),
      Switch("SR-IOV Support", "Lets one card appear as several, for virtual machines.",
             kSetup[&SetupValues::sr_iov], 0),
      Switch("Native ASPM", "Lets the links between the chips save power when idle.",
             kSetup[&SetupValues::aspm], 0, kAutoOnOff),
      Subtitle{"Graphics"},
      Switch("Primary Display", "Which display the firmware shows on.",
             kSetup[&SetupValues::primary_display], 0,
             {{"Auto", 0}, {"Integrated Graphics", 1}, {"Graphics Card", 2}}),
      Switch("Integrated Graphics", "The processor's own graphics.",
             kSetup[&SetupValues::integrated_graphics], 0,
             {{"Auto", 0}, {"Disabled", 1}, {"Force", 2}}),
      SuppressIf{kSetup[&SetupValues::integrated_graphics] == 1, {
          Switch("UMA Frame Buffer Size", "The memory that the integrated graphics keeps.",
                 kSetup[&SetupValues::uma_frame_buffer], 0,
                 {{"Auto", 0}, {"512M", 1}, {"1G", 2}, {"2G", 3}, {"4G", 4}}),
      }},
      Subtitle{"Network and Audio"},
      Switch("Onboard LAN", "The board's 2.5 Gb Ethernet controller.", lan, 1),
      Switch("Wi-Fi", "The board's wireless card.", kSetup[&SetupValues::onboard_wlan], 1),
      Switch("Bluetooth", "The wireless card's Bluetooth.", kSetup[&SetupValues::bluetooth], 1),
      Switch("HD Audio", "The board's sound.", kSetup[&SetupValues::hd_audio], 1),
      Switch("Front Panel Type", "What the case's audio jacks are.",
             kSetup[&SetupValues::front_panel], 0, {{"HD Audio", 0}, {"AC97", 1}}),
      Switch("Serial Port", "The COM header.", kSetup[&SetupValues::serial_port], 0),
      Subtitle{"USB"},
      Switch("Legacy USB Support", "Lets USB keyboards and drives work without their own "
             "drivers.",
             kSetup[&SetupValues::usb_legacy], 1, {{"Disabled", 0}, {"Enabled", 1}, {"Auto", 2}}),
      Switch("XHCI Hand-off", "Gives the USB controller to the operating system.",
             kSetup[&SetupValues::xhci_hand_off], 1),
      Switch("USB Mass Storage", "Lets the firmware read USB drives.",
             kSetup[&SetupValues::usb_mass_storage], 1),
      Switch("USB Ports", "Which USB ports work.", kSetup[&SetupValues::usb_ports], 0,
             {{"All", 0}, {"Rear Only", 1}, {"Front Only", 2}}),
      Subtitle{"Network Stack"},
      GrayOutIf{lan == 0, {
          Switch("Network Stack", "Lets the firmware start from the network.", network_stack, 0),
      }},
      SuppressIf{network_stack == 0, {
          Switch("IPv4 PXE Support", "Starts from a PXE server over IPv4.",
                 kSetup[&SetupValues::ipv4_pxe], 1),
          Switch("IPv6 PXE Support", "Starts from a PXE server over IPv6.",
                 kSetup[&SetupValues::ipv6_pxe], 0),
          Switch("IPv4 HTTP Support", "Starts from an HTTP server over IPv4.",
                 kSetup[&SetupValues::ipv4_http], 0),
          Switch("IPv6 HTTP Support", "Starts from an HTTP server over IPv6.",
                 kSetup[&SetupValues::ipv6_http], 0),
          Numeric{.prompt = "PXE Boot Wait Time",
                  .help = "Seconds to wait for Esc before a network start.",
                  .storage = kSetup[&SetupValues::pxe_retry],
                  .maximum = 5, .standard = 0},
      }},
      Subtitle{"Power Management"},
      Switch("ErP Ready", "Cuts the standby power below 1 W. Wake-up by LAN, USB and the clock "
             "stop working.",
             kSetup[&SetupValues::erp_ready], 0, {{"Disabled", 0}, {"Enabled (S4+S5)", 1},
                                                  {"Enabled (S5)", 2}}),
      Switch("Restore AC Power Loss", "What the machine does when the power returns.",
             kSetup[&SetupValues::ac_power_loss], 0,
             {{"Power Off", 0}, {"Power On", 1}, {"Last State", 2}}),
      GrayOutIf{kSetup[&SetupValues::erp_ready] != 0, {
          Switch("Wake on LAN", "Starts the machine when the network asks.",
                 kSetup[&SetupValues::wake_on_lan], 1),
          Switch("Wake on USB", "Starts the machine from a USB keyboard.",
                 kSetup[&SetupValues::wake_on_usb], 0),
          Switch("Wake by RTC Alarm", "Starts the machine at a set time.",
                 kSetup[&SetupValues::wake_on_rtc], 0),
      }},
      Switch("ACPI HPET Table", "Offers the high-precision event timer.",
             kSetup[&SetupValues::acpi_hpet], 1),
      Switch("ACPI Sleep State", "The state that sleeping enters.",
             kSetup[&SetupValues::acpi_sleep_state], 1,
             {{"Suspend Disabled", 0}, {"S3 (Suspend to RAM)", 1}}),
      Switch("Power LED in Sleep", "What the power light does while the machine sleeps.",
             kSetup[&SetupValues::power_led_mode], 0, {{"Blinking", 0}, {"Off", 1}}),
      Subtitle{"Trusted Computing"},
      ColouredSwitch("Security Device Support", "The processor's firmware TPM, which can seal "
                     "disk keys and measure the start.",
                     kSetup[&SetupValues::security_device], 1),
      SuppressIf{kSetup[&SetupValues::security_device] == 0, {
          // The TPM module reports these; they have no default of their own.
          OneOf{.prompt = "TPM Device Present",
                .help = "Whether the TPM answered at the last start.",
                .storage = kSetup[&SetupValues::tpm_present],
                .options = {{"No", 0}, {"Yes", 1}},
                .flags = kReadOnly},
          OneOf{.prompt = "SHA-256 PCR Bank",
                .help = "Whether the TPM measures with SHA-256.",
                .storage = kSetup[&SetupValues::tpm_sha256_bank],
                .options = kOnOff,
                .flags = kReadOnly},
          Switch("Pending Operation", "What the TPM does at the next start.",
                 kSetup[&SetupValues::tpm_pending_operation], 0,
                 {{"None", 0}, {"TPM Clear", 5}}),
      }},
  }};
}

Form GpuCensusPage() {
  return {kGpuCensus, "GPU Census", {
      Switch("Graphics Card Power Report", "Shows each graphics card's link and power use at "
             "the start.",
             kSetup[&SetupValues::gpu_census], 0),
      Switch("PCIEX16_1 Slot Power", "The most power that the graphics slot gives before the "
             "card's own connectors must.",
             kSetup[&SetupValues::pcie_slot_power], 0, {{"Auto", 0}, {"75 W", 1}, {"Limited to 25 W", 2}}),
  }};
}

}  // namespace

// One row for each driver that reports health; a row lists that driver's controllers.
std::vector<Form> DriverHealthPages() {
  return {
      {kDriverHealth, "Driver Health", {
          ForEachOf(kHealthDriverCountIndex,
                    Ref{.prompt = "", .help = "The controllers of this driver and their health.",
                        .form = kHealthControllers}),
      }},
      {kHealthControllers, "Controller Health", {
          ForEachOf(kHealthControllerCountIndex,
                    Ref{.prompt = "", .help = "Repairs or configures this controller, as its "
                        "driver asks.", .form = 0}),
      }},
  };
}

// Settings that only the board's own code reads: setup keeps them, but never shows them.
Form NeverShownPage() {
  return {board_form::kNeverShown, "Board Internal", {
      Checkbox{.prompt = "Board Self-Test Done", .help = "Set once the board passed its first "
               "power-on.",
               .storage = kSetup[&SetupValues::self_test_done], .standard = false},
  }};
}

std::vector<Form> AdvancedPages() {
  return {AdvancedPage(),      CpuConfigurationPage(), CpuPowerSavingPage(), PlatformFeaturesPage(),
          OnboardDevicesPage(), GpuCensusPage()};
}

}  // namespace vorn::board::pages
