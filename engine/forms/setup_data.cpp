#include "engine/forms/setup_data.h"

#include "platform/base/text.h"
#include "platform/uefi/firmware_volume.h"

namespace vorn::engine {
namespace {

Result<std::vector<uint32_t>> ReadOffsetList(ByteReader list) {
  return list.ReadArray<uint32_t>(TRY(list.Read<uint32_t>()));
}

// The records of a list whose offsets count from the list's own start.
template <typename Record>
Result<std::vector<Record>> ReadRecords(ByteReader section, uint32_t list_offset) {
  const ByteReader list = TRY(section.From(list_offset));
  std::vector<Record> records;
  for (const uint32_t offset : TRY(ReadOffsetList(list)))
    records.push_back(TRY(list.ReadAt<Record>(offset)));
  return records;
}

Result<ReadyMadeControl> ReadControl(ByteReader in) {
  constexpr uint32_t kNumbers = ControlRecord::kAccessMask | ControlRecord::kRefreshMask;
  const auto record = TRY(in.Read<ControlRecord>());
  ControlInfo info{
      .type = static_cast<ControlType>(record.control_type & ControlRecord::kTypeMask),
      .flags = Flags<ControlFlag>::FromRaw(record.flags & ~kNumbers),
      .access = static_cast<uint8_t>((record.flags & ControlRecord::kAccessMask) >>
                                     ControlRecord::kAccessShift),
      .refresh_interval = static_cast<uint8_t>(record.flags >> ControlRecord::kRefreshShift),
      .variable_index = record.variable_index,
      .question_id = record.question_id,
      .prompt_id = record.prompt_id,
      .help_id = record.help_id,
      .device_path_id = record.device_path_id,
      .page_id = record.page_id,
      .destination_page_id = record.destination_page_id,
      .ref_question_id = record.ref_question_id,
      .key = record.key,
      .skipped_opcode_count = record.skipped_opcode_count,
  };
  info.manufacturing_default = ToBytes(TRY(in.Take(record.default_width)));
  info.standard_default = ToBytes(TRY(in.Take(record.default_width)));
  for (uint8_t i = 0; i < record.default_count; ++i) {
    const auto id = TRY(in.Read<uint16_t>());
    info.id_defaults.push_back({id, ToBytes(TRY(in.Take(record.default_width)))});
  }
  return ReadyMadeControl{std::move(info), record.opcode, record.condition};
}

Result<ReadyMadePage> ReadPage(ByteReader in, ByteReader control_area) {
  const auto record = TRY(in.Read<PageRecord>());
  ReadyMadePage page{{.form_set_index = record.form_set_index,
                      .form_id = record.form_id,
                      .form_set_title_id = record.form_set_title_id,
                      .title_id = record.title_id,
                      .page_id = record.page_id,
                      .parent_page_id = record.parent_page_id,
                      .flags = record.flags}};
  for (const uint32_t offset : TRY(in.ReadArray<uint32_t>(record.control_count))) {
    page.controls.push_back(TRY(ReadControl(TRY(control_area.From(offset)))));
  }
  return page;
}

Result<std::vector<ReadyMadePage>> ReadPages(ByteReader section, const SetupDataHeader& header) {
  const ByteReader control_area = TRY(section.From(header.control_area_offset));
  std::vector<ReadyMadePage> pages;
  for (const uint32_t offset : TRY(ReadOffsetList(TRY(section.From(header.page_list_offset))))) {
    pages.push_back(TRY(ReadPage(TRY(section.From(offset)), control_area)));
  }
  return pages;
}

Result<std::vector<VariableInfo>> ReadVariables(ByteReader section, const SetupDataHeader& header) {
  std::vector<VariableInfo> variables;
  for (const auto& record :
       TRY(ReadRecords<VariableRecord>(section, header.variable_list_offset))) {
    // A name that fills its field has no zero: it is cut where a written one would end, so that
    // it is the name that the forms' varstores are matched by.
    const std::u16string name =
        Ucs2FromBytes(AsBytes(record).subspan(offsetof(VariableRecord, name), sizeof(record.name)));
    variables.push_back({.guid = record.guid,
                         .name = name.substr(0, VariableRecord::kMaxNameLength),
                         .attributes = record.attributes,
                         .var_store_id = record.var_store_id,
                         .flags = record.flags,
                         .name_id = record.name_id,
                         .size = record.size});
  }
  return variables;
}

Result<std::vector<uint32_t>> ReadPackageLengthTable(ByteReader section,
                                                     const SetupDataHeader& header) {
  const size_t start = header.package_length_table_offset;
  ByteReader table = TRY(section.Slice(start, header.condition_variable_list_offset - start));
  std::vector<uint32_t> lengths;
  while (const auto entry = table.Read<PackageLengthEntry>()) {
    lengths.push_back(entry->length & PackageLengthEntry::kLengthMask);
  }
  return lengths;
}

}  // namespace

Result<SetupData> ParseSetupDataHeader(ByteReader setup_data_blob) {
  const auto header = TRY(setup_data_blob.Peek<SetupDataHeader>());
  SetupData data{.form_set_guid = header.form_set_guid};
  data.settings = TRY(setup_data_blob.ReadAt<SetupSettingsRecord>(header.settings_offset));
  data.pages = TRY(ReadPages(setup_data_blob, header));
  data.variables = TRY(ReadVariables(setup_data_blob, header));
  data.condition_variables = TRY(
      ReadRecords<ConditionVariableRecord>(setup_data_blob, header.condition_variable_list_offset));
  data.form_set_guid_list =
      TRY(ReadRecords<FormSetGuidRecord>(setup_data_blob, header.form_set_guid_list_offset));
  data.package_length_table = TRY(ReadPackageLengthTable(setup_data_blob, header));
  return data;
}

Result<SetupData> LoadSetupData(EFI_HANDLE image) {
  const uefi::FirmwareFile own_file = TRY(uefi::FirmwareFileOf(image));
  for (size_t instance = 0;; ++instance) {
    const uefi::Buffer section =
        TRY(uefi::ReadSection(own_file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance));
    ByteReader in(section);
    if (in.Read<EFI_GUID>().ValueOr({}) == kSetupDataSectionGuid)
      return ParseSetupDataHeader(in.Rest());
  }
}

}  // namespace vorn::engine
