// The internal forms representation: the opcodes that a forms package is made of.
#pragma once

#include "platform/uefi/abi/hii.h"

using EFI_VARSTORE_ID = uint16_t;
using EFI_DEFAULT_ID = uint16_t;

enum EFI_IFR_OPCODE : uint8_t {
  EFI_IFR_FORM_OP = 0x01,
  EFI_IFR_SUBTITLE_OP = 0x02,
  EFI_IFR_TEXT_OP = 0x03,
  EFI_IFR_IMAGE_OP = 0x04,
  EFI_IFR_ONE_OF_OP = 0x05,
  EFI_IFR_CHECKBOX_OP = 0x06,
  EFI_IFR_NUMERIC_OP = 0x07,
  EFI_IFR_PASSWORD_OP = 0x08,
  EFI_IFR_ONE_OF_OPTION_OP = 0x09,
  EFI_IFR_SUPPRESS_IF_OP = 0x0A,
  EFI_IFR_LOCKED_OP = 0x0B,
  EFI_IFR_ACTION_OP = 0x0C,
  EFI_IFR_RESET_BUTTON_OP = 0x0D,
  EFI_IFR_FORM_SET_OP = 0x0E,
  EFI_IFR_REF_OP = 0x0F,
  EFI_IFR_NO_SUBMIT_IF_OP = 0x10,
  EFI_IFR_INCONSISTENT_IF_OP = 0x11,
  EFI_IFR_EQ_ID_VAL_OP = 0x12,
  EFI_IFR_EQ_ID_ID_OP = 0x13,
  EFI_IFR_EQ_ID_VAL_LIST_OP = 0x14,
  EFI_IFR_AND_OP = 0x15,
  EFI_IFR_OR_OP = 0x16,
  EFI_IFR_NOT_OP = 0x17,
  EFI_IFR_RULE_OP = 0x18,
  EFI_IFR_GRAY_OUT_IF_OP = 0x19,
  EFI_IFR_DATE_OP = 0x1A,
  EFI_IFR_TIME_OP = 0x1B,
  EFI_IFR_STRING_OP = 0x1C,
  EFI_IFR_REFRESH_OP = 0x1D,
  EFI_IFR_DISABLE_IF_OP = 0x1E,
  EFI_IFR_ANIMATION_OP = 0x1F,
  EFI_IFR_TO_LOWER_OP = 0x20,
  EFI_IFR_TO_UPPER_OP = 0x21,
  EFI_IFR_MAP_OP = 0x22,
  EFI_IFR_ORDERED_LIST_OP = 0x23,
  EFI_IFR_VARSTORE_OP = 0x24,
  EFI_IFR_VARSTORE_NAME_VALUE_OP = 0x25,
  EFI_IFR_VARSTORE_EFI_OP = 0x26,
  EFI_IFR_VARSTORE_DEVICE_OP = 0x27,
  EFI_IFR_VERSION_OP = 0x28,
  EFI_IFR_END_OP = 0x29,
  EFI_IFR_MATCH_OP = 0x2A,
  EFI_IFR_GET_OP = 0x2B,
  EFI_IFR_SET_OP = 0x2C,
  EFI_IFR_READ_OP = 0x2D,
  EFI_IFR_WRITE_OP = 0x2E,
  EFI_IFR_EQUAL_OP = 0x2F,
  EFI_IFR_NOT_EQUAL_OP = 0x30,
  EFI_IFR_GREATER_THAN_OP = 0x31,
  EFI_IFR_GREATER_EQUAL_OP = 0x32,
  EFI_IFR_LESS_THAN_OP = 0x33,
  EFI_IFR_LESS_EQUAL_OP = 0x34,
  EFI_IFR_BITWISE_AND_OP = 0x35,
  EFI_IFR_BITWISE_OR_OP = 0x36,
  EFI_IFR_BITWISE_NOT_OP = 0x37,
  EFI_IFR_SHIFT_LEFT_OP = 0x38,
  EFI_IFR_SHIFT_RIGHT_OP = 0x39,
  EFI_IFR_ADD_OP = 0x3A,
  EFI_IFR_SUBTRACT_OP = 0x3B,
  EFI_IFR_MULTIPLY_OP = 0x3C,
  EFI_IFR_DIVIDE_OP = 0x3D,
  EFI_IFR_MODULO_OP = 0x3E,
  EFI_IFR_RULE_REF_OP = 0x3F,
  EFI_IFR_QUESTION_REF1_OP = 0x40,
  EFI_IFR_QUESTION_REF2_OP = 0x41,
  EFI_IFR_UINT8_OP = 0x42,
  EFI_IFR_UINT16_OP = 0x43,
  EFI_IFR_UINT32_OP = 0x44,
  EFI_IFR_UINT64_OP = 0x45,
  EFI_IFR_TRUE_OP = 0x46,
  EFI_IFR_FALSE_OP = 0x47,
  EFI_IFR_TO_UINT_OP = 0x48,
  EFI_IFR_TO_STRING_OP = 0x49,
  EFI_IFR_TO_BOOLEAN_OP = 0x4A,
  EFI_IFR_MID_OP = 0x4B,
  EFI_IFR_FIND_OP = 0x4C,
  EFI_IFR_TOKEN_OP = 0x4D,
  EFI_IFR_STRING_REF1_OP = 0x4E,
  EFI_IFR_STRING_REF2_OP = 0x4F,
  EFI_IFR_CONDITIONAL_OP = 0x50,
  EFI_IFR_QUESTION_REF3_OP = 0x51,
  EFI_IFR_ZERO_OP = 0x52,
  EFI_IFR_ONE_OP = 0x53,
  EFI_IFR_ONES_OP = 0x54,
  EFI_IFR_UNDEFINED_OP = 0x55,
  EFI_IFR_LENGTH_OP = 0x56,
  EFI_IFR_DUP_OP = 0x57,
  EFI_IFR_THIS_OP = 0x58,
  EFI_IFR_SPAN_OP = 0x59,
  EFI_IFR_VALUE_OP = 0x5A,
  EFI_IFR_DEFAULT_OP = 0x5B,
  EFI_IFR_DEFAULTSTORE_OP = 0x5C,
  EFI_IFR_FORM_MAP_OP = 0x5D,
  EFI_IFR_CATENATE_OP = 0x5E,
  EFI_IFR_GUID_OP = 0x5F,
  EFI_IFR_SECURITY_OP = 0x60,
  EFI_IFR_MODAL_TAG_OP = 0x61,
  EFI_IFR_REFRESH_ID_OP = 0x62,
  EFI_IFR_WARNING_IF_OP = 0x63,
  EFI_IFR_MATCH2_OP = 0x64,
};

