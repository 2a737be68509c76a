#include "frontend/menu/refresh.h"

#include <algorithm>

#include "engine/forms/ifr/opcode.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/condition_question.h"
#include "engine/variables/control_values.h"
#include "frontend/menu/engine_item.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/menu/ports.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/vendor_pointer.h"
#include "toolkit/core/application.h"
#include "toolkit/core/shared_state.h"

namespace vorn::frontend {
namespace {

// A control's interval is in fifths of a second, and the page's tick comes once a second.
constexpr uint8_t kIntervalsPerSecond = 5;

uint8_t ReloadOf(const EngineItem& item, const engine::ControlInfo& control) {
  if (item.refresh.reload != 0) return item.refresh.reload;
  // A short interval still refreshes, once a tick; only none at all means never.
  if (control.refresh_interval == 0) return 0;
  return static_cast<uint8_t>(std::max(1, control.refresh_interval / kIntervalsPerSecond));
}

// A drop-down or a check box that its page times has its driver asked, as if the user had chosen
// the value again; the driver answers with the value of the moment.
bool AsksTheDriver(const EngineItem& item, const engine::ControlInfo& control) {
  return item.role() == EngineItem::Role::kValue && item.refresh.reload != 0 &&
         control.flags.Has(ControlFlag::kInteractive) &&
         (control.type == ControlType::kOneOf || control.type == ControlType::kCheckbox);
}

// An action below the boot list's condition stands for the list: its driver is told at every
// interval, with the action's prompt, and the rows before it are shown again.
bool IsBootListWatch(const EngineItem& item, const engine::ControlInfo& control) {
  return item.role() == EngineItem::Role::kRow && control.type == ControlType::kAction &&
         engine::GetConditionVariableIndex(control) == VariableIndex::kBootManager;
}

void TellBootListWatch(EngineItem& item, const engine::ControlInfo& control) {
  if (control.flags.Has(ControlFlag::kInteractive)) {
    const auto question = engine::Opcode(control.opcode).As<EFI_IFR_QUESTION>().Question;
    // The driver is only being told; the list shows what the cache holds.
    IgnoreError(engine::CallControlCallbackWithPrompt(control, question.QuestionId));
  }
  MenuNode* row = item.node();
  MenuNode* body = row ? row->parent() : nullptr;
  if (!body) return;
  const auto& rows = body->children();
  const auto own = std::ranges::find_if(rows, [&](const auto& each) { return each.get() == row; });
  if (own != rows.begin() && own != rows.end()) {
    (*std::prev(own))->ForEachChild([](MenuNode& part) { part.RaiseRefresh(Refresh::kText); });
  }
  row->RaiseRefresh(Refresh::kText);
}

// No open list or sliding page would lose its place under a new value.
bool IsToolkitIdle() { return toolkit::Shared().value_refresh_enabled && Menus().popup_closed; }

// The monitor page's timed choices are its driver's readings; they wait while the pointer works.
bool WaitsForThePointer(const EngineItem& item, const engine::ControlInfo& control) {
  if (item.role() != EngineItem::Role::kValue || item.refresh.reload == 0) return false;
  if (control.type != ControlType::kOneOf && control.type != ControlType::kCheckbox &&
      control.type != ControlType::kString)
    return false;
  const PagePtr page = FindPageByPageId(control.page_id);
  return page && BoardFormIdOf(*page) == board_form::kMonitor && IsPointerBusy();
}

// A readout is drawn again only where it is seen, and not while the pointer works.
bool IsReadoutDue(const EngineItem& item) {
  const MenuNode* node = item.node();
  const toolkit::CView* view = node ? node->view() : nullptr;
  return view && !view->IsOffScreen() && IsToolkitIdle() && !IsPointerBusy();
}

// Whether its value was read again.
bool CountDown(EngineItem& item) {
  const ControlPtr& control = item.control();
  if (!control->handle) return false;
  if (item.refresh.left == 0) {
    item.refresh.left = ReloadOf(item, *control);
    return false;
  }
  if (--item.refresh.left != 0) return false;
  item.refresh.left = ReloadOf(item, *control);
  if (WaitsForThePointer(item, *control)) return false;
  if (IsBootListWatch(item, *control)) {
    TellBootListWatch(item, *control);
  } else if (item.role() == EngineItem::Role::kReadout) {
    if (!IsReadoutDue(item)) return false;
  } else if (AsksTheDriver(item, *control)) {
    if (!IsToolkitIdle()) return false;
    engine::SavePreviousValue(control.get());
    if (IsError(engine::CallControlCallback(*control, engine::EngineAction::kChange))) return false;
    // What the driver answered may show or hide other rows.
    if (MenuNode* node = item.node(); node && node->parent()) RefreshPageConditions(node->parent());
  } else if (IsError(engine::ReloadControlValue(*control))) {
    return false;
  }
  if (MenuNode* node = item.node()) node->RaiseRefresh(Refresh::kText);
  return true;
}

}  // namespace

void RefreshPageConditions(MenuNode* node) {
  if (!node) return;
  node->ForEachNode([](MenuNode& each) {
    if (each.descriptor().AsEngineItem()) each.RaiseRefresh(Refresh::kData);
  });
}

void RefreshCurrentTree() {
  if (std::exchange(toolkit::Shared().page_switch_request, false)) RefreshMainTrees();
  MenuNode* tree = Menus().current_tree.get();
  MenuNode* page = Port<PagesPort>().CurrentPage();
  RefreshPageConditions(page ? page : tree);
  ApplyTreeChanges(tree);
}

void RefreshMainTrees() { Port<PagesPort>().RefreshMainTrees(); }

bool IsPointerBusy() {
  if (!toolkit::App().GetPointerSource()) return false;
  const auto pointer = VendorPointer::Find();
  return pointer && pointer.IsBusy();
}

bool RefreshTimedQuestions(MenuNode& node) {
  bool changed = false;
  node.ForEachNode([&](MenuNode& each) {
    EngineItem* item = each.descriptor().AsEngineItem();
    if (!item || item->role() == EngineItem::Role::kPrompt) return;
    if (item->role() == EngineItem::Role::kRow && !IsBootListWatch(*item, *item->control())) return;
    changed |= CountDown(*item);
  });
  return changed;
}

}  // namespace vorn::frontend
