// The board's own form set, as far as the driver knows it.
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn {

inline constexpr EFI_GUID kBoardFormSetGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;
inline constexpr uint16_t kBoardFormSetClass = 1;

namespace board_form {
inline constexpr EFI_FORM_ID kTop = 10001;  // Never shown. It leads to the tabs.
inline constexpr EFI_FORM_ID kFavorites = 10003;
inline constexpr EFI_FORM_ID kMain = 10004;
inline constexpr EFI_FORM_ID kTuning = 10009;
inline constexpr EFI_FORM_ID kAdvanced = 10010;
inline constexpr EFI_FORM_ID kMonitor = 10013;
inline constexpr EFI_FORM_ID kBoot = 10015;
inline constexpr EFI_FORM_ID kTools = 10017;
inline constexpr EFI_FORM_ID kExit = 10018;
inline constexpr EFI_FORM_ID kWithoutTab = 10019;  // Reached only through links.
inline constexpr EFI_FORM_ID kNeverShown = 10005;  // The board's own; setup makes no page of it.
inline constexpr EFI_FORM_ID kGpuCensus = 10355;   // Its rows are the graphics slots.
inline constexpr EFI_FORM_ID kDramTiming = 10412;  // Its rows show the timings beside them.

inline constexpr EFI_FORM_ID kTabs[] = {kFavorites, kMain, kTuning, kAdvanced,
                                        kMonitor,   kBoot, kTools,  kExit};
}  // namespace board_form

// The ids that the exit page's links carry, and that the front end runs.
enum class ExitAction : uint16_t {
  kSaveAndExit = 1,
  kExitWithoutSaving = 2,
  kSaveValues = 3,
  kLoadPreviousValues = 4,
  kLoadOptimizedDefaults = 5,
  kSaveUserDefaults = 6,
  kRestoreUserDefaults = 7,
  kSaveAndReset = 9,
  kResetWithoutSaving = 10,
  kOpenFlashUtility = 0x27,
  // Carried only by setup's own boxes.
  kSaveBootOrder = 15,     // The back button of the boot order page.
  kLeaveToFrontPage = 16,  // Esc: discards, and goes to the front page.
  kGeneralHelp = 20,
  kNotice = 21,
  kModalAnswer = 22,   // A box that another part waits on for its answer.
  kLeaveBbsMenu = 24,  // The back button of the BBS menu.
};

}  // namespace vorn
