// Links: engine tools_forms
#include "engine/forms/tables.h"
#include "engine/variables/defaults.h"
#include "platform/base/byte_writer.h"
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tools/forms/default_stores.h"

namespace vorn::test {

std::vector<Bytes> FuzzSeeds() {
  const Bytes data{1, 2, 3};
  const NvarVariable variables[] = {{{u"One", kDefaultStoreGuid}, data}, {{u"Two", {}}, data}};

  // A head with an indexed GUID and an ASCII name, which leads to an update with an extension.
  using enum NvarFlag;
  ByteWriter chain;
  chain.Write(NvarRecord{NvarRecord::kSignature, 16, Size24::Of(16), {kValid, kAsciiName}});
  chain.Write(uint8_t{0}).WriteAsciiString("V").Write(data);
  chain.Write(NvarRecord{NvarRecord::kSignature,
                         16,
                         Size24::Of(NvarRecord::kNoNext),
                         {kValid, kDataOnly, kExtension}});
  chain.Write(data).Write(Bytes{0, 3, 0}).Write(kDefaultStoreGuid);
  return {tools::forms::MakeNvarImage(variables), chain.Take()};
}

void FuzzOne(ByteSpan input) {
  for (const NvarVariable& variable : ListNvarVariables(input)) {
    VORN_ASSERT(variable.data.begin() >= input.begin() && variable.data.end() <= input.end());
  }

  // As the firmware build's default store, it may change the defaults and nothing that is stored.
  const InputFirmware firmware;
  for (const char16_t* name : {u"One", u"Two"}) {
    engine::Tables().variables.push_back({.guid = kDefaultStoreGuid, .name = name});
  }
  firmware->variables().Put(kStdDefaultsVariable, input);
  firmware->variables().write_log.clear();
  VORN_ASSERT(engine::BuildDefaultsCaches() == EFI_SUCCESS);
  VORN_ASSERT(firmware->variables().write_log.empty());
}

}  // namespace vorn::test
