// The title and the message of a confirmation or warning box, and the engine's own set of them.
#pragma once

#include "engine/strings/hii_strings.h"
#include "resources/strings/prompts.h"

namespace vorn::engine {

struct ConfirmPrompt {
  std::u16string Title() const { return HiiText(StringsHandle(), title_id); }
  std::u16string Message() const { return HiiText(StringsHandle(), message_id); }
  EFI_HII_HANDLE StringsHandle() const { return handle ? handle : OwnStrings(); }

  EFI_STRING_ID title_id;
  EFI_STRING_ID message_id;
  EFI_HII_HANDLE handle = nullptr;  // Null for the driver's own strings.
};

namespace prompts {

using namespace strings;

inline constexpr ConfirmPrompt kLoadPreviousValues{kLoadPreviousTitle, kLoadPreviousQuestion};
inline constexpr ConfirmPrompt kLoadFailSafeDefaults{kLoadFailSafeTitle, kLoadFailSafeQuestion};
inline constexpr ConfirmPrompt kLoadOptimizedDefaults{kLoadOptimizedTitle, kLoadOptimizedQuestion};
inline constexpr ConfirmPrompt kSaveValues{kSaveValuesTitle, kSaveQuestion};
inline constexpr ConfirmPrompt kSaveAndExit{kSaveAndExitTitle, kSaveAndExitQuestion};
inline constexpr ConfirmPrompt kExitWithoutSaving{kExitWithoutSavingTitle,
                                                  kExitWithoutSavingQuestion};
inline constexpr ConfirmPrompt kSaveAndReset{kSaveAndResetTitle, kSaveAndResetQuestion};
inline constexpr ConfirmPrompt kResetWithoutSaving{kResetWithoutSavingTitle,
                                                   kResetWithoutSavingQuestion};
inline constexpr ConfirmPrompt kGeneralHelp{kTextHelpTitle, kTextHelpKeys};
inline constexpr ConfirmPrompt kSaveUserDefaults{kSaveUserDefaultsTitle, kSaveQuestion};
inline constexpr ConfirmPrompt kRestoreUserDefaults{kRestoreUserDefaultsTitle,
                                                    kRestoreUserDefaultsQuestion};
inline constexpr ConfirmPrompt kInvalidPassword{kErrorTitle, kInvalidPasswordMessage};
inline constexpr ConfirmPrompt kClearOldPassword{kWarningTitle, kClearOldPasswordQuestion};
inline constexpr ConfirmPrompt kClearOld{kWarningTitle, kClearOldPrefix};
inline constexpr ConfirmPrompt kSecureBootShell{kWarningTitle, kSecureBootShellMessage};
inline constexpr ConfirmPrompt kInvalidInputRange{kErrorTitle, kInvalidInputRangeMessage};
inline constexpr ConfirmPrompt kReservedBootOption{kWarningTitle, kReservedBootOptionMessage};
inline constexpr ConfirmPrompt kReservedBootOptionName{kWarningTitle, kReservedBootNameMessage};
inline constexpr ConfirmPrompt kIncompleteBootOption{kWarningTitle, kIncompleteBootOptionMessage};
inline constexpr ConfirmPrompt kIncompleteDriverOption{kWarningTitle,
                                                       kIncompleteDriverOptionMessage};

}  // namespace prompts
}  // namespace vorn::engine
