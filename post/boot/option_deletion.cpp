#include "post/boot/option_deletion.h"

#include <algorithm>
#include <ranges>

#include "engine/flow/post_flow_protocol.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/setup_events.h"
#include "platform/uefi/event.h"
#include "post/boot/boot_entries.h"
#include "post/boot/option_lists.h"
#include "resources/strings/boot_options.h"

namespace vorn::post {
namespace {

struct DeletedOption {
  size_t position;  // In the list that it was taken from.
  BootOption option;
};

// One for the boot options and one for the driver options.
struct Deletions {
  OptionList& (*list)();
  VariableIndex order;
  VariableIndex count;
  std::u16string_view variable_prefix;
  EFI_STRING_ID message;
  std::vector<DeletedOption> deleted;
};

struct DeletionState {
  Deletions boot{BootOptions, VariableIndex::kBootOrder, VariableIndex::kBootManager, u"Boot",
                 strings::kBootOptionDeletedMessage};
  Deletions driver{DriverOptions, VariableIndex::kDriverOrder, VariableIndex::kDriverManager,
                   u"Driver", strings::kDriverOptionDeletedMessage};
  uefi::Event save_watch;
  uefi::Event discard_watch;
};

DeletionState& State() { return Global<DeletionState>(); }

using Order = OptionOrder;

// A disabled option has no entry of its own: one of the markers at the end stands for it.
void DropFromOrder(Order& order, uint16_t number, uint16_t disabled_marker) {
  auto entry = std::ranges::find(order, number);
  if (entry == order.end()) {
    const auto marker = std::ranges::find(order | std::views::reverse, disabled_marker);
    if (marker == order.rend()) return;
    entry = std::prev(marker.base());
  }
  order.erase(entry);
}

uint16_t ListCount(const Deletions& deletions) {
  return static_cast<uint16_t>(deletions.list().options.size());
}

void EraseDeleted(Deletions& deletions) {
  for (const DeletedOption& deleted : deletions.deleted) {
    const std::u16string name =
        WideSPrint(u"%s%04X", deletions.variable_prefix, deleted.option.number);
    // An option that stays is listed again at the next enumeration, as before the deletion.
    IgnoreError(uefi::DeleteVariable({name}));
  }
  deletions.deleted.clear();
}

// The cache has already been read back from storage, which still has the options.
void RestoreDeleted(Deletions& deletions) {
  auto& options = deletions.list().options;
  for (DeletedOption& deleted : deletions.deleted | std::views::reverse) {
    const size_t position = std::min(deleted.position, options.size());
    options.insert(options.begin() + static_cast<ptrdiff_t>(position), std::move(deleted.option));
  }
  deletions.deleted.clear();
  // The count only feeds the page's list, which the options in memory rebuild.
  IgnoreError(engine::SetVariableValueQuiet(deletions.count, 0, AsBytes(ListCount(deletions))));
}

void WatchSaveAndDiscard() {
  DeletionState& state = State();
  if (state.save_watch) return;
  state.save_watch = uefi::Event::OnProtocol(kSaveChangesEventGuid, [] {
                       EraseDeleted(State().boot);
                       EraseDeleted(State().driver);
                     }).ValueOr(uefi::Event());
  state.discard_watch = uefi::Event::OnProtocol(kLoadPreviousValuesEventGuid, [] {
                          RestoreDeleted(State().boot);
                          RestoreDeleted(State().driver);
                          // As above.
                          IgnoreError(engine::SetVariableValueQuiet(VariableIndex::kBootNowCount, 0,
                                                                    AsBytes(CountBootEntries())));
                        }).ValueOr(uefi::Event());
}

// Takes the option out of its list and the cached order. False when nothing changed.
bool Delete(Deletions& deletions, uint16_t number) {
  OptionList& list = deletions.list();
  const auto option = std::ranges::find(list.options, number, &BootOption::number);
  if (option == list.options.end() || option->IsLegacyGroup()) return false;
  const Bytes cached = engine::GetCachedVariable(deletions.order);
  if (cached.empty() && deletions.order == VariableIndex::kBootOrder) return false;

  Order order = ParseOptionOrder(cached);
  DropFromOrder(order, number, list.disabled_marker);
  const auto position = static_cast<size_t>(option - list.options.begin());
  deletions.deleted.push_back({position, std::move(*option)});
  list.options.erase(option);
  MoveHiddenOptionsLast(list, order);
  engine::Variables().cache.Replace(deletions.order, ToBytes(AsBytes(std::span(order))));
  WatchSaveAndDiscard();
  return true;
}

void ShowDeleted(EFI_STRING_ID message) {
  uint8_t answer = 0;
  // The box only tells; the option is deleted whatever it answers.
  IgnoreError(engine::PostFlowInterface().DisplayPostMessageBox(
      engine::OwnText(strings::kOptionDeletedTitle).c_str(), engine::OwnText(message).c_str(),
      BoxType(MessageBoxButtons::kOk), &answer));
}

}  // namespace

EFI_STATUS DeleteBootOption(uint16_t number) {
  Deletions& deletions = State().boot;
  if (!Delete(deletions, number)) return EFI_SUCCESS;
  // As in RestoreDeleted; the entries' count below is what the caller hears.
  IgnoreError(engine::SetVariableValue(deletions.count, 0, AsBytes(ListCount(deletions))));
  TRY(engine::SetVariableValue(VariableIndex::kBootNowCount, 0, AsBytes(CountBootEntries())));
  ShowDeleted(deletions.message);
  return EFI_SUCCESS;
}

void DeleteDriverOption(uint16_t number) {
  Deletions& deletions = State().driver;
  if (!Delete(deletions, number)) return;
  if (IsError(engine::SetVariableValue(deletions.count, 0, AsBytes(ListCount(deletions))))) return;
  ShowDeleted(deletions.message);
}

}  // namespace vorn::post
