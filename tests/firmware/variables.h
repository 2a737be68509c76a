// The variable store. What is non-volatile survives a PowerCycle.
#pragma once

#include <functional>
#include <list>

#include "platform/uefi/variable.h"

namespace vorn::test {

class Variables {
 public:
  struct Stored {
    uefi::VariableName name;
    uint32_t attributes;
    Bytes data;

    bool operator==(const Stored&) const = default;
  };

  static void Serve(EFI_RUNTIME_SERVICES& services);

  // These go round `on_write` and the log. A variable that does not exist reads as empty.
  void Put(const uefi::VariableKey& key, ByteSpan data,
           uint32_t attributes = uefi::kPersistentRunTime);
  Bytes Get(const uefi::VariableKey& key) const;
  const Stored* Find(const uefi::VariableKey& key) const;
  void Erase(const uefi::VariableKey& key);

  const std::list<Stored>& all() const { return stored_; }
  void DropVolatile();

  // Asked before each SetVariable; an error refuses the write with that status.
  std::function<EFI_STATUS(const uefi::VariableName&)> on_write;
  // The name of each variable written or deleted.
  std::vector<std::u16string> write_log;
  // The name and vendor of each variable that GetVariable was asked for, found or not.
  std::vector<uefi::VariableName> read_log;

 private:
  EFI_STATUS Set(const uefi::VariableName& name, uint32_t attributes, ByteSpan data);
  EFI_STATUS Next(size_t* name_size, char16_t* name, EFI_GUID* vendor) const;

  std::list<Stored> stored_;
};

}  // namespace vorn::test
