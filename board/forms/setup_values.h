// The layout of the board's `Setup` variable. Some bytes are read or written by others at fixed
// places: the driver (board_variables.h), the TPM and compatibility-support modules, the firmware
// update and the tuning wizard. The static_asserts below hold them there.
#pragma once

#include "platform/protocols/board_variables.h"

namespace vorn::board {

// What the compatibility support does with a kind of device's option ROM.
enum class RomPolicy : uint8_t {
  kIgnore = 0,
  kLegacyOnly = 2,
  kUefiFirst = 5,
  kUefiOnly = 6,
};

struct [[gnu::packed]] SetupValues {
  uint8_t memory_profile;
  uint8_t core_ratio_mode;
  uint8_t core_ratio;
  uint8_t virtualization;
  uint8_t fast_boot;
  uint8_t fast_boot_mode;
  uint8_t fan_warning;
  uint8_t boot_num_lock;
  uint8_t self_test_done;  // Only the board reads it.

  // 9-20, 25 and 28-37 are the TPM module's report; setup only shows them.
  uint8_t tpm_interface;
  uint8_t tpm_family;
  uint8_t tpm_vendor;
  uint8_t tpm_firmware;
  uint8_t tpm_active;  // Drives may be sealed to it; a firmware update warns.
  uint8_t tpm_sha1_bank;
  uint8_t tpm_sha256_bank;
  uint8_t tpm_sha384_bank;
  uint8_t tpm_sm3_bank;
  uint8_t tpm_present;
  uint8_t tpm_owned;
  uint8_t tpm_enabled;
  uint8_t ac_power_loss;
  uint8_t erp_ready;
  uint8_t wake_on_lan;
  uint8_t wake_on_rtc;
  uint8_t tpm_pending_operation;
  uint8_t wake_on_usb;
  uint8_t power_led_mode;
  uint8_t tpm_pcr_banks[5];
  uint8_t tpm_supported_banks[4];
  uint8_t tpm_physical_presence;
  uint8_t unused_38[2];
  uint8_t security_device;  // The firmware TPM.

  // The processor.
  uint8_t smt;
  uint8_t cool_and_quiet;
  uint8_t global_c_states;
  uint8_t core_performance_boost;
  uint8_t precision_boost_overdrive;
  uint8_t pbo_limits;
  uint16_t ppt_limit;  // In watts.
  uint16_t tdc_limit;  // In amperes.
  uint16_t edc_limit;
  int16_t curve_optimizer;
  uint8_t thermal_limit;
  uint8_t svm_lock;
  uint8_t iommu;
  uint8_t sme;
  uint8_t downcore;
  uint8_t cppc;
  uint8_t cppc_preferred_cores;
  uint8_t l1_stream_prefetcher;
  uint8_t l2_stream_prefetcher;
  uint8_t power_supply_idle;
  uint8_t unused_65[10];

  // Clocks, voltages and memory.
  uint16_t base_clock;  // In tens of kHz.
  uint8_t spread_spectrum;
  uint8_t core_voltage_mode;
  uint16_t core_voltage;  // In millivolts.
  int16_t core_voltage_offset;
  uint8_t load_line_calibration;
  uint8_t current_capability;
  uint8_t phase_control;
  uint8_t switching_frequency;
  uint16_t soc_voltage;
  uint16_t dram_voltage;
  uint16_t dram_vpp_voltage;
  uint16_t vddg_voltage;
  uint8_t dram_frequency;
  uint8_t fclk_frequency;
  uint8_t uclk_mode;
  uint8_t gear_down_mode;
  uint8_t power_down_mode;
  uint8_t command_rate;
  uint8_t memory_context_restore;
  uint8_t memory_interleaving;
  uint8_t tcl;
  uint8_t trcdrd;
  uint8_t trcdwr;
  uint8_t trp;
  uint8_t tras;
  uint8_t trc;
  uint16_t trfc;
  uint8_t unused_111[9];

  // Chipset and onboard devices.
  uint8_t sata_controller;
  uint8_t sata_mode;
  uint8_t sata_hot_plug[6];
  uint8_t m2_1_link;
  uint8_t m2_2_mode;
  uint8_t pcie_x16_link;
  uint8_t pcie_bifurcation;
  uint8_t above_4g_decoding;
  uint8_t resizable_bar;
  uint8_t sr_iov;
  uint8_t aspm;
  uint8_t primary_display;
  uint8_t integrated_graphics;
  uint8_t uma_frame_buffer;
  uint8_t onboard_lan;
  uint8_t onboard_wlan;
  uint8_t bluetooth;
  uint8_t hd_audio;
  uint8_t front_panel;
  uint8_t serial_port;
  uint8_t usb_legacy;
  uint8_t xhci_hand_off;
  uint8_t usb_mass_storage;
  uint8_t usb_ports;
  uint8_t network_stack;
  uint8_t ipv4_pxe;
  uint8_t ipv6_pxe;
  uint8_t ipv4_http;
  uint8_t ipv6_http;
  uint8_t pxe_retry;
  uint8_t acpi_hpet;
  uint8_t acpi_sleep_state;
  uint8_t unused_157[20];

