// What keys and pointer events mean, and the text console's colours: the first members of the
// hooks through which a board can change them.
#pragma once

#include "engine/core/hooks.h"

namespace vorn::post {

// A pattern with both the left and the right bit of a modifier accepts either key.
bool MatchShiftState(uint32_t actual, uint32_t pattern);

// Whether the key is this one, with these modifiers and no others.
bool IsKey(const KeyRecord& key, uint16_t scan_code, char16_t character, uint32_t shift_state = 0);

KeyAction MapKeyToAction(KeyRecord key);
KeyAction MapMouseToAction(const engine::MouseEvent& event);

// The colour table itself, which a page changes while it builds a frame.
engine::ColorAttributes& ColorTable();
// The table with each of its first four pairs swapped, as the controls take it.
void GetColorAttributes(engine::ColorAttributes& colors);

KeyAction RunKeyActionHook(const KeyRecord& key);
KeyAction RunMouseActionHook(const engine::MouseEvent& event);
engine::ColorAttributes RunColorAttributesHook();

}  // namespace vorn::post
