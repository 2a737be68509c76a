#include "platform/uefi/variable.h"

#include "platform/uefi/services.h"

namespace vorn::uefi {

Result<Variable> GetVariableAlloc(const VariableKey& key) {
  const std::u16string name(key.name);
  Variable variable;
  variable.data = TRY(ReadSized([&](size_t* size, void* data) {
    return Runtime().GetVariable(name.c_str(), &key.vendor, &variable.attributes, size, data);
  }));
  return variable;
}

bool VariableExists(const VariableKey& key) {
  size_t size = 0;
  return Runtime().GetVariable(std::u16string(key.name).c_str(), &key.vendor, nullptr, &size,
                               nullptr) == EFI_BUFFER_TOO_SMALL;
}

EFI_STATUS SetVariable(const VariableKey& key, uint32_t attributes, ByteSpan data) {
  return Runtime().SetVariable(std::u16string(key.name).c_str(), &key.vendor, attributes,
                               data.size(), data.data());
}

EFI_STATUS DeleteVariable(const VariableKey& key) { return SetVariable(key, 0, {}); }

std::vector<VariableName> ListVariables() {
  std::vector<VariableName> found;
  std::vector<char16_t> name(1);
  EFI_GUID vendor{};
  for (;;) {
    size_t size = AsBytes(name).size();
    const EFI_STATUS status = Runtime().GetNextVariableName(&size, name.data(), &vendor);
    if (status == EFI_BUFFER_TOO_SMALL && size > AsBytes(name).size()) {
      name.resize(AlignUp(size, sizeof(char16_t)) / sizeof(char16_t));
    } else if (IsError(status)) {
      return found;
    } else {
      found.push_back({name.data(), vendor});
    }
  }
}

}  // namespace vorn::uefi
