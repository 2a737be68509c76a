#include "engine/core/hooks.h"

#include <algorithm>

#include "platform/base/global.h"

namespace vorn::engine {

void UseHookTable(HookTable table) { Global<HookTable>() = std::move(table); }

std::optional<std::span<const HookEntry::AnyFunction>> FindHookFunctions(uint32_t id) {
  const HookTable& table = Global<HookTable>();
  const auto entry = std::ranges::find(table, id, &HookEntry::id);
  if (entry == table.end()) return std::nullopt;
  return entry->functions;
}

bool RunPostPasswordHook(bool (*fallback)()) {
  bool drew = false;
  ForEachHookFunction(PostPasswordHook, fallback, [&](auto function) { drew |= function(); });
  return drew;
}

}  // namespace vorn::engine
