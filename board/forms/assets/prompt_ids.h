// Prompts that others know by their string id: the favourites' first entries and the readouts
// beside the tuning questions.
#pragma once

#include <cstdint>

namespace vorn::board::prompt {

// Tuning.
inline constexpr uint16_t kCoreVoltage = 1880;
inline constexpr uint16_t kCoreVoltageOffset = 1883;
inline constexpr uint16_t kLoadLineCalibration = 1884;
inline constexpr uint16_t kCurrentCapability = 1887;
inline constexpr uint16_t kPhaseControl = 1890;
inline constexpr uint16_t kSocVoltage = 1979;
inline constexpr uint16_t kVddgVoltage = 1982;
inline constexpr uint16_t kDramVoltage = 1985;
inline constexpr uint16_t kDramVppVoltage = 2004;
inline constexpr uint16_t kDramFrequency = 2016;
inline constexpr uint16_t kPrecisionBoost = 2062;

// The memory controller's timings, beside the questions that set them.
inline constexpr uint16_t kCasLatency = 0x800;
inline constexpr uint16_t kRasToCasRead = 0x802;
inline constexpr uint16_t kRasToCasWrite = 0x804;
inline constexpr uint16_t kRowPrecharge = 0x806;
inline constexpr uint16_t kRowCycle = 0x808;
inline constexpr uint16_t kActiveToPrecharge = 0x82E;

// Advanced, boot and the processor's sub-pages.
inline constexpr uint16_t kSmt = 196;
inline constexpr uint16_t kSataMode = 506;
inline constexpr uint16_t kAbove4GDecoding = 2959;
inline constexpr uint16_t kFastBoot = 38;
inline constexpr uint16_t kCsmSupport = 1215;
inline constexpr uint16_t kSecureBoot = 2358;
inline constexpr uint16_t kIommu = 36;
inline constexpr uint16_t kCppc = 1814;

}  // namespace vorn::board::prompt
