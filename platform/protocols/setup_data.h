// The setup-data section: the firmware build's ready-made description of the board's own pages and
// variables, which lies beside the driver in its firmware file. The build tools write these
// records and the engine reads them.
//
// An offset list is a 32-bit count followed by that many 32-bit offsets. Those of the page list
// count from the start of the section's data, all others from the start of their list.
#pragma once

#include "platform/base/flags.h"
#include "platform/uefi/abi/types.h"

namespace vorn {

inline constexpr EFI_GUID kSetupDataSectionGuid = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

// A page's position in the page list. Page 0 is the root, which only links to the top pages.
using PageId = uint16_t;
inline constexpr PageId kRootPage = 0;
inline constexpr PageId kNoPage = 0xFFFF;

// A setup variable's position in the variable list. These have a fixed role; the setup data lists
// all up to kFirstFree, so that no other driver's varstore lands on one of them.
enum class VariableIndex : uint32_t {
  kSetup = 0,
  kLanguage = 1,
  kTimeout = 2,
  kUserDefaultsImage = 3,
  kCallbackList = 4,
  kPasswords = 5,
  kDriveSecurity = 6,
  kBootOrder = 7,
  kLegacyDevOrder = 8,
  kDeleteBootOption = 9,
  kBootManager = 11,
  kBootNowCount = 12,
  kLegacyDeviceCount = 15,
  kDynamicPageCount = 18,
  kDriverManager = 22,
  kDriverOrder = 23,
  kDeleteDriverOption = 25,
  kFirstFree = 55,
};

enum class VariableFlag : uint32_t {
  kNeverWritten = 0x0002,
  kEngineHeld = 0x0004,  // The cache is its only storage.
  kEfiVarStore = 0x1000,
  kNameValue = 0x2000,
};

enum class PageFlag : uint32_t {
  kLink = 0x01,  // A top page that gets no tab of its own.
  kModal = 0x10,
  kOtherDriver = 0x20,
  kStandardFormMap = 0x40,
};

enum class ControlType : uint16_t {
  kNone = 0,
  kRef = 1,
  kText = 3,
  kDate = 4,
  kTime = 5,
  kOneOf = 6,
  kSubtitle = 8,
  kInconsistentIf = 9,
  kCheckbox = 10,
  kNumeric = 11,
  kPassword = 13,
  kOrderedList = 15,
  kString = 19,
  kNoSubmitIf = 22,
  kAction = 27,
  kResetButton = 28,
  kRule = 29,
  kMarkedCheckbox = 31,
};

enum class ControlFlag : uint32_t {
  kVisible = 0x01,
  kResetRequired = 0x08,
  kReadOnly = 0x10,
  kInteractive = 0x20,
  kComputedDefault = 0x40,
  kInRefreshGroup = 0x10000,
  kMapped = 0x20000,
};

struct [[gnu::packed]] SetupDataHeader {
  uint8_t reserved_0[0x14];
  EFI_GUID form_set_guid;
  uint32_t reserved_24;
  uint32_t settings_offset;
  uint32_t page_list_offset;
  uint32_t control_area_offset;
  uint32_t variable_list_offset;
  uint32_t package_length_table_offset;
  uint32_t condition_variable_list_offset;  // Also the end of the package length table.
  uint32_t form_set_guid_list_offset;
};
static_assert(sizeof(SetupDataHeader) == 0x44);

struct [[gnu::packed]] SetupSettingsRecord {
  uint8_t reserved[8];
  EFI_STRING_ID title_string_id;
  EFI_STRING_ID version_string_id;
};
static_assert(sizeof(SetupSettingsRecord) == 12);

// The controls' offsets from the start of the control area follow, 32 bits each.
struct [[gnu::packed]] PageRecord {
  uint64_t handle;
  uint16_t form_set_index;
  EFI_FORM_ID form_id;
  EFI_STRING_ID form_set_title_id;
  EFI_STRING_ID title_id;
  PageId page_id;
  PageId parent_page_id;
  Flags<PageFlag> flags;
  uint32_t reserved;
  uint32_t control_count;
};
static_assert(sizeof(PageRecord) == 32);

// The manufacturing default and the standard default follow, each `default_width` bytes, and then
// `default_count` times a 16-bit default id with its value.
struct [[gnu::packed]] ControlRecord {
  static constexpr size_t kAlignment = 8;
  static constexpr uint16_t kTypeMask = 0x0FFF;
  // `flags` holds two numbers beside the ControlFlag bits.
  static constexpr uint32_t kAccessShift = 1;
  static constexpr uint32_t kAccessMask = 3 << kAccessShift;
  static constexpr uint32_t kRefreshShift = 8;
  static constexpr uint32_t kRefreshMask = 0xFF << kRefreshShift;

