// Turns a folder of texts into an HII package list, and a header of ids for each topic.
#include "platform/uefi/hii.h"
#include "tools/common/tool.h"
#include "tools/strings/string_catalog.h"

int main(int argc, char** argv) {
  using namespace vorn;
  return tools::RunTool(argc, argv, [](const tools::Arguments& arguments) {
    if (arguments.size() != 4)
      throw tools::ToolError("usage: FOLDER LIST-GUID NAMESPACE OUTPUT-FOLDER");
    const auto catalog = tools::StringCatalog::Load(arguments[0]);
    catalog.CheckComplete();
    const std::filesystem::path output = arguments[3];

    tools::WriteFile(output / "strings.hii",
                     uefi::MakePackageList(tools::ParseGuid(arguments[1]), catalog.Packages()));
    for (const auto& [topic, header] : catalog.Headers(arguments[2])) {
      tools::WriteFile(output / (topic + ".h"), AsBytes(header));
    }
  });
}
