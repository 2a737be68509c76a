// The questions whose options are not in the forms but come from the machine: boot order, driver
// order, legacy device order and language. Each builder gives the control a private copy of its
// IFR with the options in it.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"

namespace vorn::post {

// The option at the list position `selected` becomes the default.
EFI_STATUS BuildBootOrderOptions(engine::ControlInfo& control, size_t selected);
EFI_STATUS BuildDriverOrderOptions(engine::ControlInfo& control, size_t selected);
// For the current legacy group. The question's offset becomes one within that group's entries.
EFI_STATUS BuildLegacyOrderOptions(engine::ControlInfo& control, size_t selected);
// The control moves to the driver's own strings.
EFI_STATUS BuildLanguageOptions(engine::ControlInfo& control);
// For the questions that delete a boot or a driver option: a placeholder first, which deletes
// nothing, then each option that may be deleted, whose value is its number.
EFI_STATUS BuildDeleteOptions(engine::ControlInfo& control);

// A string of that package with the name of the option at that list position.
EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE package, size_t position);
EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE package, size_t position);

}  // namespace vorn::post
