#include "tools/forms/setup_data_writer.h"

#include <algorithm>

#include "engine/forms/ifr/form_set_header.h"
#include "engine/forms/ifr/parser.h"
#include "platform/base/byte_writer.h"
#include "platform/base/text.h"
#include "tools/common/tool.h"
#include "tools/forms/engine_variables.h"

namespace vorn::tools::forms {
namespace {

using engine::ControlInfo;
using engine::PageInfo;
using engine::VariableInfo;

constexpr EFI_GUID kRootFormSetGuid = "5C0E2B7A-91D4-4F38-A6B1-0D7E43C85F29"_guid;

// An offset list, and behind it the records. `base` is added to their offsets from its start.
Bytes OffsetList(const std::vector<Bytes>& records, size_t base = 0) {
  ByteWriter out;
  out.Write(static_cast<uint32_t>(records.size()));
  size_t offset = base + sizeof(uint32_t) * (1 + records.size());
  for (const Bytes& record : records) {
    out.Write(static_cast<uint32_t>(offset));
    offset += record.size();
  }
  for (const Bytes& record : records) out.Write(record);
  return out.Take();
}

Bytes VariableBytes(const VariableInfo& variable) {
  VariableRecord record{.guid = variable.guid,
                        .attributes = variable.attributes,
                        .var_store_id = variable.var_store_id,
                        .flags = variable.flags,
                        .name_id = variable.name_id,
                        .size = variable.size};
  CopyTerminated<char16_t>(record.name, variable.name);
  return ToBytes(AsBytes(record));
}

Bytes ControlBytes(const ControlInfo& control) {
  if (control.id_defaults.size() > UINT8_MAX) throw ToolError("a question has too many defaults");
  const auto offset_of = [&](ByteSpan ifr) -> int64_t {
    return ifr.empty() ? 0 : static_cast<int64_t>(control.package->size() - ifr.size());
  };
  const int64_t opcode = offset_of(control.opcode);
  const auto width = static_cast<uint16_t>(control.standard_default.size());
  ByteWriter out;
  out.Write(ControlRecord{
      .variable_index = control.variable_index,
      .question_id = control.question_id,
      .device_path_id = control.device_path_id,
      .default_count = static_cast<uint8_t>(control.id_defaults.size()),
      .ref_question_id = control.ref_question_id,
      .control_type = ToUnderlying(control.type),
      .page_id = control.page_id,
      .destination_page_id = control.destination_page_id,
      .flags = control.flags.raw() | control.access << ControlRecord::kAccessShift |
               control.refresh_interval << ControlRecord::kRefreshShift,
      .help_id = control.help_id,
      .key = control.key,
      .skipped_opcode_count = control.skipped_opcode_count,
      .opcode = static_cast<uint64_t>(opcode),
      .condition = control.condition.empty() ? 0 : offset_of(control.condition) - opcode,
      .data_width = width,
      .default_width = width,
      .prompt_id = control.prompt_id,
  });
  out.Write(control.manufacturing_default).Write(control.standard_default);
  for (const auto& [id, value] : control.id_defaults) out.Write(id).Write(value);
  return out.Take();
}

uint8_t AccessOf(const ControlInfo& control, const CompiledFormSet& form_set) {
  const size_t offset = form_set.package.size() - control.opcode.size();
  for (const auto& range : form_set.restricted) {
    if (offset >= range.begin && offset < range.end) return ToUnderlying(range.access);
  }
  return 0;
}

class SetupDataWriter : engine::ParserHost {
 public:
  SetupDataWriter() {
    variables_.assign(ToUnderlying(VariableIndex::kFirstFree), Describe(kUnusedVariable));
    for (const VarStore& store : EngineVariables()) AddVariable(store);
    // The root page starts with the blank that separates its links.
    root_controls_.push_back(ControlBytes({}));
  }

  void AddVariable(const VarStore& store) {
    if (store.special) AddConditionVariable(store.guid, *store.special);
    if (store.index) {
      variables_.at(ToUnderlying(*store.index)) = Describe(store);
    } else if (std::ranges::none_of(variables_, [&](const VariableInfo& variable) {
                 return variable.guid == store.guid && variable.name == store.name;
               })) {
      variables_.push_back(Describe(store));
    }
  }

  void AddFormSet(const CompiledFormSet& form_set) {
    const auto header = engine::ReadFormSetHeader(form_set.package);
    if (!header) throw ToolError("a form set is not well-formed");
    strings_ = &form_set.strings;
    const auto pages = engine::ParseForms(
        {nullptr, std::make_shared<const Bytes>(form_set.package)}, variables_, *this);
    if (!pages) throw ToolError("too many forms");

    for (const auto& page : *pages) {
      page->form_set_index = form_sets_.size();
      page->form_set_title_id = header->title;
      std::vector<Bytes> controls;
      for (const auto& control : page->controls) {
        control->access = AccessOf(*control, form_set);
        controls.push_back(ControlBytes(*control));
      }
      pages_.push_back(PageBytes(*page, controls));
    }
    if (!pages->empty()) AddRootLink(pages->front()->page_id);
    form_sets_.push_back(ToBytes(AsBytes(header->identity)));
    package_lengths_.push_back({static_cast<uint32_t>(form_set.package.size())});
  }

