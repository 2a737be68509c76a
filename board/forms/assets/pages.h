// The forms of the board's form set, one function for each tab and its sub-pages.
#pragma once

#include "board/forms/assets/form_kit.h"
#include "platform/protocols/board_forms.h"

namespace vorn::board::pages {

// Form ids of the pages below the tabs.
inline constexpr EFI_FORM_ID kCpuConfiguration = 10038;
inline constexpr EFI_FORM_ID kCpuPowerSaving = 10076;
inline constexpr EFI_FORM_ID kPlatformFeatures = 10083;
inline constexpr EFI_FORM_ID kGpuCensus = board_form::kGpuCensus;
inline constexpr EFI_FORM_ID kDramTiming = board_form::kDramTiming;
inline constexpr EFI_FORM_ID kLighting = 10042;
// The drivers that report their health, and one driver's controllers.
inline constexpr EFI_FORM_ID kDriverHealth = 10022;
inline constexpr EFI_FORM_ID kHealthControllers = 10023;
// Reached from the main page only.
inline constexpr EFI_FORM_ID kDriveSecurity = 10027;

using kit::Form;

Form MainPage();
std::vector<Form> TuningPages();
std::vector<Form> AdvancedPages();
Form MonitorPage();
Form BootPage();
Form DriveSecurityPage();
std::vector<Form> DriverHealthPages();
Form NeverShownPage();
std::vector<Form> ToolsPages();
Form ExitPage();

}  // namespace vorn::board::pages
