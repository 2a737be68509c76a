/*
 * Builds the Tuning tab's form and the memory timing form below it. Small helpers make the
 * drop-downs: AutoOr lists a range of values behind an Auto entry, Rail and Timing wrap such a
 * list into a voltage or a timing question, and MemorySpeeds makes the list of transfer rates. The
 * answers go to fields of kSetup, apart from two memory-profile questions that write single bytes
 * of kOcmr. Conditions on some of those same fields hide or grey the questions that do not apply
 * to the chosen mode.
 */
#include "board/forms/assets/pages.h"
#include "board/forms/assets/prompt_ids.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/tuning_variables.h"

namespace vorn::board::pages {
namespace {

using namespace kit;

// The value behind Auto in the lists of AutoOr and MemorySpeeds, and the standard of the questions
// that use them. The lists written out by hand spell it as 0, so the two must stay equal.
constexpr int kAuto = 0;

// The memory-profile bytes that the profile choice drives.
struct [[gnu::packed]] OcmrSettings {
  // As long as the offset of the next field, which puts profile_timing exactly there.
  uint8_t unused_0[ocmr_offset::kProfileTiming];
  uint8_t profile_timing;
  // Fills the gap between the two fields; the 1 taken off is profile_timing's own byte. With
  // offsets 2 and 5, for example, 5 - 2 - 1 = 2 bytes lie between them, at 3 and 4.
  uint8_t unused_9[ocmr_offset::kProfileEnable - ocmr_offset::kProfileTiming - 1];
  uint8_t profile_enable;
  // No question reaches these bytes, but they count towards the struct's size, which is
  // kProfileEnable + 1 + 18 bytes.
  uint8_t unused_14[18];
};
// Stops the build when a field is added, widened or moved so that this one leaves its offset.
// Otherwise the timing page's question would quietly change a different byte of the variable.
static_assert(offsetof(OcmrSettings, profile_timing) == ocmr_offset::kProfileTiming);
static_assert(offsetof(OcmrSettings, profile_enable) == ocmr_offset::kProfileEnable);

// Name and vendor come from the shared description of the variable, so the questions reach the
// same one as its other users. Only the first two questions of DramTimingPage store here.
const Store<OcmrSettings> kOcmr{{.name = kOcmrSettingsVariable.name,
                                 .guid = kOcmrSettingsVariable.vendor,
                                 .kind = StoreKind::kEfiVariable}};

// Auto, then each value from `first` to `last` by `step`, labelled by `label`.
template <typename Label>
std::vector<Choice> AutoOr(int first, int last, int step, Label label) {
  // Auto comes first and is there even when the range is empty, that is when `first` lies above
  // `last`.
  std::vector<Choice> options = {{"Auto", kAuto}};
  // The value itself is stored, not its place in the list. `step` must be positive or the loop
  // does not end, and the range must leave out 0, which already means Auto. `last` is offered only
  // when the steps land on it: 300 to 500 by 50 gives 300, 350, 400, 450 and 500, while a `last`
  // of 490 would end at 450.
  for (int value = first; value <= last; value += step) options.push_back({label(value), value});
  return options;
}

std::string Millivolts(int millivolts) {
  char text[16];
  // The padding to three digits keeps the zeros after the point: 1025 becomes "1.025V", where a
  // plain %d would give "1.25V". This holds for values from 0 up, as a negative remainder would
  // bring its own minus sign behind the point.
  std::snprintf(text, sizeof text, "%d.%03dV", millivolts / 1000, millivolts % 1000);
  return text;
}

std::string Cycles(int cycles) { return std::to_string(cycles); }

// A rail chosen from a drop-down of its voltages; the current one shows beside it.
OneOf Rail(Text prompt, Text help, Field storage, int low, int high, int step) {
  // The stored number is in millivolts, with 0 for Auto. The SoC rail's 1000 to 1300 by 25 gives
  // 13 voltages, from "1.000V" to "1.300V", and Auto before them. `high` should be a whole number
  // of steps above `low`, or it drops out of the list.
  return {.prompt = std::move(prompt),
          .help = std::move(help),
          .storage = std::move(storage),
          .options = AutoOr(low, high, step, Millivolts),
          .standard = kAuto,
          .flags = kResetRequired};
}

// A memory timing in clock cycles; the one the controller runs with shows beside it.
OneOf Timing(Text prompt, Text help, Field storage, int low, int high) {
  // Both ends are offered, since the step is 1: 22 to 56 makes 35 timings and Auto. The stored
  // number is the count of cycles itself.
  return {.prompt = std::move(prompt),
          .help = std::move(help),
          .storage = std::move(storage),
          .options = AutoOr(low, high, 1, Cycles),
          .standard = kAuto};
}

// Unlike the lists of AutoOr, this one stores a running code and not the speed, so whoever reads
// dram_frequency has to turn the code back into a rate.
std::vector<Choice> MemorySpeeds() {
  constexpr int kSlowest = 4800;
  constexpr int kFastest = 8000;
  constexpr int kStep = 200;
  std::vector<Choice> options = {{"Auto", kAuto}};
  // Codes start at 1 because 0 is Auto. 4800 gets 1, 5000 gets 2, 6000 gets 7 and 8000 gets 17. A
  // new slowest speed or another step would shift the codes, and a stored choice would then mean
  // another speed; a higher top speed only adds codes at the end.
  for (int speed = kSlowest, code = 1; speed <= kFastest; speed += kStep, ++code) {
    options.push_back({"DDR5-" + std::to_string(speed), code});
  }
  return options;
}

Form TuningPage() {
  // Used as the question's storage and in the condition below it, so that Core Ratio shows only
  // while this mode is Manual.
  const Field ratio_mode = kSetup[&SetupValues::core_ratio_mode];
  const Field voltage_mode = kSetup[&SetupValues::core_voltage_mode];
  // These numbers are stored in core_voltage_mode, so their order must stay: Auto 0, Manual 1,
  // Offset 2.
  enum VoltageMode { kAutoVoltage, kManualVoltage, kOffsetVoltage };
  // The boost conditions are nested. With precision_boost_overdrive at 2 the whole block is
  // hidden; at 3 it shows, but PPT, TDC and EDC stay grey until pbo_limits is 2. The voltage
  // questions behave differently from each other: in Auto the override is hidden and the offset is
  // grey, in Manual the override shows and the offset is still grey, in Offset the override is
  // hidden and the offset can be edited. Prompts paired with a prompt:: id must keep it, as the
  // readouts and favourites find them by it.
  return {board_form::kTuning, "Tuning", {
      OneOf{.prompt = "Memory Profile",
            .help = "Runs the memory at its standard speed, or at one of the speeds it is sold "
                    "for. Custom shows that its timings were changed by hand.",
            .storage = kSetup[&SetupValues::tuning_choice],
            .options = {{"Standard", 0}, {"Profile 1", 1}, {"Profile 2", 2}, {"Custom", 3}},
            .standard = 0,
            .flags = kResetRequired},
      OneOf{.prompt = {"DRAM Frequency", prompt::kDramFrequency},
            .help = "The memory's transfer rate. Auto takes the rate of the profile above.",
            .storage = kSetup[&SetupValues::dram_frequency],
            .options = MemorySpeeds(),
            .standard = kAuto,
            .flags = kResetRequired},
      Switch({"Precision Boost Overdrive", prompt::kPrecisionBoost},
             "Lets the processor boost beyond its rated power while cooling allows. Advanced "
             "shows the limits.",
             kSetup[&SetupValues::precision_boost_overdrive], kAuto,
             {{"Auto", 0}, {"Disabled", 1}, {"Enabled", 2}, {"Advanced", 3}}),
      SuppressIf{kSetup[&SetupValues::precision_boost_overdrive] != 3, {
          Switch("PBO Limits", "Which power limits the boost keeps to.",
                 kSetup[&SetupValues::pbo_limits], kAuto,
                 {{"Auto", 0}, {"Board Limits", 1}, {"Manual", 2}}),
          GrayOutIf{kSetup[&SetupValues::pbo_limits] != 2, {
              Numeric{.prompt = "PPT Limit",
                      .help = "The package's power limit, in watts.",
                      .storage = kSetup[&SetupValues::ppt_limit],
                      .minimum = 45, .maximum = 400, .step = 5, .standard = 142},
              Numeric{.prompt = "TDC Limit",
                      .help = "The current that the voltage regulator may give for long, in "
                              "amperes.",
                      .storage = kSetup[&SetupValues::tdc_limit],
                      .minimum = 30, .maximum = 300, .step = 5, .standard = 110},
              Numeric{.prompt = "EDC Limit",
                      .help = "The current that the voltage regulator may give in peaks, in "
                              "amperes.",
                      .storage = kSetup[&SetupValues::edc_limit],
                      .minimum = 30, .maximum = 300, .step = 5, .standard = 170},
          }},
          Numeric{.prompt = "Curve Optimizer",
                  .help = "Moves every core's voltage curve by this many steps. Negative "
                          "values lower the voltage; too low makes the machine unstable.",
                  .storage = kSetup[&SetupValues::curve_optimizer],
                  .minimum = -50, .maximum = 30, .display = Display::kSigned, .standard = 0},
          Numeric{.prompt = "Thermal Limit",
                  .help = "The temperature, in degrees Celsius, at which boosting stops. 0 keeps "
                          "the processor's own.",
                  .storage = kSetup[&SetupValues::thermal_limit],
                  .maximum = 95, .standard = 0},
      }},
      Subtitle{"Clocks"},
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
      Numeric{.prompt = "Base Clock",
              .help = "The reference clock in hundredths of a megahertz; 10000 is 100 MHz. "
                      "Every other clock follows it.",
              .storage = kSetup[&SetupValues::base_clock],
              .minimum = 9000, .maximum = 20000, .step = 5, .standard = 10000,
              .flags = kResetRequired},
      Switch("Spread Spectrum", "Spreads the clock's energy over nearby frequencies, for less "
             "radio noise. Turn it off for high base clocks.",
             kSetup[&SetupValues::spread_spectrum], 1),
      Subtitle{"Voltages"},
      OneOf{.prompt = {"CPU Core Voltage", prompt::kCoreVoltage},
            .help = "How the cores' voltage is set. The voltage the cores run with now shows "
                    "beside it.",
            .storage = voltage_mode,
            .options = {{"Auto", kAutoVoltage}, {"Manual Mode", kManualVoltage},
                        {"Offset Mode", kOffsetVoltage}},
            .standard = kAutoVoltage},
      SuppressIf{voltage_mode != kManualVoltage, {
          Numeric{.prompt = "CPU Core Voltage Override",
                  .help = "The cores' voltage in millivolts.",
                  .storage = kSetup[&SetupValues::core_voltage],
                  .minimum = 750, .maximum = 1550, .step = 5, .standard = 1100},
      }},
      GrayOutIf{voltage_mode != kOffsetVoltage, {
          Numeric{.prompt = {"CPU Core Voltage Offset", prompt::kCoreVoltageOffset},
                  .help = "Added to the voltage that the processor asks for, in millivolts.",
                  .storage = kSetup[&SetupValues::core_voltage_offset],
                  .minimum = -300, .maximum = 300, .step = 5, .display = Display::kSigned,
                  .standard = 0},
      }},
      Rail({"SoC Voltage", prompt::kSocVoltage},
           "The voltage of the memory controller and the fabric.",
           kSetup[&SetupValues::soc_voltage], 1000, 1300, 25),
      Rail({"VDDG Voltage", prompt::kVddgVoltage}, "The voltage of the links between the dies.",
           kSetup[&SetupValues::vddg_voltage], 800, 1100, 25),
      Rail({"DRAM Voltage", prompt::kDramVoltage}, "The memory modules' voltage.",
           kSetup[&SetupValues::dram_voltage], 1100, 1450, 10),
      Rail({"DRAM VPP Voltage", prompt::kDramVppVoltage},
           "The memory modules' word-line voltage.", kSetup[&SetupValues::dram_vpp_voltage],
           1800, 2000, 10),
      Subtitle{"Power Delivery"},
      Switch({"CPU Load-Line Calibration", prompt::kLoadLineCalibration},
             "How much the core voltage may sag under load. Higher levels hold it firmer.",
             kSetup[&SetupValues::load_line_calibration], kAuto,
             AutoOr(1, 8, 1, [](int level) { return "Level " + std::to_string(level); })),
      Switch({"CPU Current Capability", prompt::kCurrentCapability},
             "How much current the regulator gives before it protects itself.",
             kSetup[&SetupValues::current_capability], kAuto,
             AutoOr(100, 140, 10, [](int percent) { return std::to_string(percent) + "%"; })),
      Switch({"CPU Power Phase Control", prompt::kPhaseControl},
             "How many of the regulator's phases work at light load.",
             kSetup[&SetupValues::phase_control], kAuto,
             {{"Auto", 0}, {"Standard", 1}, {"Optimized", 2}, {"Extreme", 3}}),
      Switch("VRM Switching Frequency", "Faster switching answers load changes sooner but "
             "warms the regulator.",
             kSetup[&SetupValues::switching_frequency], kAuto,
             AutoOr(300, 500, 50, [](int khz) { return std::to_string(khz) + " kHz"; })),
      Subtitle{"More"},
      Ref{.prompt = "DRAM Timing Control",
          .help = "The memory's timings, and those it runs with now.",
          .form = kDramTiming},
  }};
}

// Draws on two stores: the Profile section writes kOcmr, everything below it kSetup. The timings
// do not check one another, so each accepts its whole range whatever the rest hold. FCLK stores
// its clock in megahertz, 1600 to 2400 by 100, whereas the DRAM frequency on the tab above stores
// a code.
Form DramTimingPage() {
  return {kDramTiming, "DRAM Timing Control", {
      Subtitle{"Profile"},
      Checkbox{.prompt = "Standard Timings",
               .help = "Runs the memory with the timings of its standard speed.",
               .storage = kOcmr[&OcmrSettings::profile_enable],
               .standard = true},
      Switch("Profile Timings", "Which of the module's profiles gives the timings.",
             kOcmr[&OcmrSettings::profile_timing], 0, {{"Profile 1", 0}, {"Profile 2", 1}}),
      Subtitle{"Primary Timings"},
      Timing({"CAS Latency (tCL)", prompt::kCasLatency},
             "Cycles from a read command to the first data.", kSetup[&SetupValues::tcl], 22, 56),
      Timing({"RAS to CAS Read (tRCDRD)", prompt::kRasToCasRead},
             "Cycles from opening a row to reading it.", kSetup[&SetupValues::trcdrd], 22, 56),
      Timing({"RAS to CAS Write (tRCDWR)", prompt::kRasToCasWrite},
             "Cycles from opening a row to writing it.", kSetup[&SetupValues::trcdwr], 22, 56),
      Timing({"Row Precharge (tRP)", prompt::kRowPrecharge},
             "Cycles to close a row before the next opens.", kSetup[&SetupValues::trp], 22, 56),
      Timing({"Active to Precharge (tRAS)", prompt::kActiveToPrecharge},
             "Cycles that a row stays open at least.", kSetup[&SetupValues::tras], 30, 126),
      Timing({"Row Cycle (tRC)", prompt::kRowCycle},
             "Cycles between two openings of one bank.", kSetup[&SetupValues::trc], 52, 200),
      Numeric{.prompt = "Refresh Cycle (tRFC)",
              .help = "Cycles that a refresh takes. 0 is Auto.",
              .storage = kSetup[&SetupValues::trfc],
              .maximum = 1023, .standard = 0},
      Subtitle{"Controller"},
      Switch("UCLK DIV1 Mode", "Runs the memory controller at the memory's clock instead of "
             "half of it.",
             kSetup[&SetupValues::uclk_mode], kAuto,
             {{"Auto", 0}, {"UCLK=MEMCLK", 1}, {"UCLK=MEMCLK/2", 2}}),
      Switch("FCLK Frequency", "The fabric's clock.", kSetup[&SetupValues::fclk_frequency], kAuto,
             AutoOr(1600, 2400, 100, [](int mhz) { return std::to_string(mhz) + " MHz"; })),
      Switch("Command Rate", "Cycles between selecting a module and its command.",
             kSetup[&SetupValues::command_rate], kAuto, {{"Auto", 0}, {"1T", 1}, {"2T", 2}}),
      Switch("Gear Down Mode", "Eases the command bus at high speeds.",
             kSetup[&SetupValues::gear_down_mode], kAuto, kAutoOnOff),
      Switch("Power Down Mode", "Lets idle modules sleep.",
             kSetup[&SetupValues::power_down_mode], kAuto, kAutoOnOff),
      Switch("Memory Context Restore", "Keeps the trained memory settings, for quicker starts.",
             kSetup[&SetupValues::memory_context_restore], kAuto, kAutoOnOff),
      Switch("Memory Interleaving", "Spreads consecutive addresses over the channels.",
             kSetup[&SetupValues::memory_interleaving], kAuto,
             {{"Auto", 0}, {"Channel", 1}, {"Disabled", 2}}),
  }};
}

}  // namespace

// The tab's form comes first, then the one that its DRAM Timing Control link opens. Leaving out
// the second would leave that link without a target here.
std::vector<Form> TuningPages() { return {TuningPage(), DramTimingPage()}; }

}  // namespace vorn::board::pages
