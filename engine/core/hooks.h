// The points at which the board's and the platform's functions run. Which functions those are is
// fixed when the firmware is built (driver/hook_table.cpp); nothing adds any at run time.
//
// A hook that the table lists runs its functions in order, even if it lists none. A hook that the
// table lacks runs the caller's fallback.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/protocols/key_action.h"
#include "platform/protocols/vendor_key_code.h"

namespace vorn::engine {

struct ConfirmPrompt;
class VariableCache;

// The text console's colours, in the order of its table.
using ColorAttributes = std::array<uint8_t, 15>;

struct MouseEvent {
  uint32_t row = 0;
  uint32_t column = 0;
  uint32_t kind = 0;
};

template <typename Signature>
struct Hook {
  using Function = Signature*;
  uint32_t id;
};

inline constexpr Hook<void()> PostScreenDrawHook{0xFFFF0001};
inline constexpr Hook<bool()> PostPasswordHook{0xFFFF0002};  // Whether it drew on the screen.
inline constexpr Hook<void()> EnterSetupHook{0xFFFF0003};
inline constexpr Hook<void()> BeforeBootHook{0xFFFF0004};
inline constexpr Hook<void()> DriverInitHook{0xFFFF0005};
inline constexpr Hook<void()> PostFlowStartHook{0xFFFF0006};
inline constexpr Hook<KeyAction(KeyRecord)> KeyActionHook{0xFFFF0007};
inline constexpr Hook<void(EFI_EVENT timer)> PostTickHook{0xFFFF0008};  // Null from a wait loop.
inline constexpr Hook<void()> BootLaunchHook{0xFFFF0009};
inline constexpr Hook<void()> BeforeLoadImageHook{0xFFFF000A};
inline constexpr Hook<void()> BeforeStartImageHook{0xFFFF000B};
inline constexpr Hook<void()> AfterStartImageHook{0xFFFF000C};
inline constexpr Hook<void()> SaveChangesHook{0xFFFF000D};
inline constexpr Hook<void()> LoadDefaultsHook{0xFFFF000E};
inline constexpr Hook<void()> PostIdleHook{0xFFFF000F};
inline constexpr Hook<uint64_t(void*)> UnusedHook10{0xFFFF0010};
inline constexpr Hook<uint64_t(void*)> UnusedHook11{0xFFFF0011};
inline constexpr Hook<uint64_t(void*)> UnusedHook12{0xFFFF0012};
inline constexpr Hook<uint64_t(void*)> UnusedHook13{0xFFFF0013};
inline constexpr Hook<void(std::span<char16_t> in_place)> PasswordEncodeHook{0xFFFF0014};
inline constexpr Hook<void(ColorAttributes&)> ColorAttributesHook{0xFFFF0015};
inline constexpr Hook<void()> TextEditHook{0xFFFF0016};
inline constexpr Hook<void()> RestoreUserDefaultsHook{0xFFFF0017};
inline constexpr Hook<void()> BuildDefaultsHook{0xFFFF0018};
inline constexpr Hook<void()> LoadPreviousValuesHook{0xFFFF0019};
inline constexpr Hook<void()> ValueChangedHook{0xFFFF001A};
inline constexpr Hook<void()> BootMenuHook{0xFFFF001B};
inline constexpr Hook<void()> BbsPopupHook{0xFFFF001C};
inline constexpr Hook<void(const VariableCache& defaults, const ConfirmPrompt*)>
    LoadOptimizedDefaultsHook{0xFFFF001D};
inline constexpr Hook<void()> SetupResetHook{0xFFFF001E};
inline constexpr Hook<KeyAction(const MouseEvent&)> MouseActionHook{0xFFFF001F};
inline constexpr Hook<void()> BootNowHook{0xFFFF0020};
inline constexpr Hook<void()> PostScreenDoneHook{0xFFFF0021};
inline constexpr Hook<void()> SetupUiStartHook{0xFFFF0022};
inline constexpr Hook<void()> PostMessageHook{0xFFFF0023};
inline constexpr Hook<void(void*, uint64_t)> UnusedHook24{0xFFFF0024};
inline constexpr Hook<void()> QuietBootExitHook{0xFFFF0025};
inline constexpr Hook<void()> SetupUiStartedHook{0xFFFF0026};
inline constexpr Hook<void()> UnusedHook27{0xFFFF0027};

// One row of the table. The hook's type checks its functions; they are kept without it.
struct HookEntry {
  using AnyFunction = void (*)();

  template <typename Signature>
  HookEntry(Hook<Signature> hook, std::initializer_list<typename Hook<Signature>::Function> list)
      : id(hook.id) {
    for (const auto function : list) functions.push_back(reinterpret_cast<AnyFunction>(function));
  }

  uint32_t id;
  std::vector<AnyFunction> functions;
};

using HookTable = std::vector<HookEntry>;

void UseHookTable(HookTable table);

// Nothing when the table lacks the id.
std::optional<std::span<const HookEntry::AnyFunction>> FindHookFunctions(uint32_t id);

// Calls `visit` with each function that is to run.
template <typename Signature, typename Visit>
void ForEachHookFunction(Hook<Signature> hook, typename Hook<Signature>::Function fallback,
                         Visit visit) {
  if (const auto functions = FindHookFunctions(hook.id)) {
    for (const auto function : *functions) visit(reinterpret_cast<Signature*>(function));
  } else if (fallback) {
    visit(fallback);
  }
}

inline void RunHook(Hook<void()> hook, void (*fallback)() = nullptr) {
  ForEachHookFunction(hook, fallback, [](auto function) { function(); });
}

template <typename... Parameters>
void RunHookWithArgs(Hook<void(Parameters...)> hook,
                     typename Hook<void(Parameters...)>::Function fallback,
                     std::type_identity_t<Parameters>... arguments) {
  ForEachHookFunction(hook, fallback, [&](auto function) { function(arguments...); });
}

// The last function's result; zero when none ran.
template <typename Value, typename Parameter>
Value RunHookWithResult(Hook<Value(Parameter)> hook,
                        typename Hook<Value(Parameter)>::Function fallback,
                        std::type_identity_t<Parameter> argument) {
  Value result{};
  ForEachHookFunction(hook, fallback, [&](auto function) { result = function(argument); });
  return result;
}

// Whether any of its functions drew on the screen.
bool RunPostPasswordHook(bool (*fallback)());

}  // namespace vorn::engine