struct [[gnu::packed]] EFI_IFR_OP_HEADER {
  static constexpr uint8_t kLengthMask = 0x7F;
  static constexpr uint8_t kScope = 0x80;  // An END closes what this opcode opens.

  EFI_IFR_OPCODE OpCode;
  uint8_t LengthAndScope;
};
static_assert(sizeof(EFI_IFR_OP_HEADER) == 2);

// The form set and its storage.

// The class GUIDs follow; the low two bits of the flags count them.
struct [[gnu::packed]] EFI_IFR_FORM_SET {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  EFI_STRING_ID FormSetTitle;
  EFI_STRING_ID Help;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_FORM_SET) == 23);

inline constexpr EFI_DEFAULT_ID EFI_HII_DEFAULT_CLASS_STANDARD = 0;
inline constexpr EFI_DEFAULT_ID EFI_HII_DEFAULT_CLASS_MANUFACTURING = 1;

struct [[gnu::packed]] EFI_IFR_DEFAULTSTORE {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DefaultName;
  EFI_DEFAULT_ID DefaultId;
};

// The name follows, in ASCII.
struct [[gnu::packed]] EFI_IFR_VARSTORE {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  EFI_VARSTORE_ID VarStoreId;
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE) == 22);

struct [[gnu::packed]] EFI_IFR_VARSTORE_NAME_VALUE {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
};

