// Links: platform
#include "platform/base/text.h"
#include "platform/uefi/config_string.h"
#include "tests/fuzz/fuzzer.h"

namespace vorn::test {

// Runs the parsers of HII configuration strings on the input and checks the size of each value
// that they accept.
std::vector<Bytes> FuzzSeeds() {
  std::vector<Bytes> seeds;
  for (const std::string_view text :
       {"GUID=00&NAME=0041&PATH=7fff0400&OFFSET=0&WIDTH=2&VALUE=0102&OFFSET=f&WIDTH=1&VALUE=3",
        "GUID=00&NAME=0041&PATH=7fff0400&A=00410042&", "OFFSET=4&WIDTH=c&VALUE=ff&GUID=00"}) {
    seeds.push_back(ToBytes(AsBytes(text)));
  }
  return seeds;
}

void FuzzOne(ByteSpan input) {
  // The last seed just fits this width: OFFSET=4 and WIDTH=c, which is 12 in hexadecimal, end at
  // byte 16.
  constexpr size_t kWidth = 16;
  // Each byte is widened to one UTF-16 unit, so the seeds can be plain ASCII.
  const std::u16string text(input.begin(), input.end());
  if (const auto value = uefi::ParseBlockValue(text, kWidth)) VORN_ASSERT(value->size() == kWidth);
  if (const auto value = uefi::ParseNameValue(text, u"A", 2)) VORN_ASSERT(value->size() == 2);
  if (const auto value = uefi::ParseNameValue(text, u"A", kWidth)) {
    VORN_ASSERT(value->size() >= kWidth);
  }
  if (const auto value = uefi::ImportVariableConfig(Bytes(kWidth), text)) {
    // An import may change bytes of the variable, but never its size.
    VORN_ASSERT(value->size() == kWidth);
  }
}

}  // namespace vorn::test
