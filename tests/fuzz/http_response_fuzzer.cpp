// Links: update_support
// Any bytes as an answer to a GET, in pieces of the sizes that the first byte picks.
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/update/support/net_samples.h"
#include "update/net/http_message.h"

namespace vorn::test {

// Feeds an HTTP answer to the response reader piece by piece until it completes, fails or the
// input ends, then checks the body of a complete one. The first input byte sets the piece size and
// is not part of the answer.
std::vector<Bytes> FuzzSeeds() {
  std::vector<Bytes> seeds;
  for (const std::string& answer :
       {HttpAnswer(200, {"Content-Length: 11"}, "hello world"),
        HttpAnswer(200, {"content-length:0"}, ""), HttpAnswer(404, {"Content-Length: 3"}, "no!"),
        HttpAnswer(200, {"Content-Length: 4"}, "longer")}) {
    // Gives pieces of 1 + 7 = 8 bytes.
    seeds.push_back({7});
    seeds.back().insert(seeds.back().end(), answer.begin(), answer.end());
  }
  return seeds;
}

void FuzzOne(ByteSpan input) {
  if (input.empty()) return;
  const InputFirmware firmware;
  // From 1 to 64, never 0, so the loop always advances; a first byte of 65 gives 2.
  const size_t piece = 1 + input[0] % 64;
  input = input.subspan(1);
  net::HttpResponseReader reader;
  auto progress = net::HttpResponseReader::Progress::kMore;
  for (size_t at = 0; at < input.size() && progress == net::HttpResponseReader::Progress::kMore;
       at += piece) {
    // The last piece may be shorter: 20 bytes in pieces of 8 go in as 8, 8 and 4.
    progress = reader.Take(input.subspan(at, std::min(piece, input.size() - at)));
  }
  // An answer that is cut short is still at kMore here and ends the run just as a refused one
  // does.
  if (progress != net::HttpResponseReader::Progress::kComplete) return;
  VORN_ASSERT(reader.received() >= reader.content_length());
  auto body = reader.TakeBody();
  // The buffer is longer than the data, with a zero right behind it. The size is tested first,
  // since the index would otherwise be out of range.
  VORN_ASSERT(body && body->size() > reader.received() && body->data()[reader.received()] == 0);
}

}  // namespace vorn::test
