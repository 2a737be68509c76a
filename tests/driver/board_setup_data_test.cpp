// What the board's setup data must give the engine, which knows some of its variables and pages by
// their place in the lists.
#include <gmock/gmock.h>

#include "board/common/board.h"
#include "engine/core/flow_state.h"
#include "engine/flow/boot_flow_table.h"
#include "engine/forms/tables.h"
#include "platform/base/byte_reader.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/load_options.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/setup_data.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/firmware_volume.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using BoardSetupData = FirmwareTest;

constexpr uint32_t kDefaultsLoadedVarStoreId = 0xF017;

// Names that only the setup data gives.
constexpr std::u16string_view kDriveSecurityName = u"IDESecDev";
constexpr std::u16string_view kDeleteBootOptionName = u"DeleteBootOption";
constexpr std::u16string_view kDeleteDriverOptionName = u"DeleteDriverOption";

TEST_F(BoardSetupData, ListsEveryVariableWithAFixedRoleAtItsIndex) {
  StartBoard();
  const std::vector<engine::VariableInfo>& variables = engine::Tables().variables;
  ASSERT_GE(variables.size(), ToUnderlying(VariableIndex::kFirstFree));

  using enum VariableIndex;
  const struct {
    VariableIndex index;
    std::u16string_view name;
    std::optional<uint32_t> attributes;
  } roles[] = {
      {kSetup, kSetupVariable.name, {}},
      {kLanguage, kPlatformLangVariable.name, {}},
      {kTimeout, kTimeoutVariable.name, {}},
      // The operating system may neither read nor delete the passwords.
      {kUserDefaultsImage, kUserDefaultsVariable.name, uefi::kPersistentBootTime},
      {kPasswords, kPasswordVariable.name, uefi::kPersistentBootTime},
      {kDriveSecurity, kDriveSecurityName, {}},
      {kBootOrder, kBootOrderVariable.name, {}},
      {kLegacyDevOrder, kLegacyDevOrderVariable.name, {}},
      {kDeleteBootOption, kDeleteBootOptionName, {}},
      {kLegacyDeviceCount, kLegacyDevVariable.name, {}},
      {kDynamicPageCount, kDynamicPageCountVariable.name, {}},
      {kDriverOrder, kDriverOrderVariable.name, {}},
      {kDeleteDriverOption, kDeleteDriverOptionName, {}},
  };
  for (const auto& [index, name, attributes] : roles) {
    const engine::VariableInfo& variable = variables[ToUnderlying(index)];
    EXPECT_EQ(variable.name, name) << ToUnderlying(index);
    if (attributes) EXPECT_EQ(variable.attributes, *attributes) << ToUnderlying(index);
  }
  EXPECT_EQ(variables[ToUnderlying(kSetup)].size, kSetupVariableSize);
  EXPECT_FALSE(variables[ToUnderlying(kSetup)].flags.Has(VariableFlag::kNeverWritten));
  for (const VariableIndex read_only : {kLegacyDeviceCount, kDynamicPageCount}) {
    EXPECT_TRUE(variables[ToUnderlying(read_only)].flags.Has(VariableFlag::kNeverWritten))
        << ToUnderlying(read_only);
  }
  EXPECT_EQ(
      std::ranges::count(variables, kDefaultsLoadedVarStoreId, &engine::VariableInfo::var_store_id),
      1);
}

// The section's data behind its subtype GUID.
Bytes BoardSetupDataBytes() {
  const EFI_HANDLE image = LoadSetupImage(board::Volume());
  const uefi::FirmwareFile file = *uefi::FirmwareFileOf(image);
  for (size_t instance = 0;; ++instance) {
    const auto section = uefi::ReadSection(file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance);
    VORN_ASSERT(section);
    ByteReader in(*section);
    if (*in.Read<EFI_GUID>() == kSetupDataSectionGuid) return in.CopyRest();
  }
}

