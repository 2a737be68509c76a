// make_health_forms <output folder>
// Writes the package list of the storage driver that reports its controllers' health: the form
// that a controller needing configuration leads to.
#include "tools/common/tool.h"
#include "tools/forms/compiler.h"

namespace vorn::tools::forms {
namespace {

constexpr EFI_GUID kHealthFormsGuid = "5E2A7C41-9D03-4B86-A1F5-C8307D6B4E92"_guid;

FormSet HealthFormSet() {
  return {
      .guid = kHealthFormsGuid,
      .title = "Storage controller",
      .class_guids = {EFI_HII_DRIVER_HEALTH_FORMSET_GUID},
      .forms = {Form{1,
                     "Storage controller",
                     {Subtitle{"The controller needs its settings before it can be used."},
                      Label{.prompt = "Cache mode", .value = "Not set"}}}},
  };
}

}  // namespace
}  // namespace vorn::tools::forms

int main(int argc, char** argv) {
  using namespace vorn::tools;
  return RunTool(argc, argv, [](const Arguments& arguments) {
    const forms::CompiledFormSet health = forms::Compile(forms::HealthFormSet());
    WriteFile(std::filesystem::path(arguments.at(0)) / "health_forms.hii", health.PackageList());
  });
}
