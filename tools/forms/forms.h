// A way to write forms that reads like the pages they make:
//
//   Form{10013, "Monitor", {
//       Subtitle{"Fans"},
//       OneOf{.prompt = "Profile",
//             .help = "How eagerly the fans speed up.",
//             .storage = kFans[&Fans::profile],
//             .options = {{"Standard", 0}, {"Manual", 3}},
//             .standard = 0},
//       SuppressIf{kFans[&Fans::profile] != 3, {
//           Numeric{.prompt = "Lower Limit", .storage = kFans[&Fans::limit][0], .maximum = 600},
//       }},
//   }}
//
// compiler.h turns a FormSet into packages, and setup_data_writer.h into the setup data.
#pragma once

#include "tools/forms/expression.h"

namespace vorn::tools::forms {

// Any of the things below.
class Item {
 public:
  template <typename Part>
    requires requires(const Part& part, Emitter& out) { part.Emit(out); }
  Item(Part part) : emit_([part = std::move(part)](Emitter& out) { part.Emit(out); }) {}

  void operator()(Emitter& out) const { emit_(out); }

 private:
  std::function<void(Emitter&)> emit_;
};

using Items = std::vector<Item>;

// Statements.

struct Subtitle {
  Text prompt;
  Items items;
  void Emit(Emitter& out) const;
};

// A line of text, with a second one in the value column.
struct Label {
  Text prompt;
  Text help;
  Text value;
  void Emit(Emitter& out) const;
};

struct ResetButton {
  Text prompt;
  Text help;
  EFI_DEFAULT_ID default_id = EFI_HII_DEFAULT_CLASS_STANDARD;
  void Emit(Emitter& out) const;
};

// Questions. One without an `id` gets one from 0x8000 on. Its width is that of its `storage`.
// `standard` is also the manufacturing default, unless that has a value of its own. `with` is
// whatever else its scope holds.

inline constexpr uint8_t kReadOnly = EFI_IFR_FLAG_READ_ONLY;
inline constexpr uint8_t kInteractive = EFI_IFR_FLAG_CALLBACK;
inline constexpr uint8_t kResetRequired = EFI_IFR_FLAG_RESET_REQUIRED;

struct Choice {
  Text text;
  Number value;
  uint8_t flags = 0;
  std::optional<Expression> suppress_if;
};

struct OneOf {
  Text prompt;
  Text help;
  EFI_QUESTION_ID id = 0;
  Field storage;
  std::vector<Choice> options;
  std::optional<Number> standard;
  std::optional<Number> manufacturing;
  uint8_t flags = 0;
  Items with;
  void Emit(Emitter& out) const;
};

struct Checkbox {
  Text prompt;
  Text help;
  EFI_QUESTION_ID id = 0;
  Field storage;
  std::optional<Number> standard;
  std::optional<Number> manufacturing;
  uint8_t flags = 0;
  Items with;
  void Emit(Emitter& out) const;
};

enum class Display : uint8_t {
  kSigned = EFI_IFR_DISPLAY_INT_DEC,
  kUnsigned = EFI_IFR_DISPLAY_UINT_DEC,
  kHex = EFI_IFR_DISPLAY_UINT_HEX,
};

struct Numeric {
  Text prompt;
  Text help;
  EFI_QUESTION_ID id = 0;
  Field storage;
  Number minimum = 0;
  Number maximum = UINT64_MAX;  // Cut to the width.
  Number step = 1;
  Display display = Display::kUnsigned;
  std::optional<Number> standard;
  std::optional<Number> manufacturing;
  uint8_t flags = 0;
  Items with;
  void Emit(Emitter& out) const;
};

// This and a password take as many characters as their storage holds.
struct String {
  Text prompt;
  Text help;
  EFI_QUESTION_ID id = 0;
  Field storage;
  uint8_t minimum_length = 0;
  Text standard;
  uint8_t flags = 0;
  Items with;
  void Emit(Emitter& out) const;
};

struct Password {
  Text prompt;
  Text help;
  EFI_QUESTION_ID id = 0;
  Field storage;
  uint16_t minimum_length = 0;
  uint8_t flags = 0;
  Items with;
  void Emit(Emitter& out) const;
};

// Its storage is an array.
struct OrderedList {
  Text prompt;
  Text help;
  EFI_QUESTION_ID id = 0;
  Field storage;
  std::vector<Choice> options;
  std::vector<Number> standard;
  uint8_t flags = 0;
  Items with;
  void Emit(Emitter& out) const;
};

// Without storage, these are the clock's or the wake-up time's.
template <typename Value>
struct Moment {
  Text prompt;
  Text help;
  EFI_QUESTION_ID id = 0;
  Field storage;
  bool wake_up = false;
  std::optional<Value> standard;
  uint8_t flags = 0;
  Items with;
  void Emit(Emitter& out) const;
};
using Date = Moment<EFI_HII_DATE>;
using Time = Moment<EFI_HII_TIME>;

struct Action {
  Text prompt;
  Text help;
  EFI_QUESTION_ID id = 0;
  Text configuration;
  uint8_t flags = kInteractive;
  Items with;
  void Emit(Emitter& out) const;
};

// The opcode is as long as the last given part of the target needs. Without any, the target is the
// question's value.
struct Ref {
  Text prompt;
  Text help;
  EFI_QUESTION_ID id = 0;
  std::optional<EFI_FORM_ID> form;
  std::optional<EFI_QUESTION_ID> question;
  std::optional<EFI_GUID> form_set;
  Text device_path;
  std::optional<EFI_HII_REF> standard;
  uint8_t flags = 0;
  Items with;
  void Emit(Emitter& out) const;
};

// Around other items.

template <EFI_IFR_OPCODE kCode>
struct Condition {
  Expression when;
  Items items;
  void Emit(Emitter& out) const;
};
using SuppressIf = Condition<EFI_IFR_SUPPRESS_IF_OP>;
using GrayOutIf = Condition<EFI_IFR_GRAY_OUT_IF_OP>;
using DisableIf = Condition<EFI_IFR_DISABLE_IF_OP>;

// What someone who entered setup with the user password gets. It overrides every condition, and
// only the setup data can say it.
enum class UserAccess : uint8_t { kFull = 1, kGrayedOut = 2, kHidden = 3 };

struct Restricted {
  UserAccess access;
  Items items;
  void Emit(Emitter& out) const;
};

// Items that a function made.
struct Group {
  Items items;
  void Emit(Emitter& out) const;
};

// For a question's `with`.

template <EFI_IFR_OPCODE kCode>
struct Check {
  Expression when;
  Text message;
  void Emit(Emitter& out) const;
};
using InconsistentIf = Check<EFI_IFR_INCONSISTENT_IF_OP>;
using NoSubmitIf = Check<EFI_IFR_NO_SUBMIT_IF_OP>;

// A default of any id, which an expression gives.
struct Default {
  EFI_DEFAULT_ID id;
  Expression value;
  void Emit(Emitter& out) const;
};

Item Refresh(uint8_t seconds);
Item RefreshGroup(const EFI_GUID& group);
Item ReadWith(const Expression& value);
Item WriteWith(const Expression& value);
Item MarkedCheckbox();

// For a form. Locked also serves in a question.

Item Locked();
Item Modal();
Item Rule(uint8_t id, const Expression& value);
// Where a driver inserts opcodes of its own.
Item InsertionPoint(uint16_t number);

// Any opcode. With items it opens a scope around them.
struct Op {
  EFI_IFR_OPCODE code;
  Bytes fields;
  std::optional<Items> items;
  void Emit(Emitter& out) const;
};

// Bytes as they stand, well-formed or not.
struct Raw {
  Bytes bytes;
  void Emit(Emitter& out) const;
};

struct Form {
  EFI_FORM_ID id;
  Text title;
  Items items;
  void Emit(Emitter& out) const;
};

struct FormMap {
  EFI_FORM_ID id;
  std::vector<std::pair<Text, EFI_GUID>> methods;
  Items items;
  void Emit(Emitter& out) const;
};

struct FormSet {
  EFI_GUID guid{};
  Text title;
  Text help;
  std::vector<EFI_GUID> class_guids = {EFI_HII_PLATFORM_SETUP_FORMSET_GUID};
  uint16_t form_class = 0;
  uint16_t subclass = 0;
  std::vector<VarStore> var_stores;  // Beyond those that its items name.
  Items forms;
};

}  // namespace vorn::tools::forms
