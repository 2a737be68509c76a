// What a question's opcode says once the tables and the current values are taken into account.
#pragma once

#include "engine/forms/ifr/accessors.h"
#include "engine/forms/records.h"

namespace vorn::engine {

// Where the value lies in the control's variable. A name/value variable holds only that value.
uint16_t GetQuestionOffset(const ControlInfo& control);

struct OptionList {
  EFI_HII_HANDLE handle;  // Whose strings the options name.
  std::vector<Option> options;
  bool interactive;
  EFI_QUESTION_ID question_id;  // 0 unless interactive.
};

// A checkbox offers "Disabled" and "Enabled"; any other question its options.
OptionList GetOptionList(const ControlInfo& control);

// The options that no condition suppresses just now.
std::vector<Option> CollectOneOfOptions(const ControlInfo& control);

// The size of the first of those; 0 when there is none.
size_t GetOptionValueSize(const ControlInfo& control);

// The question with that id on the page, or else on any page of the same package list.
std::shared_ptr<ControlInfo> FindQuestion(EFI_QUESTION_ID id, PageId page);

}  // namespace vorn::engine
