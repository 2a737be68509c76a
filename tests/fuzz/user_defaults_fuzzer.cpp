// Links: engine
#include "engine/forms/tables.h"
#include "engine/variables/defaults.h"
#include "platform/protocols/password_variable.h"
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"

namespace vorn::test {
namespace {

using namespace engine;

constexpr size_t kCount = 7;
// All variables have the size of the password variable, so the one at kPasswords is long enough
// for the check in FuzzOne.
constexpr uint16_t kSize = sizeof(PasswordVariable);

// Variables of one size, whose every byte is `filler`.
void StartEngine(Firmware& firmware, uint8_t filler) {
  // Makes the variables A to G. Each is stored and listed in the tables before the cache is filled
  // from them.
  for (char16_t letter = u'A'; letter < u'A' + kCount; ++letter) {
    const VariableInfo variable{
        .name = {letter}, .flags = VariableFlag::kEfiVarStore, .size = kSize};
    firmware.variables().Put({variable.name, variable.guid}, Bytes(kSize, filler));
    Tables().variables.push_back(variable);
  }
  VORN_ASSERT(InitVariableCache() == EFI_SUCCESS);
}

}  // namespace

std::vector<Bytes> FuzzSeeds() {
  Firmware firmware;
  StartEngine(firmware, 1);
  VORN_ASSERT(SaveUserDefaults() == EFI_SUCCESS);
  return {GetCachedVariable(VariableIndex::kUserDefaultsImage)};
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  // The seeds are saved from variables filled with 1, these hold 0, so a byte that the restore
  // brings in can be told apart.
  StartEngine(*firmware, 0);
  engine::Variables().cache.Replace(VariableIndex::kUserDefaultsImage, ToBytes(input));
  RestoreUserDefaults();

  VORN_ASSERT(firmware->variables().write_log.empty());
  // Whatever the image holds, no password may come from it: the bytes must still be the zeros of
  // the filler.
  VORN_ASSERT(std::ranges::all_of(
      engine::Variables().cache[VariableIndex::kPasswords].first(PasswordVariable::kPasswordsSize),
      [](uint8_t byte) { return byte == 0; }));
  // The image is left out because its length is that of the input.
  for (const VariableIndex index : AllVariables()) {
    VORN_ASSERT(index == VariableIndex::kUserDefaultsImage ||
                GetCachedVariable(index).size() == kSize);
  }
}

}  // namespace vorn::test
