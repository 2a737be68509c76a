// The client's side of HTTP/1.1: the one request text it sends, and the reader that turns the
// pieces of an answer into a body. Only status 200 with a Content-Length is taken; there are no
// redirects, chunks or encodings.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/uefi/pool.h"

namespace vorn::net {

inline constexpr size_t kRequestBufferSize = 1024;
inline constexpr uint16_t kHttpPort = 80;
inline constexpr uint32_t kHttpStatusOk = 200;
// Generous for a status line and headers, and a bound for a server that never ends them.
inline constexpr size_t kMaxResponseHeaderSize = 16 * kKiB;
// The largest body taken: the index, or a zipped image.
inline constexpr uint64_t kMaxResponseBodySize = 64 * kMiB;

// A GET that asks for the body as it is stored. A host or path that is empty, holds a blank or a
// control character, or would not fit the request buffer is refused.
Result<std::string> BuildGetRequest(std::string_view host, std::string_view path);

// The code of a status line "HTTP/x.y nnn ...", or 0.
uint32_t GetResponseCode(std::string_view status_line);

class HttpResponseReader {
 public:
  enum class Progress { kMore, kComplete, kFailed };

  // Takes the next piece that the connection delivered.
  Progress Take(ByteSpan piece);

  // The code of the status line once it came, 0 before or when it is not one.
  uint32_t status_code() const { return status_code_; }
  // The announced length and the body bytes received so far; both 0 before the headers end.
  uint64_t content_length() const { return content_length_; }
  uint64_t received() const { return body_size_; }

  // The body, with a zero byte behind it that the size does not count. Bytes that came beyond the
  // announced length in the last piece are kept. There is always a buffer, even for no body.
  Result<uefi::Buffer> TakeBody();

 private:
  Progress TakeHeader(ByteSpan piece);
  Progress ParseHeader();
  Progress Append(ByteSpan part);

  std::string header_;
  bool in_header_ = true;
  uint32_t status_code_ = 0;
  uint64_t content_length_ = 0;
  uefi::Buffer body_;
  uint64_t body_size_ = 0;
};

}  // namespace vorn::net
