// What receiving and unpacking an image costs as it grows: four times the bytes may cost at most
// five times the time, so the body never is copied over and over.
// Links: update_support
#include "tests/bench/bench.h"
#include "tests/firmware/firmware.h"
#include "tests/update/support/net_samples.h"
#include "update/net/http_message.h"
#include "update/net/zip_entry.h"

namespace vorn::test {
namespace {

constexpr int kRuns = 5;
constexpr size_t kPieceSize = 4096;  // What one TCP receive hands over.

// The answer as the connection delivers it, and the work of the client on it.
double SecondsFor(size_t image_size) {
  const Bytes zip = ZipOf("IMAGE.CAP", ImageBytes(image_size));
  const std::string header = HttpAnswer(200, {"Content-Length: " + std::to_string(zip.size())}, "");
  Bytes answer(header.begin(), header.end());
  answer.insert(answer.end(), zip.begin(), zip.end());

  return BestSeconds(kRuns, [&] {
    net::HttpResponseReader reader;
    auto progress = net::HttpResponseReader::Progress::kMore;
    for (size_t at = 0; at < answer.size() && progress == net::HttpResponseReader::Progress::kMore;
         at += kPieceSize) {
      progress =
          reader.Take(ByteSpan(answer).subspan(at, std::min(kPieceSize, answer.size() - at)));
    }
    VORN_ASSERT(progress == net::HttpResponseReader::Progress::kComplete);
    auto body = reader.TakeBody();
    VORN_ASSERT(body);
    const auto entry = net::UnzipFirstEntry({body->data(), static_cast<size_t>(reader.received())});
    VORN_ASSERT(entry && entry->data.size() == image_size);
  });
}

}  // namespace
}  // namespace vorn::test

int main() {
  using namespace vorn;
  test::Firmware firmware;
  const double small = test::SecondsFor(4 * kMiB);
  const double large = test::SecondsFor(16 * kMiB);
  test::ReportFigure("receiving and unpacking 16 MiB, in costs of 4 MiB", large / small, 5);
}
