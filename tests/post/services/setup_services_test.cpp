#include "post/services/setup_services.h"

#include <cstring>
#include <optional>

#include <gmock/gmock.h>

#include "engine/forms/tables.h"
#include "engine/variables/saving.h"
#include "platform/base/scope.h"
#include "platform/protocols/setup_services.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"
#include "post/services/ports.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/ports/idle_ports.h"
#include "toolkit/core/shared_state.h"

namespace vorn::post {
namespace {

using namespace tools::forms;

// A board variable that a driver's form edits.
constexpr uefi::VariableKey kTuning{u"Tuning", "1D7F0B36-84C2-4E59-A06B-3C95E2D871F4"_guid};
const VarStore kTuningStore{
    .name = kTuning.name, .guid = kTuning.vendor, .kind = StoreKind::kEfiVariable, .size = 4};

class SetupServices : public test::EngineTest {
 protected:
  SetupServices() {
    firmware.variables().Put(kTuning, Bytes{1, 2, 3, 4});
    AddDriver(FormSetOf({Numeric{.prompt = "A", .storage = kTuningStore.At<uint8_t>(0)}}));
    OpenSetup();
    InstallSetupServices();
  }

  static SetupServicesProtocol& Services() {
    auto* services = uefi::Locate<SetupServicesProtocol>();
    VORN_ASSERT(services);
    return *services;
  }
};

TEST_F(SetupServices, LendTheEnginesOwnCacheSoThatAChangeIsSavedWithTheRest) {
  uint8_t* buffer = nullptr;
  size_t size = 0;
  ASSERT_OK(Services().FindCachedVariable(u"Tuning", &kTuning.vendor, &buffer, &size));
  ASSERT_EQ(size, 4);
  EXPECT_EQ(buffer[2], 3);
  buffer[2] = 9;
  EXPECT_OK(engine::SaveSetupVariables());
  EXPECT_THAT(firmware.variables().Get(kTuning), testing::ElementsAre(1, 2, 9, 4));

  EXPECT_EQ(Services().FindCachedVariable(u"Tuning", &kSetupEngineGuid, &buffer, &size),
            EFI_NOT_FOUND);
  EXPECT_EQ(Services().FindCachedVariable(u"Tunin", &kTuning.vendor, &buffer, &size),
            EFI_NOT_FOUND);
}

// A driver of another image sees plain records: a count, offsets from the list's start, and for
// each variable its GUID and name beside the cache's {buffer, size}, which are the engine's own
// bytes.
TEST_F(SetupServices, LendTheVariableTablesInTheLayoutOtherImagesRead) {
  SetupVariableTables tables{};
  ASSERT_OK(Services().GetVariableTables(&tables));
  ASSERT_NE(tables.cache, nullptr);
  ASSERT_NE(tables.variable_list, nullptr);

  uint32_t count = 0;
  std::memcpy(&count, tables.variable_list, sizeof(count));
  ASSERT_EQ(count, engine::Tables().variables.size());
  std::vector<std::u16string> names;
  std::optional<uint32_t> tuning;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = 0;
    std::memcpy(&offset, tables.variable_list + sizeof(count) + i * sizeof(offset), sizeof(offset));
    SetupVariableRecord record{};
    std::memcpy(&record, tables.variable_list + offset, sizeof(record));
    names.emplace_back(record.name);
    EXPECT_EQ(record.guid, engine::Tables().variables[i].guid);
    if (names.back() == kTuning.name) tuning = i;
  }
  EXPECT_EQ(names.front(), u"Setup");
  ASSERT_TRUE(tuning);

  const SetupVariableCacheEntry& entry = tables.cache[*tuning];
  uint8_t* buffer = nullptr;
  size_t size = 0;
  ASSERT_OK(Services().FindCachedVariable(u"Tuning", &kTuning.vendor, &buffer, &size));
  EXPECT_EQ(entry.buffer, buffer);
  ASSERT_EQ(entry.size, 4);
  entry.buffer[1] = 8;
  EXPECT_OK(engine::SaveSetupVariables());
  EXPECT_THAT(firmware.variables().Get(kTuning), testing::ElementsAre(1, 8, 3, 4));

