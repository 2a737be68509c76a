// UEFI variables.
#pragma once

#include <string>
#include <vector>

#include "platform/base/byte_reader.h"
#include "platform/uefi/pool.h"

namespace vorn::uefi {

// The usual sets of attributes.
inline constexpr uint32_t kVolatileBootTime = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kVolatileRunTime = kVolatileBootTime | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t kPersistentBootTime = kVolatileBootTime | EFI_VARIABLE_NON_VOLATILE;
inline constexpr uint32_t kPersistentRunTime = kVolatileRunTime | EFI_VARIABLE_NON_VOLATILE;

// Names a variable. It does not own the name.
struct VariableKey {
  std::u16string_view name;
  EFI_GUID vendor = EFI_GLOBAL_VARIABLE;
};

struct VariableName {
  operator VariableKey() const { return {name, vendor}; }
  auto operator<=>(const VariableName&) const = default;

  std::u16string name;
  EFI_GUID vendor;
};

struct Variable {
  Buffer data;
  uint32_t attributes = 0;
};

Result<Variable> GetVariableAlloc(const VariableKey& key);

// A variable that must have exactly the size of T.
template <PlainData T>
Result<T> GetVariableAs(const VariableKey& key) {
  const Variable variable = TRY(GetVariableAlloc(key));
  if (variable.data.size() != sizeof(T)) return EFI_BAD_BUFFER_SIZE;
  return ByteReader(variable.data).Read<T>();
}

bool VariableExists(const VariableKey& key);
EFI_STATUS SetVariable(const VariableKey& key, uint32_t attributes, ByteSpan data);
EFI_STATUS DeleteVariable(const VariableKey& key);

// Every variable, in the firmware's order.
std::vector<VariableName> ListVariables();

}  // namespace vorn::uefi
