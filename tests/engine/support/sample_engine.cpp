#include "tests/engine/support/sample_engine.h"

#include "engine/forms/setup_data.h"
#include "engine/forms/tables.h"
#include "tools/forms/setup_data_writer.h"

namespace vorn::test {

SampleEngine::SampleEngine() {
  engine::UseSetupData(*engine::ParseSetupDataHeader(tools::forms::MakeSetupData({})));
}

std::vector<Variables::Stored> SampleEngine::NonVolatileVariables() {
  std::vector<Variables::Stored> kept;
  for (const Variables::Stored& variable : firmware_.variables().all()) {
    if (variable.attributes & EFI_VARIABLE_NON_VOLATILE) kept.push_back(variable);
  }
  return kept;
}

}  // namespace vorn::test
