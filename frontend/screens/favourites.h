// The pin list: questions from any page of the board's forms, gathered on the favourites tab. F3
// opens the page where they are chosen from a map of the forms. The list is stored in `PinLst`
// when the changes are saved, and starts with a choice of the board's most used questions.
#pragma once

#include <optional>
#include <vector>

#include "frontend/menu/page_lookup.h"
#include "platform/uefi/variable.h"

namespace vorn::frontend {

// Names a question within its form, in every run.
struct [[gnu::packed]] PinlistEntry {
  uint16_t key;
  uint16_t skipped_opcode_count;
  uint16_t form_id;

  bool operator==(const PinlistEntry&) const = default;
};
static_assert(sizeof(PinlistEntry) == 6);

inline constexpr EFI_GUID kPinlistGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
inline constexpr uefi::VariableKey kPinlistVariable{u"PinLst", kPinlistGuid};
// 1 once the user emptied the list, so that the first choice is not put back.
inline constexpr uefi::VariableKey kPinlistClearedVariable{u"CheckFavDelAll", kPinlistGuid};

// Nothing for a value that is not a whole number of entries.
std::optional<std::vector<PinlistEntry>> ParsePinlist(ByteSpan bytes);

// Once in a setup run, when the pages stand: reads the list, or makes the first one, and fills
// the favourites tab.
void LoadPinlist();

const std::vector<PinlistEntry>& PinlistEntries();
// The questions of the list that still exist and may be shown, in its order.
std::vector<ControlPtr> PinnedControls();

// False when it was in the list already.
bool AddPinlistEntry(const engine::ControlInfo& control);
bool RemovePinlistEntry(const engine::ControlInfo& control);
void DeleteAllPinlist();
void RecoverDefaultPinlist();

// Stores the list if it changed since it was read. Only the save that F10 opens calls it.
[[nodiscard]] EFI_STATUS SavePinlist();

// F3, from either mode's window.
void PinlistHotKey();

}  // namespace vorn::frontend