  // The monitor.
  uint8_t cpu_temperature_warning;
  uint8_t chassis_intrusion;
  uint8_t cpu_fan_warning;
  uint8_t pump_warning;
  uint8_t shutdown_temperature;
  uint8_t unused_182[21];

  // Boot and tools.
  uint8_t boot_logo;
  uint8_t post_delay;
  uint8_t post_report;
  uint8_t option_rom_messages;
  uint8_t wait_for_f1;
  uint8_t boot_sector_warning;
  uint8_t secure_boot;
  uint8_t secure_boot_mode;
  uint8_t os_type;
  uint8_t next_boot_after_failure;
  uint8_t setup_mode_hotkey;
  uint8_t usb_flash_key;
  uint8_t flash_from_network;
  uint8_t profile_slot;
  uint8_t gpu_census;
  uint8_t pcie_slot_power;
  uint8_t text_contrast;
  uint64_t board_serial;
  uint32_t watchdog_timeout;
  char16_t owner_name[20];
  char16_t asset_tag[20];
  uint8_t unused_312[54];

  uint8_t post_notice;
  uint8_t post_notice_pending;
  uint8_t unused_368[70];

  uint8_t csm_support;
  uint8_t csm_launch_state;  // 1 with the compatibility support, 2 without it.
  uint8_t unused_440[4];
  RomPolicy boot_device_control;
  RomPolicy network_roms;
  RomPolicy storage_roms;
  RomPolicy video_roms;
  RomPolicy other_pci_roms;
  uint8_t unused_449[3];

  uint8_t start_in_easy_mode;
  uint8_t tuning_choice;
  uint8_t no_page_slides;
  uint8_t unused_455;
  uint8_t tuning_scenario;
  uint8_t tuning_cooler;
  uint8_t unused_458[9];
};
static_assert(sizeof(SetupValues) == kSetupVariableSize);
static_assert(offsetof(SetupValues, fast_boot) == setup_offset::kFastBoot);
static_assert(offsetof(SetupValues, fast_boot_mode) == setup_offset::kFastBootMode);
static_assert(offsetof(SetupValues, tpm_interface) == 9);
static_assert(offsetof(SetupValues, tpm_active) == 13);
static_assert(offsetof(SetupValues, tpm_present) == 18);
static_assert(offsetof(SetupValues, tpm_enabled) == 20);
static_assert(offsetof(SetupValues, tpm_pending_operation) == 25);
static_assert(offsetof(SetupValues, tpm_pcr_banks) == 28);
static_assert(offsetof(SetupValues, tpm_physical_presence) == 37);
static_assert(offsetof(SetupValues, security_device) == 40);
static_assert(offsetof(SetupValues, post_notice) == setup_offset::kPostNotice);
static_assert(offsetof(SetupValues, post_notice_pending) == setup_offset::kPostNoticePending);
static_assert(offsetof(SetupValues, csm_support) == setup_offset::kCsmSelection);
static_assert(offsetof(SetupValues, csm_launch_state) == setup_offset::kCsmLaunch);
static_assert(offsetof(SetupValues, boot_device_control) == setup_offset::kCsmPolicy);
static_assert(offsetof(SetupValues, network_roms) == setup_offset::kNetworkRoms);
static_assert(offsetof(SetupValues, other_pci_roms) == 448);
static_assert(offsetof(SetupValues, start_in_easy_mode) == setup_offset::kStartInEasyMode);
static_assert(offsetof(SetupValues, tuning_choice) == setup_offset::kTuningChoice);
static_assert(offsetof(SetupValues, no_page_slides) == setup_offset::kNoPageSlides);
static_assert(offsetof(SetupValues, tuning_scenario) == 456);
static_assert(offsetof(SetupValues, tuning_cooler) == 457);

// The lights' variable, which setup lists beside `Setup`.
struct [[gnu::packed]] SetupLedData {
  uint8_t mode;
  uint8_t brightness;
  uint8_t colour;
  uint8_t in_sleep;
};
inline constexpr uefi::VariableKey kSetupLedDataVariable{u"SetupLedData", kSetupGuid};

}  // namespace vorn::board
