// What all build tools share: files, UTF-8, and one way to fail.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/base/bytes.h"
#include "platform/uefi/abi/types.h"

namespace vorn::tools {

// Stops the tool with a line for the person who ran the build.
class ToolError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

using Arguments = std::vector<std::string>;

// The body of a tool's main(). The arguments exclude the program's name.
int RunTool(int argc, char** argv, const std::function<void(const Arguments&)>& tool);

Bytes ReadFile(const std::filesystem::path& path);
std::string ReadTextFile(const std::filesystem::path& path);

// Leaves a file that already holds these bytes alone, so that nothing is rebuilt for it.
void WriteFile(const std::filesystem::path& path, ByteSpan contents);

std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

EFI_GUID ParseGuid(std::string_view text);

}  // namespace vorn::tools
