// What receiving and unpacking an image costs as it grows: four times the bytes may cost at most
// five times the time, so the body never is copied over and over.
// Links: update_support
#include <limits>

#include "tests/bench/bench.h"
#include "tests/firmware/firmware.h"
#include "tests/update/support/net_samples.h"
#include "update/net/http_message.h"
#include "update/net/zip_entry.h"

namespace vorn::test {
namespace {

// The two sizes take turns, so that a busy moment of the machine falls on both alike.
constexpr int kRounds = 9;
constexpr size_t kPieceSize = 4096;  // What one TCP receive hands over.

// The answer as the connection delivers it.
struct Download {
  explicit Download(size_t size) : image_size(size) {
    const Bytes zip = ZipOf("IMAGE.CAP", ImageBytes(image_size));
    const std::string header =
        HttpAnswer(200, {"Content-Length: " + std::to_string(zip.size())}, "");
    answer.assign(header.begin(), header.end());
    answer.insert(answer.end(), zip.begin(), zip.end());
  }

  size_t image_size;
  Bytes answer;
};

// The work of the client on the answer.
void Receive(const Download& download) {
  const ByteSpan answer(download.answer);
  net::HttpResponseReader reader;
  auto progress = net::HttpResponseReader::Progress::kMore;
  for (size_t at = 0; at < answer.size() && progress == net::HttpResponseReader::Progress::kMore;
       at += kPieceSize) {
    progress = reader.Take(answer.subspan(at, std::min(kPieceSize, answer.size() - at)));
  }
  VORN_ASSERT(progress == net::HttpResponseReader::Progress::kComplete);
  auto body = reader.TakeBody();
  VORN_ASSERT(body);
  const auto entry = net::Unzip_ROM({body->data(), static_cast<size_t>(reader.received())});
  VORN_ASSERT(entry && entry->data.size() == download.image_size);
}

}  // namespace
}  // namespace vorn::test

int main() {
  using namespace vorn;
  test::Firmware firmware;
  const test::Download small_download(4 * kMiB);
  const test::Download large_download(16 * kMiB);
  double small = std::numeric_limits<double>::max();
  double large = small;
  for (int round = 0; round < test::kRounds; ++round) {
    small = std::min(small, test::BestSeconds(1, [&] { test::Receive(small_download); }));
    large = std::min(large, test::BestSeconds(1, [&] { test::Receive(large_download); }));
  }
  test::ReportFigure("receiving and unpacking 16 MiB, in costs of 4 MiB", large / small, 5);
}
