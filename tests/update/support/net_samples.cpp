#include "tests/update/support/net_samples.h"

#include <random>

#include <zlib.h>

#include "platform/base/assert.h"
#include "platform/base/byte_writer.h"

namespace vorn::test {

Bytes ZipOf(std::string_view name, ByteSpan data, uint32_t crc_delta) {
  constexpr int kRawWindow = -15;
  constexpr int kMemoryLevel = 8;
  z_stream stream{};
  VORN_ASSERT(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, kRawWindow, kMemoryLevel,
                           Z_DEFAULT_STRATEGY) == Z_OK);
  Bytes compressed(deflateBound(&stream, data.size()));
  stream.next_in = data.data();
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = compressed.data();
  stream.avail_out = static_cast<uInt>(compressed.size());
  VORN_ASSERT(deflate(&stream, Z_FINISH) == Z_STREAM_END);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);

  const auto crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
  ByteWriter zip;
  zip.Write(uint32_t{0x04034B50}).Write(uint16_t{20}).Write(uint16_t{0}).Write(uint16_t{8});
  zip.Write(uint32_t{0}).Write(crc + crc_delta);
  zip.Write(static_cast<uint32_t>(compressed.size())).Write(static_cast<uint32_t>(data.size()));
  zip.Write(static_cast<uint16_t>(name.size())).Write(uint16_t{0}).Write(name).Write(compressed);
  // The central directory, which the client never reads.
  zip.Write(uint32_t{0x02014B50}).WriteZeros(42);
  return zip.Take();
}

Bytes ImageBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes image(size);
  for (size_t i = 0; i < size; ++i) image[i] = i % 4 == 0 ? 0 : static_cast<uint8_t>(random());
  return image;
}

std::string HttpAnswer(uint32_t status, std::vector<std::string> headers, std::string_view body) {
  std::string answer =
      "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found");
  answer += "\r\nServer: test\r\n";
  for (const std::string& header : headers) answer += header + "\r\n";
  answer += "\r\n";
  answer += body;
  return answer;
}

Bytes DnsReplyTo(ByteSpan query, const std::vector<DnsAnswer>& answers, uint8_t flags,
                 uint8_t flags_low) {
  constexpr size_t kHeaderSize = 12;
  constexpr uint16_t kClassIn = 1;
  constexpr uint16_t kNameAtQuestion = 0xC00C;
  ByteWriter reply;
  reply.Write(query.first(2)).Write(flags).Write(flags_low).Write(query.subspan(4, 2));
  reply.WriteBigEndian(static_cast<uint16_t>(answers.size())).WriteZeros(4);
  reply.Write(query.subspan(kHeaderSize));
  for (const DnsAnswer& answer : answers) {
    reply.WriteBigEndian(kNameAtQuestion).WriteBigEndian(answer.type).WriteBigEndian(kClassIn);
    reply.WriteBigEndian(uint32_t{300}).WriteBigEndian(static_cast<uint16_t>(answer.data.size()));
    reply.Write(answer.data);
  }
  return reply.Take();
}

Bytes PppoeFrame(const net::MacAddress& destination, const net::MacAddress& source, uint16_t type,
                 uint8_t code, uint16_t session_id, ByteSpan payload) {
  ByteWriter frame;
  frame.Write(destination).Write(source).WriteBigEndian(type).Write(uint8_t{0x11}).Write(code);
  frame.WriteBigEndian(session_id).WriteBigEndian(static_cast<uint16_t>(payload.size()));
  frame.Write(payload);
  return frame.Take();
}

Bytes PppoeTags(const std::vector<PppoeTag>& tags) {
  ByteWriter bytes;
  for (const PppoeTag& tag : tags) {
    bytes.WriteBigEndian(tag.type).WriteBigEndian(static_cast<uint16_t>(tag.value.size()));
    bytes.Write(tag.value);
  }
  return bytes.Take();
}

Bytes PppPayload(uint16_t protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
  ByteWriter payload;
  payload.WriteBigEndian(protocol).Write(code).Write(identifier);
  payload.WriteBigEndian(static_cast<uint16_t>(data.size() + 4)).Write(data);
  return payload.Take();
}

}  // namespace vorn::test