// Other readers of the section know its records by their sizes alone.
TEST_F(BoardSetupData, ItsRecordsLieWhereTheirSizesPutThem) {
  const Bytes data = BoardSetupDataBytes();
  const ByteReader in(data);
  const auto header = *in.Peek<SetupDataHeader>();
  const auto offsets = [&](uint32_t list) {
    ByteReader reader = *in.From(list);
    return *reader.ReadArray<uint32_t>(*reader.Read<uint32_t>());
  };

  // Each control starts on an 8-byte boundary right after the one before it.
  std::set<uint32_t> controls;
  const std::vector<uint32_t> pages = offsets(header.page_list_offset);
  for (size_t i = 0; i < pages.size(); ++i) {
    const auto page = *in.ReadAt<PageRecord>(pages[i]);
    ByteReader control_offsets = *in.From(pages[i] + sizeof(PageRecord));
    for (const uint32_t offset : *control_offsets.ReadArray<uint32_t>(page.control_count)) {
      controls.insert(offset);
    }
    if (i + 1 < pages.size()) {
      EXPECT_EQ(pages[i + 1] - pages[i], sizeof(PageRecord) + sizeof(uint32_t) * page.control_count)
          << "page " << i;
    }
  }
  ASSERT_FALSE(controls.empty());
  size_t with_defaults = 0;
  for (auto offset = controls.begin(); std::next(offset) != controls.end(); ++offset) {
    const auto control = *in.ReadAt<ControlRecord>(header.control_area_offset + *offset);
    const size_t width = control.default_width;
    if (control.default_count > 0) ++with_defaults;
    EXPECT_EQ(control.data_width, width);
    const size_t size =
        sizeof(ControlRecord) + 2 * width + control.default_count * (sizeof(uint16_t) + width);
    EXPECT_EQ(*std::next(offset), AlignUp(*offset + size, ControlRecord::kAlignment)) << *offset;
  }
  EXPECT_GT(with_defaults, 0) << "no control with defaults to measure";

  const std::vector<uint32_t> variables = offsets(header.variable_list_offset);
  for (size_t i = 0; i < variables.size(); ++i) {
    EXPECT_EQ(variables[i], variables[0] + i * sizeof(VariableRecord));
    const auto variable = *in.ReadAt<VariableRecord>(header.variable_list_offset + variables[i]);
    EXPECT_EQ(variable.name[VariableRecord::kMaxNameLength], u'\0') << i;
  }
}

TEST_F(BoardSetupData, PagesAreFoundOnlyInsideTheList) {
  EXPECT_FALSE(engine::GetPageInfo(kRootPage)) << "before the setup data is read";
  EXPECT_FALSE(engine::IsModalPage(kRootPage)) << "before the setup data is read";
  StartBoard();
  const auto count = static_cast<PageId>(engine::Tables().pages.size());
  ASSERT_GT(count, 1);
  EXPECT_EQ(engine::GetPageInfo(count - 1)->page_id, count - 1);
  EXPECT_FALSE(engine::GetPageInfo(count));
  EXPECT_FALSE(engine::IsModalPage(count));
}

// The operating system's request for setup opens the board's main page.
TEST_F(BoardSetupData, HasTheMainPageThatTheRequestForSetupOpens) {
  firmware.variables().Put(kOsIndicationsVariable, AsBytes(kOsIndicationBootToFirmwareUi));
  StartBoard();
  EXPECT_NE(engine::RunBootFlowEntry(), EFI_UNSUPPORTED);

  EXPECT_TRUE(engine::Flow().enter_setup_request());
  const auto page = engine::GetPageInfo(engine::Flow().start_page_id());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->form_id, board_form::kMain);
  const FormSetGuidRecord& form_set = engine::Tables().form_set_guid_list.at(page->form_set_index);
  EXPECT_EQ(std::tuple(form_set.form_class, form_set.subclass), std::tuple(kBoardFormSetClass, 0));
  EXPECT_EQ(firmware.variables().Get(kOsIndicationsVariable), Bytes(sizeof(uint64_t), 0));
}

}  // namespace
}  // namespace vorn::test
