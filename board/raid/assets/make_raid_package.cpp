// make_raid_package <output>
// The RAID driver's package list: the strings that it fills when asked about a disk or a volume.
#include "platform/protocols/raid_config.h"
#include "platform/uefi/hii.h"
#include "tools/common/tool.h"
#include "tools/strings/string_package.h"

int main(int argc, char** argv) {
  using namespace vorn;
  return tools::RunTool(argc, argv, [](const tools::Arguments& arguments) {
    tools::StringTable strings{{tools::kLanguageNameId, u"English"}};
    for (EFI_STRING_ID id :
         {raid_string::kVolumeName, raid_string::kVolumeLevel, raid_string::kVolumeSize,
          raid_string::kVolumeStatus, raid_string::kDiskPort, raid_string::kDiskModel,
          raid_string::kDiskSize, raid_string::kDiskType}) {
      strings[id] = u"";
    }
    const Bytes package = tools::MakeStringPackage("en-US", strings, raid_string::kLast);
    tools::WriteFile(arguments.at(0), uefi::MakePackageList(kRaidConfigGuid, package));
  });
}
