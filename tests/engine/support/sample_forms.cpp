#include "tests/engine/support/sample_forms.h"

namespace vorn::test {
namespace {

using namespace tools::forms;

struct Sample {
  uint8_t mode;
  uint16_t limit;
  uint8_t enabled;
  char16_t name[8];
  uint8_t order[3];
  EFI_HII_DATE date;
  EFI_HII_TIME time;
  char16_t password[8];
};

constexpr size_t kMostPlainQuestions = 10000;

struct Plain {
  uint16_t values[kMostPlainQuestions];
};

constexpr EFI_GUID kSampleGuid = "C2A85E31-4F06-4B7D-9E18-63D0F5A29B74"_guid;
constexpr EFI_GUID kPlainGuid = "C2A85E31-4F06-4B7D-9E18-63D0F5A29B75"_guid;
constexpr EFI_GUID kRefreshGroup = "C2A85E31-4F06-4B7D-9E18-63D0F5A29B76"_guid;
const Store<Sample> kSample{{.name = u"Sample", .guid = kSampleGuid}};
const Store<Sample> kSampleEfi{
    {.name = u"SampleEfi", .guid = kSampleGuid, .kind = StoreKind::kEfiVariable}};
const VarStore kNamed{.guid = kSampleGuid, .kind = StoreKind::kNameValue};

constexpr size_t kQuestionsPerForm = 50;
constexpr EFI_FORM_ID kFirstPlainForm = 100;

Items Questions() {
  const Expression mode = kSample[&Sample::mode];
  const Expression limit = kSample[&Sample::limit];
  return {
      Subtitle{"Questions"},
      OneOf{.prompt = "Mode",
            .storage = kSample[&Sample::mode],
            .options = {{"Off", 0}, {"On", 1}, {"Auto", 2, 0, mode == 1}},
            .standard = 1,
            .flags = kInteractive},
      Numeric{.prompt = "Limit",
              .storage = kSample[&Sample::limit],
              .minimum = 10,
              .maximum = 1000,
              .step = 5,
              .standard = 100,
              .manufacturing = 50,
              .with = {InconsistentIf{This() > 900, "Too high"},
                       NoSubmitIf{This() == 15, "Not that one"}, Refresh(2)}},
      Checkbox{.prompt = "Enabled",
               .storage = kSample[&Sample::enabled],
               .standard = 1,
               .with = {RefreshGroup(kRefreshGroup)}},
      String{.prompt = "Name", .storage = kSample[&Sample::name], .standard = "vorn"},
      Password{.prompt = "Password", .storage = kSample[&Sample::password]},
      OrderedList{.prompt = "Order",
                  .storage = kSample[&Sample::order],
                  .options = {{"A", 1}, {"B", 2}, {"C", 3}},
                  .standard = {3, 2, 1}},
      Date{.prompt = "Date", .storage = kSample[&Sample::date]},
      Time{.prompt = "Clock"},
      Numeric{.prompt = "Speed", .storage = kNamed.Named<uint16_t>("Speed"), .standard = 3},
      Numeric{.prompt = "Efi", .storage = kSampleEfi[&Sample::mode]},
      Numeric{.prompt = "Private", .storage = Unstored<uint32_t>()},
      Numeric{.prompt = "Computed",
              .storage = kSample[&Sample::limit],
              .with = {Default{EFI_HII_DEFAULT_CLASS_STANDARD, limit + 1}}},
      Rule(1, mode == 2 || limit > 20),
      GrayOutIf{
          RuleRef(1),
          {SuppressIf{!(mode == 0) && IsAnyOf(kSample[&Sample::mode], {1, 2}),
                      {Label{"Shown", "", "maybe"}, Locked(), ResetButton{.prompt = "Reset"}}}}},
      DisableIf{Expression::Op(EFI_IFR_LENGTH_OP, {Expression(kSample[&Sample::name])}) == 0,
                {Action{.prompt = "Act", .configuration = "Sample=1"}}},
  };
}

}  // namespace

FormSet EveryKindOfItem() {
  return {
      .guid = kSampleGuid,
      .title = "Sample",
      .help = "Every kind of item",
      .form_class = 1,
      .subclass = 2,
      .forms =
          {Form{1, "Sample", {Ref{.prompt = "Next", .form = 2}, Group{Questions()}}},
           Form{
               2,
               "Links",
               {Ref{.prompt = "Back", .form = 1}, Ref{.prompt = "Itself", .form = 0},
                Ref{.prompt = "Question", .form = 1, .question = 0x10},
                Ref{.prompt = "Form set", .form = 3, .form_set = kSampleGuid},
                Ref{.prompt = "Device", .form = 3, .form_set = kSampleGuid, .device_path = "x"},
                Ref{.prompt = "By value", .standard = EFI_HII_REF{0, 3, kSampleGuid, 0}}, Modal()}},
           FormMap{3,
                   {{"Standard", EFI_HII_STANDARD_FORM_GUID}},
                   {Numeric{.prompt = "Mapped",
                            .storage = kSample[&Sample::limit],
                            .with = {ReadWith(Map(This(), {{1, 10}, {2, 20}})),
                                     WriteWith(Set(kSample[&Sample::mode], This() % 3))}}}}},
  };
}

FormSet PlainQuestions(size_t questions) {
  const Store<Plain> store{{.name = u"Plain", .guid = kPlainGuid}};
  questions = std::min(questions, kMostPlainQuestions);
  Items links;
  Items forms;
  for (size_t first = 0; first < questions; first += kQuestionsPerForm) {
    const auto id = static_cast<EFI_FORM_ID>(kFirstPlainForm + first / kQuestionsPerForm);
    Items items;
    for (size_t i = first; i < std::min(questions, first + kQuestionsPerForm); ++i) {
      items.push_back(Numeric{.prompt = "Question " + std::to_string(i),
                              .storage = store[&Plain::values][i],
                              .standard = i});
    }
    links.push_back(Ref{.prompt = "Form " + std::to_string(id), .form = id});
    forms.push_back(Form{id, "Form " + std::to_string(id), items});
  }
  forms.insert(forms.begin(), Form{1, "Plain", links});
  return {.guid = kPlainGuid, .title = "Plain", .forms = forms};
}

}  // namespace vorn::test
