// The setup variables that every board lists, because the engine or the front end knows them by
// their index or expands special questions by them.
#pragma once

#include "tools/forms/storage.h"

namespace vorn::tools::forms {

// Fills the indexes below kFirstFree that nothing here has.
inline const VarStore kUnusedVariable{
    .name = u"Unused", .flags = {VariableFlag::kNeverWritten, VariableFlag::kEngineHeld}};

std::vector<VarStore> EngineVariables();

// The one with that index. Most are a single 16-bit word, or begin with one.
VarStore EngineVariable(VariableIndex index);
inline Field FirstWordOf(VariableIndex index) { return EngineVariable(index).At<uint16_t>(0); }

// Those that only special questions name.
inline constexpr auto kLegacyGroupCountIndex = static_cast<VariableIndex>(13);
inline constexpr auto kLanguageCodesIndex = static_cast<VariableIndex>(14);
inline constexpr auto kSystemAccessIndex = static_cast<VariableIndex>(21);
inline constexpr auto kExitActionIndex = static_cast<VariableIndex>(26);
inline constexpr auto kHealthDriverCountIndex = static_cast<VariableIndex>(27);
inline constexpr auto kHealthControllerCountIndex = static_cast<VariableIndex>(28);
inline constexpr auto kDefaultsLoadedIndex = static_cast<VariableIndex>(29);

}  // namespace vorn::tools::forms
