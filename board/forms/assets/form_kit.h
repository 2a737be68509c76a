// What the board's pages share: their stores, and the shapes that many of their questions take.
#pragma once

#include <string>

#include "board/forms/setup_values.h"
#include "tools/forms/engine_variables.h"
#include "tools/forms/forms.h"

namespace vorn::board::kit {

using namespace tools::forms;

inline const Store<SetupValues> kSetup{EngineVariable(VariableIndex::kSetup)};

inline const std::vector<Choice> kOnOff = {{"Disabled", 0}, {"Enabled", 1}};
inline const std::vector<Choice> kAutoOnOff = {{"Auto", 0}, {"Disabled", 1}, {"Enabled", 2}};

// A question of two or three states that shows as a drop-down.
inline OneOf Switch(Text prompt, Text help, Field storage, Number standard,
                    std::vector<Choice> options = kOnOff, uint8_t flags = 0) {
  return {.prompt = std::move(prompt),
          .help = std::move(help),
          .storage = std::move(storage),
          .options = std::move(options),
          .standard = standard,
          .flags = flags};
}

// An option drawn in its own colours, ARGB: "[:C 07 FFFFFFFF FF2E7D32 Enabled".
inline Choice Coloured(const std::string& text, uint32_t ink, uint32_t fill, Number value) {
  constexpr int kLengthDigits = 2;
  constexpr int kColourDigits = 8;
  char tag[32];
  std::snprintf(tag, sizeof tag, "[:C %0*zX %0*X %0*X ", kLengthDigits, text.size(), kColourDigits,
                ink, kColourDigits, fill);
  return {tag + text, value};
}

// Muted, so that a state reads as a tag on the dark page and not as a warning light: a light tint
// of each colour on a dark shade of it.
inline constexpr uint32_t kGreenInk = 0xFFA5D6A7;
inline constexpr uint32_t kGreenShade = 0xFF223B2B;
inline constexpr uint32_t kRedInk = 0xFFEF9A9A;
inline constexpr uint32_t kRedShade = 0xFF3F2426;

// The third option of a three-option readout that shows a state: "[:S 0C R    ]Not detected".
inline Choice Status(const std::string& text, bool alarm, Number value) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "[:S %02zX %c    ]", text.size(), alarm ? 'R' : 'W');
  return {tag + text, value};
}

// One row for each entry that the variable counts.
inline Item ForEachOf(VariableIndex count, Item row) {
  return SuppressIf{FirstWordOf(count) == kEveryEntry, {std::move(row)}};
}

// The one row of a special question for that entry.
inline Item EntryOf(VariableIndex count, uint16_t entry, Item row) {
  return SuppressIf{FirstWordOf(count) == entry, {std::move(row)}};
}

}  // namespace vorn::board::kit
