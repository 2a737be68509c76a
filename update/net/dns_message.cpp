#include "update/net/dns_message.h"

#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kQuestionTailSize = 4;  // QTYPE and QCLASS.
constexpr uint16_t kRecursionDesired = 0x0100;
constexpr uint8_t kResponseBit = 0x80;            // In the first flags byte.
constexpr uint8_t kRecursionAvailableBit = 0x80;  // In the second.
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kClassIn = 1;
constexpr size_t kAddressLength = 4;
constexpr uint8_t kPointerMark = 0xC0;
constexpr size_t kMaxNameLabels = 128;
constexpr uint16_t kOneQuestion = 1;
constexpr size_t kOtherCountsSize = 3 * sizeof(uint16_t);  // No answers, authorities or extras.

enum HeaderOffset : size_t {
  kIdentifier = 0,
  kFlags = 2,
  kFlagsLow = 3,
  kQuestionCount = 4,
  kAnswerCountLow = 7,
};

// Moves past a name of labels, a compression pointer, or labels that end in one.
EFI_STATUS SkipName(ByteReader& in) {
  for (size_t labels = 0; labels < kMaxNameLabels; ++labels) {
    const auto length = TRY(in.Read<uint8_t>());
    if (length == 0) return EFI_SUCCESS;
    if ((length & kPointerMark) == kPointerMark) return in.Skip(1);
    if (length & kPointerMark) return EFI_PROTOCOL_ERROR;
    TRY(in.Skip(length));
  }
  return EFI_PROTOCOL_ERROR;
}

std::optional<Ipv4Address> Reject(std::string_view why) {
  DebugPrint("%a", why);
  return std::nullopt;
}

}  // namespace

Result<Bytes> BuildDnsQuery(uint16_t transaction_id, std::string_view host) {
  ByteWriter query;
  query.WriteBigEndian(transaction_id).WriteBigEndian(kRecursionDesired);
  query.WriteBigEndian(kOneQuestion).WriteZeros(kOtherCountsSize);
  size_t start = 0;
  while (true) {
    const size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > kMaxDnsLabelLength) return EFI_INVALID_PARAMETER;
    query.Write(static_cast<uint8_t>(label.size())).Write(label);
    if (dot == host.size()) break;
    start = dot + 1;
  }
  query.Write(uint8_t{0}).WriteBigEndian(kTypeA).WriteBigEndian(kClassIn);
  if (query.size() > kMaxDnsQuerySize) return EFI_INVALID_PARAMETER;
  return query.Take();
}

std::optional<Ipv4Address> DNS_CheckReply(ByteSpan query, ByteSpan reply) {
  VORN_ASSERT(query.size() > kHeaderSize + kQuestionTailSize);
  const size_t question_length = query.size() - kHeaderSize - kQuestionTailSize;  // With its zero.
  const ByteReader in(reply);
  if (reply.size() < kHeaderSize) return Reject("Transaction ID wrong!");
  if (reply[kIdentifier] != query[kIdentifier] ||
      reply[kIdentifier + 1] != query[kIdentifier + 1]) {
    return Reject("Transaction ID wrong!");
  }
  if (!(reply[kFlags] & kResponseBit) || !(reply[kFlagsLow] & kRecursionAvailableBit)) {
    return Reject("Query error: not standard query!");
  }
  if (reply[kQuestionCount] != query[kQuestionCount] ||
      reply[kQuestionCount + 1] != query[kQuestionCount + 1]) {
    return Reject("question count wrong!");
  }
  const size_t answers = reply[kAnswerCountLow];

  const auto question = in.Slice(kHeaderSize, question_length);
  if (!question || !std::ranges::equal(*question, query.subspan(kHeaderSize, question_length))) {
    return Reject("question query wrong!");
  }
  ByteReader rest(reply);
  // The question was read from there above, so the reply reaches that far.
  VORN_ASSERT(!IsError(rest.Seek(kHeaderSize + question_length)));
  const auto type = rest.ReadBigEndian<uint16_t>();
  const auto klass = rest.ReadBigEndian<uint16_t>();
  if (!type || !klass || ((*type & 0xFF) != kTypeA && (*klass & 0xFF) != kClassIn)) {
    return Reject("Not Type A,Class IN!");
  }

  for (size_t answer = 0; answer < answers; ++answer) {
    if (IsError(SkipName(rest))) break;
    const auto record_type = rest.ReadBigEndian<uint16_t>();
    const auto record_class = rest.ReadBigEndian<uint16_t>();
    const auto time_to_live = rest.ReadBigEndian<uint32_t>();
    const auto data_length = rest.ReadBigEndian<uint16_t>();
    if (!record_type || !record_class || !time_to_live || !data_length) break;
    const auto data = rest.Take(*data_length);
    if (!data) break;
    DebugPrint("AnswerLen = %d", *data_length);
    if (*record_type == kTypeA && *record_class == kClassIn && data->size() == kAddressLength) {
      const Ipv4Address address = {(*data)[0], (*data)[1], (*data)[2], (*data)[3]};
      DebugPrint("RemoteIP = %d.%d.%d.%d", address[0], address[1], address[2], address[3]);
      return address;
    }
  }
  return Reject("no IP answer!");
}

uint32_t GetClockRandom(const EFI_TIME& time) {
  constexpr uint32_t kByte = 0xFF;
  const uint32_t fields = (~uint32_t{time.Hour} & kByte) << 24 | uint32_t{time.Day} << 16 |
                          uint32_t{time.Minute} << 8 | time.Second;
  return fields ^ (uint32_t{time.Year} << 7) ^ time.Nanosecond;
}

}  // namespace vorn::net