// The name follows, in ASCII.
struct [[gnu::packed]] EFI_IFR_VARSTORE_EFI {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
  uint32_t Attributes;
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE_EFI) == 26);

struct [[gnu::packed]] EFI_IFR_VARSTORE_DEVICE {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DevicePath;
};

// Data of the GUID's owner follows.
struct [[gnu::packed]] EFI_IFR_GUID {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
};

// Forms and statements.

struct [[gnu::packed]] EFI_IFR_FORM {
  EFI_IFR_OP_HEADER Header;
  EFI_FORM_ID FormId;
  EFI_STRING_ID FormTitle;
};

// One method or more follow.
struct [[gnu::packed]] EFI_IFR_FORM_MAP {
  EFI_IFR_OP_HEADER Header;
  EFI_FORM_ID FormId;
};

struct [[gnu::packed]] EFI_IFR_FORM_MAP_METHOD {
  EFI_STRING_ID MethodTitle;
  EFI_GUID MethodIdentifier;
};

inline constexpr EFI_GUID EFI_HII_STANDARD_FORM_GUID = "3BD2F4EC-E524-46E4-A9D8-510117425562"_guid;

struct [[gnu::packed]] EFI_IFR_STATEMENT_HEADER {
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};

struct [[gnu::packed]] EFI_IFR_SUBTITLE {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
  uint8_t Flags;
};

struct [[gnu::packed]] EFI_IFR_TEXT {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
  EFI_STRING_ID TextTwo;
};

struct [[gnu::packed]] EFI_IFR_RESET_BUTTON {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
  EFI_DEFAULT_ID DefaultId;
};

struct [[gnu::packed]] EFI_IFR_RULE {
  EFI_IFR_OP_HEADER Header;
  uint8_t RuleId;
};

// Questions.

inline constexpr uint8_t EFI_IFR_FLAG_READ_ONLY = 0x01;
inline constexpr uint8_t EFI_IFR_FLAG_CALLBACK = 0x04;
inline constexpr uint8_t EFI_IFR_FLAG_RESET_REQUIRED = 0x10;

struct [[gnu::packed]] EFI_IFR_QUESTION_HEADER {
  EFI_IFR_STATEMENT_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  EFI_VARSTORE_ID VarStoreId;
  uint16_t VarStoreInfo;  // An offset, or the string id of a name.
  uint8_t Flags;
};

// How every question begins.
struct [[gnu::packed]] EFI_IFR_QUESTION {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
};
static_assert(sizeof(EFI_IFR_QUESTION) == 13);

inline constexpr uint8_t EFI_IFR_NUMERIC_SIZE = 0x03;  // The width is 1 << size.
inline constexpr uint8_t EFI_IFR_DISPLAY = 0x30;
inline constexpr uint8_t EFI_IFR_DISPLAY_INT_DEC = 0x00;
inline constexpr uint8_t EFI_IFR_DISPLAY_UINT_DEC = 0x10;
inline constexpr uint8_t EFI_IFR_DISPLAY_UINT_HEX = 0x20;

// The minimum, the maximum and the step follow, each of the question's width.
struct [[gnu::packed]] EFI_IFR_NUMERIC {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};
using EFI_IFR_ONE_OF = EFI_IFR_NUMERIC;

inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT = 0x10;
inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT_MFG = 0x20;

// The value follows.
struct [[gnu::packed]] EFI_IFR_ONE_OF_OPTION {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Option;
  uint8_t Flags;
  EFI_IFR_TYPE Type;
};

inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT = 0x01;
inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT_MFG = 0x02;

struct [[gnu::packed]] EFI_IFR_CHECKBOX {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};

struct [[gnu::packed]] EFI_IFR_PASSWORD {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint16_t MinSize;
  uint16_t MaxSize;
};

inline constexpr uint8_t EFI_IFR_STRING_MULTI_LINE = 0x01;

struct [[gnu::packed]] EFI_IFR_STRING {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t MinSize;
  uint8_t MaxSize;
  uint8_t Flags;
};

struct [[gnu::packed]] EFI_IFR_ORDERED_LIST {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t MaxContainers;
  uint8_t Flags;
};

