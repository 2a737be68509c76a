// The update server's index of firmware releases for one board: records of a version, a release
// date and the image's path, each value tagged and running to the end of its line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::net {

inline constexpr size_t kMaxIndexRecords = 20;
// What an index without a single complete record stands for: older than any firmware we ship.
inline constexpr uint64_t kNoIndexVersion = 315;

struct UpdateIndexRecord {
  uint64_t version = 0;
  uint8_t year = 0;  // Since 2000.
  uint8_t month = 0;
  uint8_t day = 0;
  std::u16string rom_path;  // Without the separator before the name.
  std::u16string name;
};

struct UpdateIndex {
  std::vector<UpdateIndexRecord> records;  // The complete ones, in the order of the text.
  // The newest complete record (the last of equals), or kNoIndexVersion and no name.
  uint64_t version = kNoIndexVersion;
  std::u16string rom_path;
  std::u16string name;
};

UpdateIndex AnalyzeIdx(std::string_view text);

}  // namespace vorn::net
