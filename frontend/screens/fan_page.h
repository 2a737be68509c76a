// The fan control page: a fan's profile, its header's drive, the Manual curve's points, a chassis
// fan's stop at low temperature, and the calibration of all fans.
#pragma once

namespace vorn::frontend {

// Builds the page from the stored settings and shows it over the window that was in front.
void OpenFanPage();

// F6: only from the advanced-mode window.
void FanPageHotKey();

}  // namespace vorn::frontend
