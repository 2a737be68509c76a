// Each variable that the driver and the board read, damaged in turn: emptied, cut short, made
// longer, and filled with noise. The machine still boots, setup opens and saves or says why not,
// and no boot option is lost but the one that was damaged.
#include <random>
#include <set>

#include <gmock/gmock.h>

#include "platform/protocols/order_variables.h"
#include "post/boot/load_option.h"
#include "tests/faults/support/whole_machine.h"

namespace vorn::test {
namespace {

constexpr uint32_t kSeed = 20261229;
// What a variable that is not stored is given to be damaged from.
constexpr size_t kAbsentSize = 16;
constexpr size_t kExtraBytes = 64;

enum class Damage { kEmpty, kShort, kLong, kRandom };

std::string NameOf(Damage damage) {
  switch (damage) {
    case Damage::kEmpty: return "empty";
    case Damage::kShort: return "short";
    case Damage::kLong: return "long";
    case Damage::kRandom: return "random";
  }
  return "";
}

// Noise in these is a value that the machine rightly honours, so it does not boot on its own.
struct Honoured {
  std::u16string_view name;
  Damage damage;
  std::string_view what;
};
constexpr Honoured kHonoured[] = {
    {u"OXADOVSetup", Damage::kRandom, "passwords that nobody knows, which the POST asks for"},
    {u"Timeout", Damage::kRandom, "a wait at the logo of hours"},
};

bool Honours(const uefi::VariableName& name, Damage damage) {
  return std::ranges::any_of(kHonoured, [&](const Honoured& honoured) {
    return honoured.name == name.name && honoured.damage == damage;
  });
}

Bytes Noise(std::mt19937& random, size_t size) {
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

Bytes Damaged(Bytes value, Damage damage, std::mt19937& random) {
  switch (damage) {
    case Damage::kEmpty: return {};
    case Damage::kShort: value.resize(value.size() / 2); return value;
    case Damage::kLong: {
      const Bytes extra = Noise(random, kExtraBytes);
      value.insert(value.end(), extra.begin(), extra.end());
      return value;
    }
    case Damage::kRandom: return Noise(random, value.size());
  }
  return value;
}

class DamagedVariables : public WholeMachine, public testing::WithParamInterface<Damage> {
 protected:
  // Every variable that a first start, setup and a save read.
  void SetUp() override {
    firmware.variables().read_log.clear();
    ASSERT_TRUE(BootToALoader());
    KeepStore();
    ASSERT_FALSE(WritesOfASave().empty());
    for (const uefi::VariableName& name : firmware.variables().read_log) read_.insert(name);
    ResetStore();
    // The board's and setup's own, the boot options and the firmware's.
    ASSERT_GE(read_.size(), 30u);
  }

  // A damaged option may be lost, and so may any when the order itself is damaged.
  bool LosesABootOptionByRight(const uefi::VariableName& name) const {
    if (name.name == kBootOrderVariable.name) return true;
    return std::ranges::any_of(
        kOptions, [&](uint16_t number) { return name.name == post::BootVariableName(number); });
  }

  std::set<uefi::VariableName> read_;
};

TEST_P(DamagedVariables, TheMachineBootsAndSetupOpensAndSaves) {
  std::mt19937 random(kSeed);
  for (const uefi::VariableName& name : read_) {
    if (Honours(name, GetParam())) continue;
    ResetStore();
    const Variables::Stored* stored = firmware.variables().Find(name);
    const Bytes value = stored ? stored->data : Noise(random, kAbsentSize);
    const uint32_t attributes = stored ? stored->attributes : uefi::kPersistentRunTime;
    firmware.variables().Put(name, Damaged(value, GetParam(), random), attributes);
    const std::string damage =
        Narrow(name.name) + " " + Narrow(WideSPrint(u"%G", name.vendor)) + " " + NameOf(GetParam());

    EXPECT_TRUE(BootToALoader()) << damage << ": no loader started";
    if (!LosesABootOptionByRight(name)) EXPECT_EQ(LostBootOptions(), "") << damage;
    if (!OpenSetup()) {
      ADD_FAILURE() << damage << ": setup did not open";
      continue;
    }
    // Setup may open on easy mode, which has no switches to turn; a save from there is F10's.
    if (!ChangeASettingAndSave()) continue;
    EXPECT_TRUE(SaveEnded()) << damage << ": the save neither ended nor failed";
    EXPECT_TRUE(BootToALoader()) << damage << ": no loader started after the save";
  }
}

INSTANTIATE_TEST_SUITE_P(, DamagedVariables,
                         testing::Values(Damage::kEmpty, Damage::kShort, Damage::kLong,
                                         Damage::kRandom),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
}  // namespace vorn::test
