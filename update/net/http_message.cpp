#include "update/net/http_message.h"

#include "platform/base/text.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kContentLength = "content-length";
constexpr std::string_view kVersionPrefix = "HTTP/";
constexpr size_t kStatusDigits = 3;
constexpr size_t kFirstBodyCapacity = 64 * kKiB;
constexpr char kDelete = 0x7F;

bool IsPlainText(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c > ' ' && c != kDelete; });
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A decimal that fills the whole text.
std::optional<uint64_t> ParseLength(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c) || value > kMaxResponseBodySize) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

Result<std::string> BuildGetRequest(std::string_view host, std::string_view path) {
  if (!IsPlainText(host) || !IsPlainText(path)) return EFI_INVALID_PARAMETER;
  std::string request;
  for (const std::string_view part : {std::string_view("GET "), path,
                                      std::string_view(" HTTP/1.1\r\n"
                                                       "Accept: */*\r\n"
                                                       "Accept-Encoding: identity\r\n"
                                                       "Host: "),
                                      host,
                                      std::string_view("\r\n"
                                                       "Connection: Keep-Alive\r\n"
                                                       "\r\n")}) {
    request.append(part);
  }
  if (request.size() >= kRequestBufferSize) return EFI_INVALID_PARAMETER;
  return request;
}

uint32_t GetResponseCode(std::string_view status_line) {
  if (!status_line.starts_with(kVersionPrefix)) return 0;
  const size_t blank = status_line.find(' ');
  if (blank == std::string_view::npos) return 0;
  const std::string_view code = status_line.substr(blank + 1, kStatusDigits);
  if (code.size() != kStatusDigits ||
      !std::ranges::all_of(code, [](char c) { return IsDigit(c); })) {
    return 0;
  }
  return static_cast<uint32_t>((code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0'));
}

HttpResponseReader::Progress HttpResponseReader::Take(ByteSpan piece) {
  if (in_header_) return TakeHeader(piece);
  return Append(piece);
}

HttpResponseReader::Progress HttpResponseReader::TakeHeader(ByteSpan piece) {
  // The blank line may straddle two pieces, so look again from a little before the new bytes.
  const size_t search_from = header_.size() < kHeaderEnd.size() ? 0 : header_.size() - 3;
  const size_t before = header_.size();
  const size_t room = kMaxResponseHeaderSize - before;
  header_.append(reinterpret_cast<const char*>(piece.data()), std::min(piece.size(), room));
  const size_t end = header_.find(kHeaderEnd, search_from);
  if (end == std::string::npos) {
    if (header_.size() < kMaxResponseHeaderSize) return Progress::kMore;
    DebugPrint("HTTP header too long");
    return Progress::kFailed;
  }
  const size_t header_size = end + kHeaderEnd.size();
  const size_t body_in_piece = piece.size() - (header_size - before);
  header_.resize(header_size);
  if (const Progress parsed = ParseHeader(); parsed != Progress::kMore) return parsed;
  in_header_ = false;
  return Append(piece.last(body_in_piece));
}

HttpResponseReader::Progress HttpResponseReader::ParseHeader() {
  DebugPrint("%a", std::string_view(header_).substr(0, header_.size() - kHeaderEnd.size()));
  const std::string_view header = header_;
  const size_t status_end = header.find(kLineEnd);
  status_code_ = GetResponseCode(header.substr(0, status_end));
  DebugPrint("GetResponseCode 2 code = %d", status_code_);
  if (status_code_ != kHttpStatusOk) return Progress::kFailed;

  std::optional<uint64_t> length;
  for (size_t line = status_end + kLineEnd.size(); line < header.size();) {
    const size_t line_end = header.find(kLineEnd, line);
    const std::string_view text = header.substr(line, line_end - line);
    line = line_end + kLineEnd.size();
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos ||
        !EqualsIgnoringCase(text.substr(0, colon), kContentLength)) {
      continue;
    }
    const auto value = ParseLength(TrimBlanks(text.substr(colon + 1)));
    if (!value || (length && *length != *value)) return Progress::kFailed;
    length = value;
  }
  if (!length || *length > kMaxResponseBodySize) {
    DebugPrint("MediaDataSize = -1");
    return Progress::kFailed;
  }
  content_length_ = *length;
  DebugPrint("MediaDataSize = %ld", content_length_);
  return Progress::kMore;
}

HttpResponseReader::Progress HttpResponseReader::Append(ByteSpan part) {
  const uint64_t needed = body_size_ + part.size() + 1;  // And the terminator.
  if (needed > body_.size()) {
    // Doubling keeps the copies few; the announced length, once it covers the need, caps it.
    const uint64_t doubled = std::max<uint64_t>(body_.size() * 2, kFirstBodyCapacity);
    const size_t capacity = std::max(needed, std::min(doubled, content_length_ + 1));
    if (IsError(body_.Resize(capacity))) return Progress::kFailed;
  }
  std::ranges::copy(part, body_.data() + body_size_);
  body_size_ += part.size();
  return body_size_ >= content_length_ ? Progress::kComplete : Progress::kMore;
}

Result<uefi::Buffer> HttpResponseReader::TakeBody() {
  if (body_.empty()) TRY(body_.Resize(1));
  body_.data()[body_size_] = 0;
  return std::move(body_);
}

}  // namespace vorn::net
