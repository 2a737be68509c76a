// Links: post
// Key variables as any tool may have written them: the check and the walk stay inside the data, and
// a value that the check accepts is walked to its end.
#include "post/hooks/signature_lists.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/post/hooks/signature_list_builder.h"

namespace vorn::test {

std::vector<Bytes> FuzzSeeds() {
  return {SignatureList(),
          Joined({SignatureList({.signature_count = 3}),
                  SignatureList({.type = post::kX509SignatureType, .signature_size = 120})}),
          SignatureList({.header_size = 4})};
}

void FuzzOne(ByteSpan input) {
  const auto count = post::ValidateSignatureLists(input);
  const auto lists = post::WalkSignatureLists(input, 0, post::kMaxSignatureData);
  size_t walked = 0;
  for (const post::SignatureList& list : lists) {
    VORN_ASSERT(list.offset == walked);
    walked += list.bytes.size();
  }
  VORN_ASSERT(walked <= input.size());
  if (count) VORN_ASSERT(walked == input.size());
}

}  // namespace vorn::test
