// What the user changed since the setup pages first opened in this boot, and the log of the changes
// last saved.
#pragma once

#include <string>
#include <vector>

#include "engine/forms/records.h"
#include "engine/variables/variable_cache.h"
#include "platform/uefi/variable.h"

namespace vorn::frontend {

inline constexpr uefi::VariableKey kBiosEventLog{u"BiosEventLog",
                                                 "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};

// The values to compare against: the cache as it was when the pages first opened in this boot.
void TakeSetupEntryValues();
engine::VariableCache& SetupEntryValues();

// A number as its question shows it, over all of `width` bytes: hexadecimal without a prefix,
// signed only for a signed decimal display.
std::u16string FormatNumberText(uint64_t value, size_t width, uint8_t display);

// "Prompt [before]->[now]" for each shown setting whose value differs from `entry`, the board's,
// other drivers' and each place of the orders, in page order, each line once, in plain text.
std::vector<std::u16string> BuildChangeList(engine::VariableCache& entry);

// For the lists of settings: whether a control is one, its prompt without the blanks at both
// ends, and its value now as its question shows it, without colour tags.
bool IsListedSetting(const engine::ControlInfo& control);
std::u16string SettingPrompt(const engine::ControlInfo& control);
std::u16string CurrentValueText(const engine::ControlInfo& control);

// The stamp and then the lines, each with its terminator.
Bytes FormatEventLog(const EFI_TIME& stamp, const std::vector<std::u16string>& lines);
// The texts of a log, read no further than its size; an unterminated last text still counts.
std::vector<std::u16string> ParseEventLog(ByteSpan log);

}  // namespace vorn::frontend
