#include "engine/variables/shown_state.h"

#include "engine/variables/variable_cache.h"

namespace vorn::engine {
namespace {

// FNV-1a: the board may write into the cache through the pointers it was lent, so the values
// themselves are compared, not the calls that change them.
constexpr uint64_t kDigestStart = 0xCBF29CE484222325;
constexpr uint64_t kDigestPrime = 0x100000001B3;

uint64_t Digest(uint64_t digest, ByteSpan bytes) {
  for (const uint8_t byte : bytes) digest = (digest ^ byte) * kDigestPrime;
  return digest;
}

uint64_t DigestOfValues(const VariableCache& cache) {
  uint64_t digest = kDigestStart;
  for (const VariableIndex index : AllVariables()) {
    const ByteSpan value = cache[index];
    const uint64_t size = value.size();
    digest = Digest(Digest(digest, AsBytes(size)), value);
  }
  return digest;
}

}  // namespace

ShownState CurrentShownState() {
  const VariableState& variables = Variables();
  return {.values = variables.has_cache ? DigestOfValues(variables.cache) : 0,
          .changes = ShownChanges()};
}

}  // namespace vorn::engine
