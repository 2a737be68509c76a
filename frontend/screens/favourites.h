// The pin list: questions from any page of the board's forms, gathered on the favourites tab. F3
// opens the page where they are chosen from a map of the forms. The list is stored in `PinLst`
// when the changes are saved, and starts with a choice of the board's most used questions.
#pragma once

#include <optional>
#include <vector>

#include "frontend/menu/layout_record.h"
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

// The ids of the page's items, by which its tests find them.
namespace favourites {

// The page: the forms' tabs across the top, the map of the chosen form on the left, the list on
// the right, the keys' help and the buttons below.
enum Item : ItemId {
  kShade = 38912,
  kTreeMapTitle = 38916,
  kListTitle = 38917,
  kTabBar = 38919,
  kTab = 38920,
  kMaps = 38921,
  kMap = 38922,
  kEntries = 38924,
  kEntry = 38925,
  kHelp = 38938,
  kRecover = 38939,
  kDeleteAll = 38940,
  kExit = 38941,
  kReference = 38942,
  kQuestion = 38943,
  kCard = 38944,
  kScrollUp = 38928,
  kScrollDown = 38929,
  kExpandToggle = 38930,
};

}  // namespace favourites

}  // namespace vorn::frontend
