#include "board/forms/assets/pages.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/password_variable.h"

namespace vorn::board::pages {
namespace {

using namespace kit;

const Store<PasswordVariable> kPasswords{EngineVariable(VariableIndex::kPasswords)};
constexpr uint16_t kMinimumPasswordLength = 3;
// A text with this value shows as a line across the page.
constexpr const char* kSeparator = ":--:";

}  // namespace

Form MainPage() {
  return {board_form::kMain, "Main", {
      Subtitle{"System Information"},
      Label{.prompt = "Board", .help = "The board's model.", .value = "ZELTA Q9-ULTRA"},
      Label{.prompt = "Firmware Revision", .help = "The revision of this firmware.",
            .value = "4207"},
      Label{.prompt = "", .help = "", .value = kSeparator},
      Subtitle{"Language and Clock"},
      ForEachOf(kLanguageCodesIndex,
                OneOf{.prompt = "System Language",
                      .help = "The language of the setup screens.",
                      .storage = FirstWordOf(VariableIndex::kLanguage)}),
      Date{.prompt = "System Date",
           .help = "The date of the board's clock, as month/day/year. Set it with the clock "
                   "dialog."},
      Time{.prompt = "System Time",
           .help = "The time of the board's clock, in 24-hour form. Set it with the clock dialog."},
      Subtitle{"Security"},
      Restricted{UserAccess::kGrayedOut, {
          Password{.prompt = "Administrator Password",
                   .help = "Opens every setting. Asked for when setup opens, once it is set.",
                   .storage = kPasswords[&PasswordVariable::administrator],
                   .minimum_length = kMinimumPasswordLength},
      }},
      Password{.prompt = "User Password",
               .help = "Starts the machine and opens some of the settings.",
               .storage = kPasswords[&PasswordVariable::user],
               .minimum_length = kMinimumPasswordLength},
      Ref{.prompt = "Drive Security",
          .help = "Locks a SATA drive with a password of its own.",
          .form = kDriveSecurity},
  }};
}

}  // namespace vorn::board::pages
