// The actions behind the exit menu and the hot keys. Those that take a prompt ask it first, unless
// it is null. None of them leaves setup: the caller does that.
#pragma once

#include "engine/flow/confirm_prompt.h"
#include "engine/variables/saving.h"
#include "engine/variables/variable_cache.h"

namespace vorn::engine {

// False when the user declined.
bool LoadPreviousValues(const ConfirmPrompt* prompt = nullptr);

// Also the default of LoadOptimizedDefaultsHook.
void LoadDefaults(const VariableCache& defaults, const ConfirmPrompt* prompt);
// Runs that hook with the standard defaults.
void LoadOptimizedDefaults(const ConfirmPrompt* prompt = nullptr);

// True when everything was stored. The user is told why not, and setup should then stay open.
bool SaveChanges(const ConfirmPrompt* prompt = nullptr);

// Takes an order of option numbers that a boot page arranged, as the order question would have
// left it in the cache, and stores it: disabled options stay disabled where they stand.
EFI_STATUS StoreBootOrder(std::span<const uint16_t> order);

// Both ask, and say whether to leave.
bool SaveAndReset();
bool ExitWithoutSaving();

}  // namespace vorn::engine
