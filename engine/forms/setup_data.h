// Reads the setup-data section. What it gives never changes; the working tables start as a copy.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/byte_reader.h"

namespace vorn::engine {

// A control of the setup data, before it is bound to the forms package that it was made from.
struct ReadyMadeControl {
  ControlInfo info;
  // As in ControlRecord.
  uint64_t opcode_offset = 0;
  int64_t condition_offset = 0;
};

struct ReadyMadePage {
  PageInfo info;  // Without controls.
  std::vector<ReadyMadeControl> controls;
};

struct SetupData {
  EFI_GUID form_set_guid{};
  SetupSettingsRecord settings{};
  std::vector<ReadyMadePage> pages;
  std::vector<VariableInfo> variables;
  std::vector<ConditionVariableRecord> condition_variables;
  std::vector<FormSetGuidRecord> form_set_guid_list;
  std::vector<uint32_t> package_length_table;  // Entry k belongs to form_set_guid_list[k + 1].
};

Result<SetupData> ParseSetupDataHeader(ByteReader setup_data_blob);

// Finds the section in the image's own firmware file.
Result<SetupData> LoadSetupData(EFI_HANDLE image);

}  // namespace vorn::engine