  Bytes Finish() {
    pages_.insert(pages_.begin(), PageBytes({}, root_controls_));
    SetupDataHeader header{.form_set_guid = kRootFormSetGuid};
    ByteWriter out;
    out.Write(header);
    const auto append = [&](ByteSpan bytes) {
      const auto offset = static_cast<uint32_t>(out.size());
      out.Write(bytes).Align(ControlRecord::kAlignment);
      return offset;
    };
    std::vector<Bytes> variables;
    std::ranges::transform(variables_, std::back_inserter(variables), VariableBytes);
    header.settings_offset = append(AsBytes(SetupSettingsRecord{}));
    header.page_list_offset = append(OffsetList(pages_, out.size()));
    header.control_area_offset = append(control_area_.bytes());
    header.variable_list_offset = append(OffsetList(variables));
    header.package_length_table_offset = append(AsBytes(package_lengths_));
    header.condition_variable_list_offset = append(OffsetList(condition_variables_));
    header.form_set_guid_list_offset = append(OffsetList(form_sets_));
    out.Patch(0, header);
    return out.Take();
  }

 private:
  static VariableInfo Describe(const VarStore& store) {
    VariableInfo variable{.guid = store.guid,
                          .name = std::u16string(store.name),
                          .attributes = store.attributes,
                          .var_store_id = store.id,
                          .flags = store.flags,
                          .size = store.size};
    variable.flags.Set(VariableFlag::kEfiVarStore, store.kind == StoreKind::kEfiVariable);
    variable.flags.Set(VariableFlag::kNameValue, store.kind == StoreKind::kNameValue);
    return variable;
  }

  void AddConditionVariable(const EFI_GUID& guid, const Special& special) {
    ConditionVariableRecord record{.guid = guid, .flags = special.flags, .kind = special.kind};
    CopyTerminated<char16_t>(record.paths, special.paths);
    const Bytes bytes = ToBytes(AsBytes(record));
    for (const Bytes& known : condition_variables_) {
      if (known == bytes) return;
      if (*ByteReader(known).Read<EFI_GUID>() == guid) {
        throw ToolError("each kind of special question needs a GUID of its own");
      }
    }
    condition_variables_.push_back(bytes);
  }

  // The engine makes the link's opcode, and knows it by this offset.
  void AddRootLink(PageId destination) {
    Bytes link = ControlBytes({.type = ControlType::kRef, .destination_page_id = destination});
    const uint64_t opcode = RootLinkOffset(root_controls_.size() - 1);
    // The link was made with room for its opcode, so this cannot fail.
    IgnoreError(WriteAt(link, offsetof(ControlRecord, opcode), AsBytes(opcode)));
    root_controls_.push_back(link);
  }

  Bytes PageBytes(const PageInfo& page, const std::vector<Bytes>& controls) {
    ByteWriter out;
    out.Write(PageRecord{.form_set_index = page.form_set_index,
                         .form_id = page.form_id,
                         .form_set_title_id = page.form_set_title_id,
                         .title_id = page.title_id,
                         .page_id = page.page_id,
                         .parent_page_id = page.parent_page_id,
                         .flags = page.flags,
                         .control_count = static_cast<uint32_t>(controls.size())});
    for (const Bytes& control : controls) {
      out.Write(static_cast<uint32_t>(control_area_.size()));
      control_area_.Write(control).Align(ControlRecord::kAlignment);
    }
    return out.Take();
  }

  Result<std::u16string> Text(EFI_STRING_ID id) override {
    if (!strings_->contains(id)) return EFI_NOT_FOUND;
    return strings_->at(id);
  }

  Result<PageId> TakePageId(EFI_FORM_ID) override {
    if (next_page_id_ == kNoPage) return EFI_OUT_OF_RESOURCES;
    return next_page_id_++;
  }

  bool IsShared(VariableIndex, const VariableInfo&) override { return true; }

  void LimitReached(engine::TableLimit limit) override {
    throw ToolError(limit == engine::TableLimit::kVariables ? "too many variables"
                                                            : "a form has too many items");
  }

  const StringTable* strings_ = nullptr;
  PageId next_page_id_ = kRootPage + 1;
  std::vector<VariableInfo> variables_;
  std::vector<Bytes> root_controls_;
  std::vector<Bytes> pages_;
  ByteWriter control_area_;
  std::vector<Bytes> condition_variables_;
  std::vector<Bytes> form_sets_{ToBytes(AsBytes(FormSetGuidRecord{kRootFormSetGuid}))};
  std::vector<PackageLengthEntry> package_lengths_;
};

}  // namespace

Bytes MakeSetupData(const std::vector<CompiledFormSet>& form_sets,
                    const std::vector<VarStore>& more_variables) {
  SetupDataWriter writer;
  for (const VarStore& store : more_variables) writer.AddVariable(store);
  for (const CompiledFormSet& form_set : form_sets) {
    for (const VarStore& store : form_set.var_stores) writer.AddVariable(store);
  }
  for (const CompiledFormSet& form_set : form_sets) writer.AddFormSet(form_set);
  return writer.Finish();
}

}  // namespace vorn::tools::forms
