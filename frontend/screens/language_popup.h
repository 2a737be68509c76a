// The two small lists that drop from the top bars' tools: the language of every text, and the
// board's lighting.
#pragma once

#include "frontend/menu/menu_node.h"

namespace vorn::frontend {

// Each hangs just below `anchor` and closes once an entry is chosen, or on Esc.
void ShowLanguagePopup(MenuNode& anchor);
void ShowLightingPopup(MenuNode& anchor);

// The list's entries and the one chosen at the opening, for the tests.
struct PopupChoices {
  std::vector<std::u16string> names;
  size_t selected = 0;
};
PopupChoices LanguageChoices();
PopupChoices LightingChoices();

// What a choice does: the language is stored at once, the lighting with the other settings.
void ChooseLanguage(size_t index);
void ChooseLighting(size_t index);

}  // namespace vorn::frontend
