// make_volume OUTPUT (--driver GUID SECTION... | --freeform GUID SECTION...)...
// A section is pe32=FILE, raw=FILE, name=TEXT or SUBTYPE-GUID=FILE.
#include "platform/base/byte_writer.h"
#include "tools/common/tool.h"
#include "tools/volume/volume_writer.h"

namespace vorn::tools {
namespace {

Bytes SectionFrom(const std::string& argument) {
  const size_t equals = argument.find('=');
  if (equals == argument.npos) throw ToolError("not a section: " + argument);
  const std::string kind = argument.substr(0, equals);
  const std::string value = argument.substr(equals + 1);

  if (kind == "pe32") return MakeSection(EFI_SECTION_PE32, ReadFile(value));
  if (kind == "raw") return MakeSection(EFI_SECTION_RAW, ReadFile(value));
  if (kind == "name") {
    return MakeSection(EFI_SECTION_USER_INTERFACE,
                       ByteWriter().WriteUcs2String(FromUtf8(value)).bytes());
  }
  return MakeFreeformSection(ParseGuid(kind), ReadFile(value));
}

EFI_FV_FILETYPE FileTypeFrom(const std::string& argument) {
  if (argument == "--driver") return EFI_FV_FILETYPE_DRIVER;
  if (argument == "--freeform") return EFI_FV_FILETYPE_FREEFORM;
  throw ToolError("not a file type: " + argument);
}

void MakeVolumeFile(const Arguments& arguments) {
  if (arguments.empty()) throw ToolError("usage: OUTPUT (--driver|--freeform GUID SECTION...)...");
  std::vector<Bytes> files;
  for (size_t next = 1; next < arguments.size();) {
    const EFI_FV_FILETYPE type = FileTypeFrom(arguments[next++]);
    const EFI_GUID name = ParseGuid(arguments.at(next++));
    std::vector<Bytes> sections;
    while (next < arguments.size() && !arguments[next].starts_with("--")) {
      sections.push_back(SectionFrom(arguments[next++]));
    }
    files.push_back(MakeFile(name, type, JoinSections(sections)));
  }
  WriteFile(arguments[0], MakeVolume(files));
}

}  // namespace
}  // namespace vorn::tools

int main(int argc, char** argv) {
  return vorn::tools::RunTool(argc, argv, vorn::tools::MakeVolumeFile);
}
