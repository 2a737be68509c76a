#include "tools/forms/setup_data_writer.h"

#include <gmock/gmock.h>

#include "engine/forms/setup_data.h"

namespace vorn::tools::forms {
namespace {

TEST(SetupDataWriter, AVariableNameIsCutToWhatItsRecordHolds) {
  const std::u16string name(45, u'N');
  const VarStore store{.name = name, .guid = "0B8A4C7E-5D21-4E9F-B36A-17C2F0D94E58"_guid};
  const auto data = engine::ParseSetupData(MakeSetupData({}, {store}));
  ASSERT_TRUE(data);
  ASSERT_EQ(data->variables.size(), ToUnderlying(VariableIndex::kFirstFree) + 1);
  EXPECT_EQ(data->variables.back().name, name.substr(0, VariableRecord::kMaxNameLength));
}

}  // namespace
}  // namespace vorn::tools::forms
