#include "tools/common/tool.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/base/byte_reader.h"
#include "platform/base/text.h"

namespace vorn::tools {

int RunTool(int argc, char** argv, const std::function<void(const Arguments&)>& tool) {
  try {
    tool(Arguments(argv + 1, argv + argc));
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", std::filesystem::path(argv[0]).filename().c_str(),
                 error.what());
    return EXIT_FAILURE;
  }
}

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ToolError("cannot read " + path.string());
  Bytes contents(std::filesystem::file_size(path));
  file.read(reinterpret_cast<char*>(contents.data()), std::ssize(contents));
  return contents;
}

std::string ReadTextFile(const std::filesystem::path& path) {
  const Bytes contents = ReadFile(path);
  return {contents.begin(), contents.end()};
}

void WriteFile(const std::filesystem::path& path, ByteSpan contents) {
  if (std::filesystem::exists(path) && std::ranges::equal(ReadFile(path), contents)) return;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(contents.data()), std::ssize(contents));
  if (!file.flush()) throw ToolError("cannot write " + path.string());
}

// A path is the one thing in the standard library that converts between the encodings.
std::u16string FromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end())).u16string();
}

std::string ToUtf8(std::u16string_view text) {
  const std::u8string utf8 = std::filesystem::path(text).u8string();
  return {utf8.begin(), utf8.end()};
}

EFI_GUID ParseGuid(std::string_view text) {
  Bytes nibbles;
  for (const char c : text) {
    if (const auto nibble = HexDigitValue(c)) nibbles.push_back(*nibble);
  }
  constexpr size_t kHyphens = 4;
  if (nibbles.size() != 2 * sizeof(EFI_GUID) || text.size() != nibbles.size() + kHyphens) {
    throw ToolError("not a GUID: " + std::string(text));
  }
  Bytes bytes;
  for (size_t i = 0; i < nibbles.size(); i += 2) bytes.push_back(nibbles[i] << 4 | nibbles[i + 1]);

  ByteReader in(bytes);
  EFI_GUID guid{*in.ReadBigEndian<uint32_t>(), *in.ReadBigEndian<uint16_t>(),
                *in.ReadBigEndian<uint16_t>()};
  std::ranges::copy(in.Rest(), guid.Data4);
  return guid;
}

}  // namespace vorn::tools
