#include "frontend/screens/update_method.h"

#include "frontend/menu/menu_tree.h"
#include "frontend/screens/dialog_frame.h"
#include "resources/strings/net_update.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;

using enum update_method::Item;

enum Choice : uint8_t { kByStorage = 1, kByInternet = 2 };

constexpr int32_t kCardWidth = 560;
constexpr int32_t kCardHeight = 240;
constexpr int32_t kChoiceWidth = 232;
constexpr int32_t kChoiceTop = dialog::kMessageTop + 5 * theme::kGrid;
constexpr int32_t kSecondChoiceX = dialog::kInset + kChoiceWidth + 2 * theme::kGrid;

constexpr LayoutRecord kMethodLayout[] = {
    dialog::Shade(kShade),
    dialog::Card(kCard, kShade, kCardWidth, kCardHeight),
    dialog::Heading(kTitle, kCard, kCardWidth, strings::kLiveMethodTitle),
    dialog::Message(kText, kCard, kCardWidth, 3 * theme::kGrid, strings::kLiveMethodText),
    {kStorage,
     kCard,
     kButton,
     {dialog::kInset, kChoiceTop, kChoiceWidth, 0},
     theme::kButton,
     strings::kLiveMethodStorage,
     nullptr,
     dialog::kTakesFocus},
    {kInternet,
     kCard,
     kButton,
     {kSecondChoiceX, kChoiceTop, kChoiceWidth, 0},
     theme::kButton,
     strings::kLiveMethodInternet,
     nullptr,
     dialog::kTakesFocus},
    {kNext,
     kCard,
     kButton,
     {kCardWidth - dialog::kInset - theme::kPushButtonWidth, dialog::ButtonTop(kCardHeight), 0, 0},
     theme::kPrimaryButton,
     strings::kLiveNextButton,
     nullptr,
     dialog::kTakesFocus},
};

// The choice that Next, or a second press, carries out keeps the accent when the focus moves on.
void ShowChoice(MenuNode& tree, uint8_t pending) {
  for (const auto& [id, choice] : {std::pair{kStorage, kByStorage}, {kInternet, kByInternet}}) {
    MenuNode& button = tree[id];
    button.AddAttributes(choice == pending ? toolkit::AttributeList(theme::kChosenText)
                                           : toolkit::AttributeList(theme::kControlText));
  }
  ApplyTreeChanges(&tree);
}

}  // namespace

MenuTree BuildUpdateMethodPopup(UpdateMethodChoices choices) {
  MenuTree tree = BuildMenuTree(kMethodLayout);
  tree->is_popup = true;
  auto state = std::make_shared<TwoPressChoice>();
  auto act = [state, choices = std::move(choices)](std::optional<uint8_t> choice) {
    if (!choice) return;
    if (*choice == kByStorage && choices.storage) choices.storage();
    if (*choice == kByInternet && choices.internet) choices.internet();
  };
  MenuNode& root = *tree;
  const auto press = [state, act, &root](uint8_t choice) {
    const std::optional<uint8_t> done = state->Press(choice);
    ShowChoice(root, state->pending());
    act(done);
  };
  (*tree)[kStorage].item().on_commit = [press](const auto&) { press(kByStorage); };
  (*tree)[kInternet].item().on_commit = [press](const auto&) { press(kByInternet); };
  (*tree)[kNext].item().on_commit = [state, act](const auto&) { act(state->Next()); };
  return tree;
}

ItemId UpdateMethodFirstChoice() { return kStorage; }

}  // namespace vorn::frontend
