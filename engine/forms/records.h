// What the engine shows and stores: pages, their controls, and the setup variables behind them.
#pragma once

#include <memory>
#include <string>

#include "platform/base/bytes.h"
#include "platform/protocols/setup_data.h"

namespace vorn::engine {

struct IdDefault {
  uint16_t id;
  Bytes value;
};

// One question or statement.
struct ControlInfo {
  EFI_HII_HANDLE handle = nullptr;
  ControlType type = ControlType::kNone;
  Flags<ControlFlag> flags;
  uint8_t access = 0;            // 1 to 3: who may see it. Only ready-made controls have one.
  uint8_t refresh_interval = 0;  // In fifths of a second.

  VariableIndex variable_index = VariableIndex::kSetup;
  EFI_QUESTION_ID question_id = 0;  // The default id of a reset button, the id of a rule.
  EFI_STRING_ID prompt_id = 0;
  EFI_STRING_ID help_id = 0;
  EFI_STRING_ID device_path_id = 0;

  PageId page_id = kRootPage;
  PageId destination_page_id = kNoPage;
  EFI_QUESTION_ID ref_question_id = 0;

  // Together they tell a control from the others of its form, in every run.
  uint16_t key = 0;
  uint16_t skipped_opcode_count = 0;

  // The IFR from the control's own opcode, and from the outermost condition around it, to the end
  // of `package`. Each is empty when there is none.
  ByteSpan opcode;
  ByteSpan condition;
  std::shared_ptr<const Bytes> package;

  // Empty when the question has no default.
  Bytes manufacturing_default;
  Bytes standard_default;
  std::vector<IdDefault> id_defaults;
};

// One form. A driver's callback can remove its forms at any moment, so whoever is using a page or
// a control shares its ownership.
struct PageInfo {
  EFI_HII_HANDLE handle = nullptr;  // Null once its package list is gone.
  uint16_t form_set_index = 0;
  EFI_FORM_ID form_id = 0;
  EFI_STRING_ID form_set_title_id = 0;
  EFI_STRING_ID title_id = 0;
  PageId page_id = kRootPage;
  PageId parent_page_id = kRootPage;
  Flags<PageFlag> flags;
  std::vector<std::shared_ptr<ControlInfo>> controls;
};

struct VariableInfo {
  EFI_GUID guid{};
  std::u16string name;
  uint32_t attributes = 0;
  uint32_t var_store_id = 0;
  Flags<VariableFlag> flags;
  EFI_STRING_ID name_id = 0;
  EFI_HII_HANDLE handle = nullptr;
  uint16_t size = 0;
};

}  // namespace vorn::engine
