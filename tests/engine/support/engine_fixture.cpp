#include "tests/engine/support/engine_fixture.h"

#include <algorithm>

#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/setup_values.h"
#include "platform/base/build_settings.h"
#include "tests/ports/idle_ports.h"
#include "tools/forms/setup_data_writer.h"

namespace vorn::test {

ByteSpan EngineStrings();

namespace {

using tools::forms::FormSet;

struct ShownBoxes {
  std::vector<std::u16string> texts;
};

void UseSetupDataOf(const std::vector<tools::forms::CompiledFormSet>& form_sets) {
  engine::UseSetupData(*engine::ParseSetupDataHeader(tools::forms::MakeSetupData(form_sets)));
}

}  // namespace

EngineTest::EngineTest() {
  BindIdlePorts();
  Global<BuildSettings>().password_multiplier = 0x1234;
  engine::EngineHiiHandle() =
      firmware.hii().Add(EngineStrings().subspan(sizeof(EFI_HII_PACKAGE_LIST_HEADER)));
  UseSetupDataOf({});

  post_flow_.DisplayPostMessageBox = [](const char16_t* title, const char16_t* text, MessageBoxType,
                                        uint8_t*) {
    Boxes().push_back(std::u16string(title) + u": " + text);
    return EFI_SUCCESS;
  };
  post_flow_.DisplayPostTimedMessage = [](const char16_t* title, const char16_t* text, uint64_t,
                                          EFI_EVENT*) {
    Boxes().push_back(std::u16string(title) + u": " + text);
    return EFI_SUCCESS;
  };
  firmware.Install(post_flow_);
}

FormSet EngineTest::FormSetOf(tools::forms::Items items) {
  EFI_GUID guid = "00E4D1B2-35A7-4C68-9F0B-7D21C8E5A436"_guid;
  AsWritableBytes(guid).back() = ++form_sets_made_;
  return {.guid = guid, .title = "Driver", .forms = {tools::forms::Form{1, "Page", items}}};
}

TestDriver& EngineTest::AddDriver(const FormSet& form_set) {
  return drivers_.emplace_back(form_set);
}

TestDriver& EngineTest::AddBoardDriver(const FormSet& form_set) {
  TestDriver& driver = AddDriver(form_set);
  UseSetupDataOf({driver.compiled()});
  return driver;
}

void EngineTest::RemoveDriver(const TestDriver& driver) {
  drivers_.remove_if([&](const TestDriver& other) { return &other == &driver; });
}

void EngineTest::OpenSetup() { EXPECT_OK(engine::OpenSetupValues()); }

engine::ControlInfo& EngineTest::Control(std::u16string_view prompt) {
  for (const auto& control : engine::LiveControls()) {
    if (engine::HiiText(control->handle, control->prompt_id) == prompt) return *control;
  }
  throw std::runtime_error("no control " + Narrow(prompt));
}

uint64_t EngineTest::Value(std::u16string_view prompt) {
  const engine::ControlInfo& control = Control(prompt);
  uint64_t value = 0;
  const size_t width = std::min(engine::GetControlStorageWidth(control), sizeof(value));
  EXPECT_OK(engine::GetVariableValue(control.variable_index, engine::GetQuestionOffset(control),
                                     AsWritableBytes(value).first(width)));
  return value;
}

EFI_STATUS EngineTest::Change(std::u16string_view prompt, uint64_t value) {
  const engine::ControlInfo& control = Control(prompt);
  const size_t width = std::min(engine::GetControlStorageWidth(control), sizeof(value));
  engine::SavePreviousValue(&control);
  TRY(engine::SetVariableValue(control.variable_index, engine::GetQuestionOffset(control),
                               AsBytes(value).first(width)));
  if (!control.flags.Has(ControlFlag::kInteractive)) return EFI_SUCCESS;
  return engine::CallControlCallback(control, engine::EngineAction::kChange);
}

size_t EngineTest::TimesSignalled(const EFI_GUID& guid) {
  return std::ranges::count(firmware.handles().history(), guid);
}

std::vector<std::u16string>& EngineTest::Boxes() { return Global<ShownBoxes>().texts; }

}  // namespace vorn::test
