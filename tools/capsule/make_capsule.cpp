// make_capsule OUTPUT DRIVER plain|nested|packed MODEL MAJOR MINOR DATE [VOLUME...]
// The further volumes are put after the driver's own, as a board image holds several.
#include "tools/capsule/capsule_writer.h"
#include "tools/common/tool.h"

namespace vorn::tools {
namespace {

DriverPlacement PlacementFrom(const std::string& argument) {
  if (argument == "plain") return DriverPlacement::kPlain;
  if (argument == "nested") return DriverPlacement::kNested;
  if (argument == "packed") return DriverPlacement::kPacked;
  throw ToolError("not a placement: " + argument);
}

void MakeCapsuleFile(const Arguments& arguments) {
  constexpr size_t kFixedArguments = 7;
  if (arguments.size() < kFixedArguments)
    throw ToolError("usage: OUTPUT DRIVER plain|nested|packed MODEL MAJOR MINOR DATE [VOLUME...]");
  Bytes image = MakeFirmwareVolume(ReadFile(arguments[1]), PlacementFrom(arguments[2]));
  for (size_t next = kFixedArguments; next < arguments.size(); ++next) {
    const Bytes volume = ReadFile(arguments[next]);
    image.insert(image.end(), volume.begin(), volume.end());
  }
  WriteFile(arguments[0],
            MakeCapsule({arguments[3], arguments[4], arguments[5], arguments[6]}, image));
}

}  // namespace
}  // namespace vorn::tools

int main(int argc, char** argv) {
  return vorn::tools::RunTool(argc, argv, vorn::tools::MakeCapsuleFile);
}