  uint64_t handle;
  VariableIndex variable_index;
  EFI_QUESTION_ID question_id;
  EFI_STRING_ID device_path_id;
  uint8_t default_count;
  uint8_t reserved_17;
  EFI_QUESTION_ID ref_question_id;
  uint16_t control_type;
  PageId page_id;
  PageId destination_page_id;
  uint16_t reserved_26;
  uint32_t flags;
  EFI_STRING_ID help_id;
  uint16_t key;
  uint16_t skipped_opcode_count;
  uint16_t reserved_38;
  uint64_t opcode;    // From the start of the forms package; 0 for none.
  int64_t condition;  // From the opcode, or from the package when there is no opcode; 0 for none.
  uint16_t data_width;
  uint16_t default_width;
  EFI_STRING_ID prompt_id;
  uint16_t reserved_62;
};
static_assert(sizeof(ControlRecord) == 64);

// The root page's links have no package. The engine makes a REF for each top page, and a link names
// it by the offset that it would have behind the headers of a package and its form set.
constexpr uint64_t RootLinkOffset(size_t link) {
  constexpr size_t kFirst = 27;
  constexpr size_t kRefLength = 15;
  return kFirst + link * kRefLength;
}

struct [[gnu::packed]] VariableRecord {
  static constexpr size_t kMaxNameLength = 39;

  EFI_GUID guid;
  char16_t name[kMaxNameLength + 1];
  uint32_t attributes;
  uint32_t var_store_id;
  Flags<VariableFlag> flags;
  EFI_STRING_ID name_id;
  uint16_t reserved_110;
  uint64_t handle;
  uint16_t size;
  uint8_t reserved_122[6];
};
static_assert(sizeof(VariableRecord) == 128);

// What a special question stands for. Such a question sits in `suppressif Q == v`, where Q's
// variable has the GUID of a ConditionVariableRecord.
enum class SpecialKind : uint32_t {
  kBootEntry = 1,
  kExitAction = 2,
  kDriverCallback = 3,
  kLanguage = 5,
  kLegacyGroup = 7,
  kDriveSecurity = 8,
  kDriverForms = 14,
  kDriverHealth = 16,
  kDriverHealthController = 17,
  kDriverEntry = 18,
};

enum class SpecialFlag : uint32_t {
  kCommand = 0x01,
  kLaunchVolumeFile = 0x02,  // The GUID names the file.
  kLaunchPath = 0x04,
  kRefreshFirst = 0x08,  // The driver is called before its list is read.
};

struct [[gnu::packed]] ConditionVariableRecord {
  EFI_GUID guid;
  char16_t paths[40];  // Separated by '|'.
  Flags<SpecialFlag> flags;
  SpecialKind kind;
  uint8_t reserved[24];
};
static_assert(sizeof(ConditionVariableRecord) == sizeof(VariableRecord));

struct [[gnu::packed]] FormSetGuidRecord {
  EFI_GUID guid;
  uint16_t form_class;
  uint16_t subclass;

  constexpr bool operator==(const FormSetGuidRecord&) const = default;
};
static_assert(sizeof(FormSetGuidRecord) == 20);

// Entry k holds the length of the forms package that form set k + 1 was made from.
struct [[gnu::packed]] PackageLengthEntry {
  static constexpr uint32_t kLengthMask = 0xFFFFFF;

  uint32_t length;
  uint32_t reserved;
};
static_assert(sizeof(PackageLengthEntry) == 8);

}  // namespace vorn
