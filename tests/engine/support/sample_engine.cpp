#include "tests/engine/support/sample_engine.h"

#include "engine/forms/setup_data.h"
#include "engine/forms/tables.h"
#include "tools/forms/setup_data_writer.h"

namespace vorn::test {

void UseSampleSetupData() {
  static const Bytes setup_data = tools::forms::MakeSetupData({});
  engine::UseSetupData(*engine::ParseSetupDataHeader(setup_data));
}

std::vector<Variables::Stored> NonVolatileVariables(const Variables& variables) {
  std::vector<Variables::Stored> kept;
  for (const Variables::Stored& variable : variables.all()) {
    if (variable.attributes & EFI_VARIABLE_NON_VOLATILE) kept.push_back(variable);
  }
  return kept;
}

SampleEngine::SampleEngine() { UseSampleSetupData(); }

}  // namespace vorn::test
