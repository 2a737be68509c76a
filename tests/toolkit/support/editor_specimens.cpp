/*
 * Makes samples of the editors, from drop-downs and text fields to a calendar, and brings some of
 * them into a later state by sending keys through the application. Where a maker has options or
 * limits to bind, it binds them first, then sets the kind and last the value. Several makers serve
 * two specimens, one as made and one after key presses.
 */
#include "tests/firmware/keyboard.h"
#include "tests/toolkit/support/specimens.h"
#include "toolkit/core/application.h"
#include "toolkit/editors/calendar.h"
#include "toolkit/editors/date_time_editor.h"
#include "toolkit/editors/drop_down.h"
#include "toolkit/editors/text_input.h"
#include "toolkit/theme/editors.h"

namespace vorn::test {
namespace {

using namespace toolkit;
using enum AttributeId;

constexpr Attribute kTakesFocus[] = {{kFocusable, true}};
// A fixed moment keeps the date and time samples the same on every run.
constexpr EFI_TIME kSomeMoment = {
    .Year = 2024, .Month = 9, .Day = 3, .Hour = 14, .Minute = 25, .Second = 7};
// Room below a drop-down for its open list.
constexpr int32_t kListRoom = 150;

// Returns the control it was given, with its own type, so a call can wrap MakeControl and the
// result can still be used as the concrete editor.
template <typename T>
T& Focusable(T& control) {
  control.SetFocusable(true);
  return control;
}

CDropDown& MakeDropDown(CView& parent, OneOfList options, uint64_t chosen) {
  auto& choice = Focusable(MakeControl<CDropDown>(parent, {theme::kDropDown, kTakesFocus}));
  choice.BindData(std::move(options));
  choice.SetValueKind(ValueKind::kOneOf);
  choice.SetValue(chosen);
  return choice;
}

CControl& MakeChoice(CView& parent) {
  return MakeDropDown(parent, {{u"Auto", u"Enabled", u"Disabled", u"Keep Last State"}}, 0);
}

CControl& MakeStatus(CView& parent) {
  return MakeDropDown(parent, {{u"Ok", u"Warning", u"[:S 0B R    ]Fan failure"}}, 0);
}

CControl& MakeOptionList(CView& parent) {
  auto& list = Focusable(MakeControl<COptionList>(
      parent, {theme::kOptionList, kTakesFocus, Attributes({{kWidth, 200}})}));
  list.BindData(OneOfList{{u"UEFI Only", u"Legacy Only", u"UEFI and Legacy",
                           u"[:C 08 FFF08040 00000000]Disabled (not advised)"}});
  list.SetValueKind(ValueKind::kOneOf);
  list.SetValue(uint64_t{1});
  return list;
}

// The limits, the kind and the type of the value have to agree: a NumberRange goes with a number,
// and TextLimits with a string or, for a password, a SecretText. The values used below lie within
// their limits, such as 3200 between 800 and 4800, or the 6 characters of the password between 3
// and 20.
CTextInput& MakeField(CView& parent, BoundData limits, ValueKind kind, Value value) {
  auto& field = Focusable(MakeControl<CTextInput>(parent, {theme::kTextInput, kTakesFocus}));
  field.BindData(std::move(limits));
  field.SetValueKind(kind);
  field.SetValue(std::move(value));
  return field;
}

CControl& MakeNumberField(CView& parent) {
  return MakeField(parent, NumberRange{.minimum = 800, .maximum = 4800, .step = 1},
                   ValueKind::kUint16, uint64_t{3200});
}

CControl& MakeTextField(CView& parent) {
  return MakeField(parent, TextLimits{.minimum = 0, .maximum = 20}, ValueKind::kText,
                   std::u16string(u"Workstation"));
}

CControl& MakePasswordField(CView& parent) {
  return MakeField(parent, TextLimits{.minimum = 3, .maximum = 20}, ValueKind::kPassword,
                   SecretText(u"secret"));
}

template <typename Editor>
CControl& MakeEditor(CView& parent) {
  auto& editor = Focusable(MakeControl<Editor>(parent, {theme::kDateTimeEditor, kTakesFocus}));
  // Any editor other than CDateEditor is treated as one for times, so a further type would need a
  // case of its own here.
  editor.SetValueKind(std::is_same_v<Editor, CDateEditor> ? ValueKind::kDate : ValueKind::kTime);
  editor.SetValue(kSomeMoment);
  return editor;
}

CControl& MakeCalendar(CView& parent) {
  return Focusable(MakeControl<CCalendar>(parent, {theme::kCalendar, kTakesFocus}));
}

// Focuses the control and presses the keys, as a user would.
std::function<void(CControl&)> Keys(std::vector<KeyRecord> keys) {
  // The keys are copied into the lambda, since the parameter is gone by the time the pose runs.
  // DispatchKey is not told which control is meant, so the focus must be set before the first key.
  return [keys](CControl& control) {
    App().SetFocus(&control.view());
    for (const KeyRecord& key : keys) App().DispatchKey(key);
  };
}

}  // namespace

std::vector<Specimen> EditorSpecimens() {
  // The open drop-down begins with Enter because the two presses of this key are meant for its
  // list, not for the closed control. It is also the one entry that asks for extra height, to give
  // that list room.
  const KeyRecord down = ScanKey(SCAN_DOWN);
  return {
      {u"Drop-down", MakeChoice},
      {u"Number field", MakeNumberField},
      {u"Text field", MakeTextField},
      {u"Password field", MakePasswordField},
      {u"Date", MakeEditor<CDateEditor>},
      {u"Time", MakeEditor<CTimeEditor>},
      // Its first tick replaces the date that it starts with.
      {.name = u"Clock", .make = MakeCalendar, .pose = [](CControl&) {}},
      {.name = u"Drop-down, open",
       .make = MakeChoice,
       .has_looks = false,
       .pose = Keys({kEnterKey, down, down}),
       .extra_height = kListRoom},
      {.name = u"Status", .make = MakeStatus, .has_looks = false},
      {.name = u"Option list", .make = MakeOptionList, .has_looks = false, .pose = Keys({down})},
      {.name = u"Being typed",
       .make = MakeTextField,
       .has_looks = false,
       .pose = Keys({CharacterKey(u' '), CharacterKey(u'7')})},
      {.name = u"Date, open",
       .make = MakeEditor<CDateEditor>,
       .has_looks = false,
       .pose = Keys({kEnterKey, ScanKey(SCAN_RIGHT)})},
      {.name = u"Time, open",
       .make = MakeEditor<CTimeEditor>,
       .has_looks = false,
       .pose = Keys({kEnterKey})},
  };
}

}  // namespace vorn::test
