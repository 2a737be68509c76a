// Links: update_support
// Any text as the server's index of releases.
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "update/net/update_index.h"

namespace vorn::test {

std::vector<Bytes> FuzzSeeds() {
  std::vector<Bytes> seeds;
  // Two texts, not three: the first two literals join into one index with two releases. The second
  // text has a tab, bare line feeds, a leading zero and backslashes.
  for (const std::string_view text :
       {"<version> 4301\r\n<release-date> 07/12/2018\r\n<path>/pub/x/A.zip\r\n"
        "<version> 4302\r\n<release-date> 7/1/2019\r\n<path>/pub/x/B.zip\r\n",
        "<version>\t0315\n<release-date>1/2/3\n<path>\\pub\\C.zip\n"}) {
    seeds.push_back(ToBytes(AsBytes(text)));
  }
  return seeds;
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  const net::UpdateIndex index =
      net::AnalyzeIdx({reinterpret_cast<const char*>(input.data()), input.size()});
  VORN_ASSERT(index.records.size() <= net::kMaxIndexRecords);
  // A name is given exactly when there is at least one record.
  VORN_ASSERT(index.records.empty() == index.name.empty());
  // The index's own version may not be below that of a record.
  for (const net::UpdateIndexRecord& record : index.records)
    VORN_ASSERT(record.version <= index.version);
}

}  // namespace vorn::test
