#include "tools/forms/setup_data_writer.h"

#include <gmock/gmock.h>

#include "engine/forms/setup_data.h"

namespace vorn::tools::forms {
namespace {

TEST(SetupDataWriter, AVariableNameIsCutToWhatItsRecordHolds) {
  const std::u16string name(45, u'N');
  const VarStore store{.name = name, .guid = "0B8A4C7E-5D21-4E9F-B36A-17C2F0D94E58"_guid};
  const auto data = engine::ParseSetupDataHeader(MakeSetupData({}, {store}));
  ASSERT_TRUE(data);
  ASSERT_EQ(data->variables.size(), ToUnderlying(VariableIndex::kFirstFree) + 1);
  EXPECT_EQ(data->variables.back().name, name.substr(0, VariableRecord::kMaxNameLength));
}

TEST(SetupDataWriter, ANameThatFillsItsRecordWithoutAZeroIsReadCut) {
  // Written with a zero, then its zero overwritten, as another tool might leave it.
  const std::u16string name(VariableRecord::kMaxNameLength, u'N');
  const VarStore store{.name = name, .guid = "0B8A4C7E-5D21-4E9F-B36A-17C2F0D94E58"_guid};
  Bytes data = MakeSetupData({}, {store});
  const Bytes written = ToBytes(AsBytes(std::u16string_view(name)));
  const auto found = std::ranges::search(data, written);
  ASSERT_FALSE(found.empty());
  const auto zero = found.end();
  *zero = 'N';  // Low byte first: the zero becomes an 'N'.
  const auto parsed = engine::ParseSetupDataHeader(data);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->variables.back().name, name);
}

}  // namespace
}  // namespace vorn::tools::forms
