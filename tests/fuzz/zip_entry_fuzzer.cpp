// Links: update_support
// Any download as a zipped image.
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/update/support/net_samples.h"
#include "update/net/zip_entry.h"

namespace vorn::test {

std::vector<Bytes> FuzzSeeds() {
  // One plain name and one with folders, for the name check below.
  return {ZipOf("IMAGE.CAP", ImageBytes(3000)), ZipOf("a/b/c.bin", Bytes(5000, 7))};
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  const auto entry = net::Unzip_ROM(input);
  if (!entry) return;
  VORN_ASSERT(!entry->name.empty() && entry->name.size() <= net::kMaxEntryNameLength);
  VORN_ASSERT(!entry->data.empty() && entry->data.size() <= net::kMaxEntrySize);
  if (const auto name = net::CopyNameFor(entry->name)) {
    // The last backslash is at position 0, so it is the only one: a copy name is a single file in
    // the root, whatever folders the entry's name held.
    VORN_ASSERT(name->find_first_of(u"/:", 0) == std::u16string::npos && name->rfind(u'\\') == 0);
  }
}

}  // namespace vorn::test
