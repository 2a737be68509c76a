// The fan control page: a fan's profile, its header's drive, the Manual curve's points, a chassis
// fan's stop at low temperature, and the calibration of all fans.
#pragma once

#include "frontend/menu/layout_record.h"

namespace vorn::frontend {

// Builds the page from the stored settings and shows it over the window that was in front.
void OpenFanPage();

// F6: only from the advanced-mode window.
void FanPageHotKey();

// The ids of the fan page's items, by which its tests find them.
namespace fan_page {

enum Item : ItemId {
  kRoot = 0xA800,
  kBand = 0xA802,
  kChartBackground = 0xA803,
  kGreyedChartBackground = 0xA804,
  kFanColumn = 0xA805,
  kFanList = 0xA806,
  kOptimizeButton = 0xA807,
  kFanSeparator = 0xA808,
  kFanButton = 0xA809,
  kColumnRule = 0xA80A,
  kDriveRow = 0xA80B,
  kDriveSwitch = 0xA80C,
  kGraphArea = 0xA80D,
  kControlsArea = 0xA80E,
  kProfileRow = 0xA80F,
  kStandardButton = 0xA811,
  kSilentButton = 0xA812,
  kTurboButton = 0xA813,
  kFullSpeedButton = 0xA814,
  kManualButton = 0xA815,
  kFanOffToggle = 0xA816,
  kFanOffLabel = 0xA817,
  kEditRow = 0xA818,
  kUndoButton = 0xA819,
  kDriveLabel = 0xA81B,
  kFanName = 0xA81C,
  kApplyButton = 0xA848,
  kExitButton = 0xA84A,
  kTitle = 0xA84B,
  kDescription = 0xA84C,
  kGraph = 0xE000,
  kFirstPoint = 0xE001,
  kScaleLabel = 0xE100,
};

}  // namespace fan_page

}  // namespace vorn::frontend
