/*
 * Answers the UEFI variable services from a list in memory. Serve installs functions that look up
 * the current firmware's store; a write by service goes through Set, which applies the checks, the
 * on_write hook and the log before it calls Put or Erase, and those two can also be called
 * directly. The list's order is the order in which Next enumerates.
 */
#include "tests/firmware/variables.h"

#include <algorithm>

#include "tests/firmware/firmware.h"
#include "tests/firmware/sized_answer.h"

namespace vorn::test {
namespace {

Variables& Self() { return Firmware::Current().variables(); }

auto Named(const uefi::VariableKey& key) {
  return [&key](const Variables::Stored& variable) {
    return variable.name.name == key.name && variable.name.vendor == key.vendor;
  };
}

}  // namespace

void Variables::Serve(EFI_RUNTIME_SERVICES& services) {
  services.GetVariable = [](const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                            size_t* size, void* data) {
    // Logged before the lookup, so that a miss is recorded too.
    Self().read_log.push_back({name, *vendor});
    const Stored* variable = Self().Find({name, *vendor});
    if (!variable) return EFI_NOT_FOUND;
    if (attributes) *attributes = variable->attributes;
    return AnswerSized(ByteSpan(variable->data), size, data);
  };
  services.SetVariable = [](const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                            size_t size, const void* data) {
    return Self().Set({name, *vendor}, attributes, {static_cast<const uint8_t*>(data), size});
  };
  services.GetNextVariableName = [](auto... arguments) { return Self().Next(arguments...); };
}

void Variables::Put(const uefi::VariableKey& key, ByteSpan data, uint32_t attributes) {
  Stored variable{{std::u16string(key.name), key.vendor}, attributes, ToBytes(data)};
  // An overwrite keeps the variable's place in the list, so a walk with Next neither skips nor
  // repeats it.
  const auto found = std::ranges::find_if(stored_, Named(key));
  if (found == stored_.end()) {
    stored_.push_back(std::move(variable));
  } else {
    *found = std::move(variable);
  }
}

const Variables::Stored* Variables::Find(const uefi::VariableKey& key) const {
  const auto found = std::ranges::find_if(stored_, Named(key));
  return found == stored_.end() ? nullptr : &*found;
}

Bytes Variables::Get(const uefi::VariableKey& key) const {
  const Stored* variable = Find(key);
  return variable ? variable->data : Bytes();
}

void Variables::Erase(const uefi::VariableKey& key) { stored_.remove_if(Named(key)); }

void Variables::DropVolatile() {
  stored_.remove_if([](const Stored& variable) {
    return (variable.attributes & EFI_VARIABLE_NON_VOLATILE) == 0;
  });
}

EFI_STATUS Variables::Set(const uefi::VariableName& name, uint32_t attributes, ByteSpan data) {
  const Stored* existing = Find(name);
  if (name.name.empty()) return EFI_INVALID_PARAMETER;
  if (attributes != 0 && (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0)
    return EFI_INVALID_PARAMETER;
  // A variable stored with attributes 7 can be deleted with 0, or with 7 and no data; 3 is refused
  // even without data.
  if (existing && attributes != 0 && attributes != existing->attributes)
    return EFI_INVALID_PARAMETER;

  const bool deletes = attributes == 0 || data.empty();
  if (deletes && !existing) return EFI_NOT_FOUND;
  // A refusal leaves the log and the store untouched by this call. The hook may change the store
  // itself, so existing is not used past this point.
  if (on_write) TRY(on_write(name));
  write_log.push_back(name.name);
  if (deletes) {
    Erase(name);
  } else {
    Put(name, data, attributes);
  }
  return EFI_SUCCESS;
}

// An empty name starts the walk: with A and B stored it answers A, then A gives B and B gives
// EFI_NOT_FOUND.
EFI_STATUS Variables::Next(size_t* name_size, char16_t* name, EFI_GUID* vendor) const {
  auto next = stored_.begin();
  if (*name != 0) {
    next = std::ranges::find_if(stored_, Named({name, *vendor}));
    if (next == stored_.end()) return EFI_INVALID_PARAMETER;
    ++next;
  }
  if (next == stored_.end()) return EFI_NOT_FOUND;
  // The + 1 takes in the terminator, so Lang counts as 5 characters. The vendor is written only
  // after this succeeds.
  TRY(AnswerSized(std::span(next->name.name.c_str(), next->name.name.size() + 1), name_size, name));
  *vendor = next->name.vendor;
  return EFI_SUCCESS;
}

}  // namespace vorn::test
