// Easy mode: one page that tells the machine's state at a glance (processor, memory, drives,
// temperatures, fans) and offers the few choices most people want: the tuning, the memory
// profile and the boot order. F7 switches between it and the advanced mode.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "frontend/menu/menu_node.h"

namespace vorn::frontend {

// Once in a setup run, after the advanced-mode window.
void FillQvModePage();

// Null until it is built.
MenuNode* EasyModeTree();

// Reads everything it shows again and makes it the current tree.
void EnterQvMode();
// Back to the advanced mode, as it was left. Carries the dragged boot order and the tuning choice
// into the engine's values.
void LeaveQvMode();

// The fan page changed the curves: the chart draws them anew when easy mode next shows.
void MarkEasyModeFanChartStale();

// Both modes read their texts and values again, as after a new language or a change elsewhere.
void RefreshBothModes();

// True when `Setup` asks for setup to open in easy mode.
bool StartsInEasyMode();

// The dragged boot order goes into the engine's cached `BootOrder`, once: afterwards nothing is
// pending, so that later edits and loaded defaults are not overwritten by it.
void TakeOverPendingBootOrder();
// Forgets it, as loading the defaults does.
void DropPendingBootOrder();
bool HasPendingBootOrder();

// The whole order with the shown entries put in their new order, in the places that shown
// entries had; every other entry stays where it was. Nothing when `moved` is not a rearrangement
// of `shown`.
std::optional<std::vector<uint16_t>> MergeShownOrder(std::span<const uint16_t> order,
                                                     std::span<const uint16_t> shown,
                                                     std::span<const uint16_t> moved);

// The tuning selector's steps over `count` choices. The last choice, Customized, is never
// reached by them: it stands for settings made by hand. On a processor that cannot run the
// power-saving profile the steps pass it by.
uint8_t NextTuningChoice(uint8_t choice, uint8_t count, bool power_saving_excluded);
uint8_t PreviousTuningChoice(uint8_t choice, uint8_t count, bool power_saving_excluded);

// Hot keys and buttons of both modes. F4: the lighting list under the shown mode's button. F7:
// the other mode. F10: the save-and-exit dialog, with what easy mode holds taken over first.
void LightingHotKey();
void ModeSwitchHotKey();
void SaveExitHotKey();
// Easy mode's F5 and defaults button: asked before the dragged boot order is dropped.
void QvDefaultsButton();

}  // namespace vorn::frontend
