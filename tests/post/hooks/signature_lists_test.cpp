// What a key variable must look like before the key summary believes it.
#include "post/hooks/signature_lists.h"

#include <gtest/gtest.h>

#include "tests/post/hooks/signature_list_builder.h"

namespace vorn::post {
namespace {

using test::Joined;
using test::ListShape;
using test::SignatureList;

TEST(SignatureListsTest, CountsTheSignaturesOfWellFormedLists) {
  const struct {
    const char* name;
    Bytes data;
    size_t count;
  } cases[] = {
      {"one digest", SignatureList(), 1},
      {"three digests", SignatureList({.signature_count = 3}), 3},
      {"a certificate after digests",
       Joined({SignatureList({.signature_count = 2}),
               SignatureList({.type = kX509SignatureType, .signature_size = 300})}),
       3},
      // The smallest list: its header and one signature of an owner and one byte.
      {"the smallest list", SignatureList({.signature_size = 17}), 1},
  };
  for (const auto& [name, data, count] : cases) {
    SCOPED_TRACE(name);
    const auto result = ValidateSignatureLists(data);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, count);
  }
}

TEST(SignatureListsTest, RefusesWhatIsMalformed) {
  const Bytes good = SignatureList();
  Bytes too_big = SignatureList({.signature_size = 1024, .signature_count = 128});
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"nothing", {}},
      {"a header cut short", Bytes(good.begin(), good.begin() + 20)},
      {"a last list cut short", Joined({good, Bytes(good.begin(), good.end() - 1)})},
      {"a list longer than the data", SignatureList({.size_error = 1})},
      {"a list shorter than its signature", SignatureList({.size_error = -1})},
      {"a header extension", SignatureList({.header_size = 4})},
      {"an unknown type", SignatureList({.type = test::kSignatureOwner})},
      {"a signature smaller than its owner",
       SignatureList({.signature_size = 15, .signature_count = 2})},
      {"a signature size of 0",
       Joined({SignatureList({.signature_size = 0, .signature_count = 0, .size_error = 17}),
               Bytes(17)})},
      {"a list below the smallest size", SignatureList({.signature_size = 16})},
      {"more than the variable may hold", too_big},
      {"bytes after the last list", Joined({good, Bytes(3)})},
  };
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ValidateSignatureLists(data).status(), EFI_SECURITY_VIOLATION);
  }
}

TEST(SignatureListsTest, WalkStopsAtTheFirstListOutsideTheSizes) {
  const Bytes data =
      Joined({SignatureList(), SignatureList({.signature_size = 200}), SignatureList()});
  EXPECT_EQ(WalkSignatureLists(data, 45, kMaxSignatureData).size(), 3U);
  const auto lists = WalkSignatureLists(data, 45, 100);
  ASSERT_EQ(lists.size(), 1U);
  EXPECT_EQ(lists[0].offset, 0U);
  EXPECT_EQ(lists[0].signatures.size(), 48U);
  EXPECT_TRUE(WalkSignatureLists(SignatureList({.size_error = 1}), 0, kMaxSignatureData).empty());
}

}  // namespace
}  // namespace vorn::post
