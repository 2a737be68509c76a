// Stand-ins for the code above the engine.
#pragma once

#include <algorithm>

#include "engine/core/flow_state.h"
#include "engine/flow/confirm_prompt.h"
#include "engine/variables/ports.h"
#include "tests/ports/idle_ports.h"

namespace vorn::test {

struct FakeLoadOptions : IdleLoadOptions {
  std::vector<engine::ListedOption> Options(engine::LoadOptionList list) override {
    return list == engine::LoadOptionList::kBoot ? boot : driver;
  }
  void SetActive(engine::LoadOptionList list, uint16_t number, bool active) override {
    Find(list == engine::LoadOptionList::kBoot ? boot : driver, number).active = active;
  }
  void SetLegacyGroupOffset(uint16_t number, size_t offset) override {
    Find(boot, number).legacy_group->offset = offset;
  }
  Result<std::vector<EFI_HANDLE>> BbsDeviceHandles() override { return bbs_devices; }

  static engine::ListedOption& Find(std::vector<engine::ListedOption>& options, uint16_t number) {
    return *std::ranges::find(options, number, &engine::ListedOption::number);
  }

  std::vector<engine::ListedOption> boot;
  std::vector<engine::ListedOption> driver;
  std::vector<EFI_HANDLE> bbs_devices;
};

struct FakeLanguages : IdleLanguageList {
  std::vector<std::string> LanguageCodes() override { return {"en-US", "fr-FR", "fr"}; }
};

struct FakePrompts : IdlePrompts {
  bool Confirm(const engine::ConfirmPrompt& prompt) override {
    asked.push_back(prompt.Message());
    return agrees;
  }
  engine::AccessLevel PromptSystemPassword(uint32_t) override {
    asked.emplace_back(u"password");
    return earned;
  }

  bool agrees = true;
  engine::AccessLevel earned = engine::AccessLevel::kNone;
  std::vector<std::u16string> asked;
};

}  // namespace vorn::test
