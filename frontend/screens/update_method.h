// The pop-up over the flash page that asks how to update: from a storage device or over the
// internet. Each choice takes two presses, the first marking it; Next carries out a marked one.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "frontend/menu/layout_record.h"
#include "frontend/menu/menu_node.h"

namespace vorn::frontend {

// The choice buttons of the update's pop-ups: the first press marks a choice, a second press of
// the same one, or Next while one is marked, carries it out.
class TwoPressChoice {
 public:
  // The choice to carry out now, if this press completes one.
  std::optional<uint8_t> Press(uint8_t choice) {
    if (pending_ != choice) {
      pending_ = choice;
      return std::nullopt;
    }
    return Take();
  }
  std::optional<uint8_t> Next() {
    if (pending_ == kNone) return std::nullopt;
    return Take();
  }
  void Clear() { pending_ = kNone; }
  uint8_t pending() const { return pending_; }

 private:
  static constexpr uint8_t kNone = 0;
  uint8_t Take() { return std::exchange(pending_, kNone); }

  uint8_t pending_ = kNone;
};

struct UpdateMethodChoices {
  std::function<void()> storage;
  std::function<void()> internet;
};

// The tree, to be kept while it is shown; the choices close it first.
MenuTree BuildUpdateMethodPopup(UpdateMethodChoices choices);
// Where the focus starts.
ItemId UpdateMethodFirstChoice();

// The ids of the update method pop-up's items, by which its tests find them.
namespace update_method {

enum Item : ItemId {
  kShade = 0xAB025,
  kCard = 0xAB026,
  kTitle = 0xAB027,
  kText = 0xAB028,
  kStorage = 0xAB029,
  kInternet = 0xAB02A,
  kNext = 0xAB02B,
};

}  // namespace update_method

}  // namespace vorn::frontend