// Where a date or a time is kept.
inline constexpr uint8_t EFI_QF_STORAGE = 0x30;
inline constexpr uint8_t EFI_QF_STORAGE_NORMAL = 0x00;
inline constexpr uint8_t EFI_QF_STORAGE_TIME = 0x10;
inline constexpr uint8_t EFI_QF_STORAGE_WAKEUP = 0x20;

struct [[gnu::packed]] EFI_IFR_DATE {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};
using EFI_IFR_TIME = EFI_IFR_DATE;

// The short form ends before the configuration string.
struct [[gnu::packed]] EFI_IFR_ACTION {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  EFI_STRING_ID QuestionConfig;
};

// The longest form. The others end before any one of the last four fields.
struct [[gnu::packed]] EFI_IFR_REF {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  EFI_FORM_ID FormId;
  EFI_QUESTION_ID QuestionId;
  EFI_GUID FormSetId;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_IFR_REF) == 35);

// What a question's scope can hold.

// The value follows, unless an expression in the scope gives it.
struct [[gnu::packed]] EFI_IFR_DEFAULT {
  EFI_IFR_OP_HEADER Header;
  EFI_DEFAULT_ID DefaultId;
  EFI_IFR_TYPE Type;
};

struct [[gnu::packed]] EFI_IFR_INCONSISTENT_IF {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Error;
};
using EFI_IFR_NO_SUBMIT_IF = EFI_IFR_INCONSISTENT_IF;

struct [[gnu::packed]] EFI_IFR_REFRESH {
  EFI_IFR_OP_HEADER Header;
  uint8_t RefreshInterval;  // In seconds.
};

struct [[gnu::packed]] EFI_IFR_REFRESH_ID {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID RefreshEventGroupId;
};

// Expressions. A constant's value follows its header.

struct [[gnu::packed]] EFI_IFR_EQ_ID_VAL {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  uint16_t Value;
};

struct [[gnu::packed]] EFI_IFR_EQ_ID_ID {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId1;
  EFI_QUESTION_ID QuestionId2;
};

// The 16-bit values follow.
struct [[gnu::packed]] EFI_IFR_EQ_ID_VAL_LIST {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  uint16_t ListLength;
};

struct [[gnu::packed]] EFI_IFR_QUESTION_REF1 {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId;
};

// The longest form. The others end before either field.
struct [[gnu::packed]] EFI_IFR_QUESTION_REF3 {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DevicePath;
  EFI_GUID Guid;
};

struct [[gnu::packed]] EFI_IFR_STRING_REF1 {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID StringId;
};

using EFI_IFR_RULE_REF = EFI_IFR_RULE;

inline constexpr uint8_t EFI_IFR_STRING_UNSIGNED_DEC = 0;
inline constexpr uint8_t EFI_IFR_STRING_SIGNED_DEC = 1;
inline constexpr uint8_t EFI_IFR_STRING_LOWERCASE_HEX = 2;
inline constexpr uint8_t EFI_IFR_STRING_UPPERCASE_HEX = 3;

struct [[gnu::packed]] EFI_IFR_TO_STRING {
  EFI_IFR_OP_HEADER Header;
  uint8_t Format;
};

inline constexpr uint8_t EFI_IFR_FF_CASE_SENSITIVE = 0;
inline constexpr uint8_t EFI_IFR_FF_CASE_INSENSITIVE = 1;

using EFI_IFR_FIND = EFI_IFR_TO_STRING;

inline constexpr uint8_t EFI_IFR_FLAGS_FIRST_MATCHING = 0;
inline constexpr uint8_t EFI_IFR_FLAGS_FIRST_NON_MATCHING = 1;

struct [[gnu::packed]] EFI_IFR_SPAN {
  EFI_IFR_OP_HEADER Header;
  uint8_t Flags;
};

struct [[gnu::packed]] EFI_IFR_GET {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  uint16_t VarStoreInfo;
  EFI_IFR_TYPE VarStoreType;
};
using EFI_IFR_SET = EFI_IFR_GET;
