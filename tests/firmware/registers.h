// Answers every hardware access that no board driver took, so none reaches the real processor.
// A register holds what was last written, and is 0 at first.
#pragma once

#include <map>
#include <vector>

#include "platform/protocols/board_register.h"

namespace vorn::test {

class Registers : public BoardRegisterProtocol {
 public:
  struct Access {
    RegisterSpace space;
    uint64_t address;
    uint64_t value;

    bool operator==(const Access&) const = default;
  };

  Registers();

  uint64_t& at(RegisterSpace space, uint64_t address) { return values_[{space, address}]; }

  std::vector<Access> writes;
  std::map<uint32_t, CpuidResult> cpuid_leaves;

 private:
  BOOLEAN OnRead(RegisterSpace space, uint64_t address, uint32_t width, uint64_t* value);
  BOOLEAN OnWrite(RegisterSpace space, uint64_t address, uint32_t width, uint64_t value);
  BOOLEAN OnCpuid(uint32_t leaf, uint32_t subleaf, CpuidResult* result);

  std::map<std::pair<RegisterSpace, uint64_t>, uint64_t> values_;
};

}  // namespace vorn::test
