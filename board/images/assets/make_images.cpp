// Packs picture files, each named after its id, into an image set.
#include "board/images/image_pack.h"
#include "platform/base/byte_writer.h"
#include "tools/common/tool.h"

namespace vorn::tools {
namespace {

void MakeImages(const Arguments& arguments) {
  if (arguments.empty()) throw ToolError("usage: OUTPUT ID.png...");
  const auto files = std::span(arguments).subspan(1);
  const size_t table_size =
      sizeof(board::ImagePackCount) + files.size() * sizeof(board::ImagePackEntry);

  ByteWriter pack;
  ByteWriter pictures;
  pack.Write(static_cast<board::ImagePackCount>(files.size()));
  for (const std::filesystem::path file : files) {
    const Bytes picture = ReadFile(file);
    pack.Write(board::ImagePackEntry{.id = static_cast<uint32_t>(std::stoul(file.stem())),
                                     .offset = static_cast<uint32_t>(table_size + pictures.size()),
                                     .size = static_cast<uint32_t>(picture.size())});
    pictures.Write(picture);
  }
  pack.Write(pictures.bytes());
  WriteFile(arguments[0], pack.bytes());
}

}  // namespace
}  // namespace vorn::tools

int main(int argc, char** argv) {
  return vorn::tools::RunTool(argc, argv, vorn::tools::MakeImages);
}