  EXPECT_EQ(Services().GetVariableTables(nullptr), EFI_INVALID_PARAMETER);
}

TEST_F(SetupServices, AreInstalledAndAnnouncedOnlyAtTheFirstStart) {
  EXPECT_EQ(TimesSignalled(SetupServicesReadyEventGuid), 1);
  InstallSetupServices();
  EXPECT_EQ(TimesSignalled(SetupServicesReadyEventGuid), 1);
  EXPECT_EQ(uefi::HandlesWith<SetupServicesProtocol>().size(), 1);
}

TEST_F(SetupServices, AFailedMessageBoxChoosesNoButton) {
  PostFlowProtocol failing{};
  failing.DisplayPostMessageBox = [](const char16_t*, const char16_t*, MessageBoxType, uint8_t*) {
    return EFI_DEVICE_ERROR;
  };
  firmware.Remove<PostFlowProtocol>();
  firmware.Install(failing);
  const SetupPromptRecord prompt{};
  EXPECT_EQ(Services().ShowPromptMessageBox(&prompt, 1), SetupServicesProtocol::kNoButton);
}

TEST_F(SetupServices, ReadAVariableIntoABlockForTheCaller) {
  uint8_t* buffer = nullptr;
  size_t size = 0;
  ASSERT_OK(Services().FindCachedVariable(u"Tuning", &kTuning.vendor, &buffer, &size));
  buffer[0] = 7;  // Not saved: the stored value is read.
  const auto index =
      std::ranges::find(engine::Tables().variables, kTuning.name, &engine::VariableInfo::name) -
      engine::Tables().variables.begin();
  uefi::PoolPtr<uint8_t> value(
      static_cast<uint8_t*>(Services().ReadVariableByIndex(static_cast<uint16_t>(index), &size)));
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(size, 4);
  EXPECT_EQ(value.get()[0], 1);
}

// Board code that is told of a text input's new value asks which key made the commit.
TEST_F(SetupServices, TellWhichStepKeyTheTextInputIsCommittingFor) {
  EXPECT_EQ(Services().GetTextInputState(), 0);
  for (const uint64_t step : {toolkit::kKeyStepPlus, toolkit::kKeyStepMinus}) {
    const ScopedValue committing(toolkit::Shared().key_step_flags, step);
    EXPECT_EQ(Services().GetTextInputState(), step);
  }
  EXPECT_EQ(Services().GetTextInputState(), 0);
}

// The edit box is the front end's: its arguments reach it as one request, each in its own field.
TEST_F(SetupServices, HandTheEditBoxToTheFrontEndWithEachArgumentInPlace) {
  struct RecordingEditBox final : test::IdleSetupServices {
    EFI_STATUS ShowEditBox(const EditBoxRequest& request) override {
      shown = request;
      return EFI_SUCCESS;
    }
    std::optional<EditBoxRequest> shown;
  };
  const RecordingEditBox& front_end = BindPort<SetupServicesPort, RecordingEditBox>();
  const auto handle = reinterpret_cast<EFI_HII_HANDLE>(uintptr_t{0x5EED});
  char16_t buffer[8] = {};
  ASSERT_OK(Services().ShowEditBox(handle, 0x21, 0x22, buffer, 7));
  ASSERT_TRUE(front_end.shown.has_value());
  EXPECT_EQ(front_end.shown->handle, handle);
  EXPECT_EQ(front_end.shown->title, 0x21);
  EXPECT_EQ(front_end.shown->prompt, 0x22);
  EXPECT_EQ(front_end.shown->buffer, buffer);
  EXPECT_EQ(front_end.shown->size, 7);
}

}  // namespace
}  // namespace vorn::post
