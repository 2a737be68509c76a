// make_sample_forms <output folder>
// Writes the package list of the sample driver: the kinds of item that the machine's own forms
// have none of, for the engine to meet in the machine too.
#include "tools/common/tool.h"
#include "tools/forms/compiler.h"

namespace vorn::tools::forms {
namespace {

// The layout of the sample's buffer store. Questions name their storage by a member of it, and two
// of them, "Limit" and "Manual", share one member.
struct Sample {
  uint8_t mode;
  uint16_t limit;
  uint16_t mapped;
};

// Names the form set and both of its stores, and is what the refs with a device path give as their
// form set.
constexpr EFI_GUID kSampleGuid = "6D1E93A4-2C57-4B08-A9F3-0E84B5C7D216"_guid;
constexpr uint8_t kAutomatic = 2;
// Below the question's own maximum of 1000, so that 950 is within the range and still meets the
// inconsistency check.
constexpr uint16_t kHighestLimit = 900;
constexpr uint8_t kRefreshSeconds = 2;
// What the mapped question reads as: its value comes from a read expression, not from what the
// store holds.
constexpr uint16_t kMappedValue = 42;
// The form map's id. All three refs name it: one directly, one through the device path that the
// guest fills in, and one through a path that leads to no device.
constexpr EFI_FORM_ID kMappedForm = 2;

// The guest puts the text of the driver's real device path in place of this one.
constexpr char kDevicePathPlaceholder[] = "VenHw(sample device)";

FormSet SampleFormSet() {
  const Store<Sample> sample{{.name = u"Sample", .guid = kSampleGuid}};
  // A store of names and values: "Speed" is found in it by its name, where the questions of the
  // other store have an offset.
  const VarStore named{.guid = kSampleGuid, .kind = StoreKind::kNameValue};
  // Feeds rule 1, which holds when the mode is 2, "Automatic". The gray-out condition refers to
  // that rule by number instead of repeating it, so "Manual" is grayed out in that mode and open
  // in modes 0 and 1.
  const Expression mode = sample[&Sample::mode];
  return {
      .guid = kSampleGuid,
      .title = "Sample driver",
      .forms = {Form{1,
                     "Sample driver",
                     {OneOf{.prompt = "Mode",
                            .storage = sample[&Sample::mode],
                            .options = {{"Off", 0}, {"On", 1}, {"Automatic", kAutomatic}}},
                      Numeric{.prompt = "Limit",
                              .storage = sample[&Sample::limit],
                              .maximum = 1000,
                              .with = {InconsistentIf{This() > kHighestLimit, "Too high"},
                                       Refresh(kRefreshSeconds)}},
                      Numeric{.prompt = "Speed", .storage = named.Named<uint16_t>("Speed")},
                      Rule(1, mode == kAutomatic),
                      GrayOutIf{RuleRef(1),
                                {Numeric{.prompt = "Manual", .storage = sample[&Sample::limit]}}},
                      Ref{.prompt = "Map", .form = kMappedForm},
                      Ref{.prompt = "On the device",
                          .form = kMappedForm,
                          .form_set = kSampleGuid,
                          .device_path = kDevicePathPlaceholder},
                      Ref{.prompt = "On another device",
                          .form = kMappedForm,
                          .form_set = kSampleGuid,
                          .device_path = "VenHw(no such device)"}}},
                FormMap{kMappedForm,
                        {{"Mapped", EFI_HII_STANDARD_FORM_GUID}},
                        {Numeric{.prompt = "Read through a map",
                                 .storage = sample[&Sample::mapped],
                                 .with = {ReadWith(Expression(kMappedValue))}}}}},
  };
}

}  // namespace
}  // namespace vorn::tools::forms

int main(int argc, char** argv) {
  using namespace vorn::tools;
  // The first argument is the output folder; the file's name in it is fixed.
  return RunTool(argc, argv, [](const Arguments& arguments) {
    const forms::CompiledFormSet sample = forms::Compile(forms::SampleFormSet());
    WriteFile(std::filesystem::path(arguments.at(0)) / "sample_forms.hii", sample.PackageList());
  });
}
