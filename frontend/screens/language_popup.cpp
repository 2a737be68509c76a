#include "frontend/screens/language_popup.h"

#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/control_events.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "frontend/screens/easy_mode.h"
#include "platform/protocols/board_variables.h"
#include "post/core/languages.h"
#include "resources/strings/easy_mode.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/editors.h"
#include "utilities/setup_access.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;

enum : ItemId { kPopupRoot = 2, kPopupList = 3 };

// Below the button, as in a menu bar.
constexpr int32_t kDropGap = 3;
constexpr int32_t kListWidth = 25 * theme::kGrid;
constexpr int32_t kRowHeight = theme::kRowHeight;
constexpr toolkit::Attribute kTakesFocus[] = {{toolkit::AttributeId::kFocusable, true}};

// A clear page over the whole screen, so that a click beside the list reaches nothing behind.
constexpr LayoutRecord kPopupLayout[] = {
    {kPopupRoot, kNoItem, kPage, kWholeScreen},
    {kPopupList,
     kPopupRoot,
     kOptionList,
     {0, 0, kListWidth, 0},
     theme::kOptionList,
     0,
     nullptr,
     kTakesFocus},
};

void RunPopup(MenuNode& anchor, const PopupChoices& choices, void (*choose)(size_t)) {
  if (choices.names.empty()) return;
  const MenuTree popup = BuildMenuTree(kPopupLayout);
  MenuNode& list = (*popup)[kPopupList];
  const auto rows = static_cast<int32_t>(choices.names.size());
  list.SetPlace({0, 0, kListWidth, rows * kRowHeight});
  list.SetData(toolkit::OneOfList{choices.names});
  list.SetValue(uint64_t{choices.selected});
  std::optional<size_t> chosen;
  list.item().on_commit = [&](const toolkit::ControlEvent& event) {
    chosen = NumberOf(event);
    EndModal();
  };
  list.item().on_cancel = [] { EndModal(); };  // Esc leaves the choice as it was.
  popup->is_popup = true;
  CreateTreeWidgets(*popup);
  if (const toolkit::CView* button = anchor.view(); button && list.view()) {
    const graphics::IntRect below = button->GetBounds();
    list.view()->SetPosition({below.left, below.top + below.height() + kDropGap});
  }
  RunModalTree(*popup, &list.descriptor());
  if (chosen && *chosen < choices.names.size()) choose(*chosen);
}

std::optional<MutableByteSpan> CachedLighting() {
  auto lights = utilities::FindCachedVariable(kLightingVariable);
  if (!lights || lights->size() < kLightingVariableSize) return {};
  return *lights;
}

}  // namespace

PopupChoices LanguageChoices() {
  PopupChoices choices;
  for (const post::LanguageInfo& language : post::Languages())
    choices.names.push_back(language.name);
  const auto index = engine::GetVariableValueAs<uint16_t>(VariableIndex::kLanguage);
  if (index && *index < choices.names.size()) choices.selected = *index;
  return choices;
}

void ChooseLanguage(size_t index) {
  const auto chosen = static_cast<uint16_t>(index);
  if (IsError(engine::SetVariableValue(VariableIndex::kLanguage, 0, AsBytes(chosen)))) return;
  // The same write succeeded just above.
  IgnoreError(engine::SetVariableValueQuiet(VariableIndex::kLanguage, 0, AsBytes(chosen)));
  AdoptCachedLanguage();
  RefreshBothModes();
}

PopupChoices LightingChoices() {
  const auto lights = CachedLighting();
  if (!lights) return {};
  PopupChoices choices{
      {engine::OwnText(strings::kLightingOff), engine::OwnText(strings::kLightingOn)}};
  choices.selected = (*lights)[kLightingModeBytes[0]] != 0 ? 1 : 0;
  return choices;
}

void ChooseLighting(size_t index) {
  const auto lights = CachedLighting();
  if (!lights) return;
  for (const size_t byte : kLightingModeBytes) (*lights)[byte] = static_cast<uint8_t>(index);
  engine::Variables().values_changed_flag = true;
  RefreshBothModes();
}

void ShowLanguagePopup(MenuNode& anchor) { RunPopup(anchor, LanguageChoices(), ChooseLanguage); }

void ShowLightingPopup(MenuNode& anchor) { RunPopup(anchor, LightingChoices(), ChooseLighting); }

}  // namespace vorn::frontend
