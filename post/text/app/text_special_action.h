// The board's special controls as the text setup carries them out: boot an entry now, run an exit
// action, call the board's driver, pick a legacy group or a drive, or launch a program.
#pragma once

#include <optional>

#include "engine/forms/records.h"

namespace vorn::post {

// What the text setup is asked to do afterwards.
struct TextAppRequests {
  std::optional<bool> exit;  // Leave, with the answer of the save.
  bool redraw = false;       // The screen was given away and must be drawn anew.
};

// True when the text setup must leave or redraw. A control that is no special one does nothing.
bool RunTextSpecialAction(engine::ControlInfo& control, TextAppRequests& requests);

}  // namespace vorn::post
