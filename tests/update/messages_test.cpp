#include <cstring>

#include <gmock/gmock.h>

#include "platform/base/text.h"
#include "tests/firmware/firmware_test.h"
#include "tests/update/support/net_samples.h"
#include "update/net/dns_message.h"
#include "update/net/http_message.h"
#include "update/net/md5.h"
#include "update/net/tcp_session.h"
#include "update/net/update_index.h"
#include "update/net/zip_entry.h"

namespace vorn::net {
namespace {

using test::DnsAnswer;
using test::DnsReplyTo;
using test::FirmwareTest;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr uint16_t kTypeA = 1;
constexpr uint16_t kTypeCname = 5;

Bytes Bytes4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return {a, b, c, d}; }

TEST(DnsQuery, LabelsAndLimits) {
  const auto query = BuildDnsQuery(0x1234, "update.example.org");
  ASSERT_TRUE(query);
  EXPECT_THAT(ByteSpan(*query).first(12), ElementsAre(0x12, 0x34, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0));
  const std::string name(query->begin() + 12, query->end() - 4);
  EXPECT_EQ(name, std::string("\6update\7example\3org\0", 20));
  EXPECT_THAT(ByteSpan(*query).last(4), ElementsAre(0, 1, 0, 1));

  const auto single = BuildDnsQuery(1, "localhost");
  ASSERT_TRUE(single);
  EXPECT_EQ(single->size(), 16 + 11u);

  for (const char* bad : {"", "a..b", "trailing.", "x.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
    EXPECT_FALSE(BuildDnsQuery(1, bad)) << bad;
  }
  EXPECT_FALSE(BuildDnsQuery(
      1, std::string(60, 'a') + "." + std::string(30, 'b') + "." + std::string(30, 'c')));
}

TEST_F(FirmwareTest, DnsReplyChecks) {
  const Bytes query = *BuildDnsQuery(0xBEEF, "update.example.org");
  const Bytes cname = {3, 'c', 'd', 'n', 0xC0, 0x0C};
  struct Case {
    const char* what;
    Bytes reply;
    std::optional<Ipv4Address> address;
  };
  Bytes wrong_id = DnsReplyTo(query, {{kTypeA, Bytes4(1, 2, 3, 4)}});
  wrong_id[1] ^= 1;
  Bytes other_question = DnsReplyTo(query, {{kTypeA, Bytes4(1, 2, 3, 4)}});
  other_question[14] = 'X';
  const Case cases[] = {
      {"a CNAME, then A records: the first A wins",
       DnsReplyTo(
           query,
           {{kTypeCname, cname}, {kTypeA, Bytes4(10, 0, 0, 7)}, {kTypeA, Bytes4(10, 0, 0, 8)}}),
       Ipv4Address{10, 0, 0, 7}},
      {"an A record of another length is passed over",
       DnsReplyTo(query, {{kTypeA, Bytes(8, 9)}, {kTypeA, Bytes4(10, 0, 0, 9)}}),
       Ipv4Address{10, 0, 0, 9}},
      {"no response bit", DnsReplyTo(query, {{kTypeA, Bytes4(1, 2, 3, 4)}}, 0x01), std::nullopt},
      {"no recursion", DnsReplyTo(query, {{kTypeA, Bytes4(1, 2, 3, 4)}}, 0x81, 0x00), std::nullopt},
      {"another identifier", wrong_id, std::nullopt},
      {"another question", other_question, std::nullopt},
      {"only a CNAME", DnsReplyTo(query, {{kTypeCname, cname}}), std::nullopt},
      {"just a header", Bytes(12), std::nullopt},
  };
  for (const Case& test : cases)
    EXPECT_EQ(DNS_CheckReply(query, test.reply), test.address) << test.what;

  // Answer names written out in labels, or as labels that end in a pointer, are skipped whole.
  const Bytes a_record = {0, kTypeA, 0, 1, 0, 0, 1, 0x2C, 0, 4, 10, 0, 0, 11};
  for (const Bytes& name :
       {Bytes{3, 'c', 'd', 'n', 7, 'e', 'x', 'a', 'm', 'p', 'l', 'e', 3, 'o', 'r', 'g', 0},
        Bytes{3, 'c', 'd', 'n', 0xC0, 0x0C}}) {
    Bytes reply = DnsReplyTo(query, {{kTypeCname, cname}});
    reply[7] = 2;
    reply.insert(reply.end(), name.begin(), name.end());
    reply.insert(reply.end(), a_record.begin(), a_record.end());
    EXPECT_EQ(DNS_CheckReply(query, reply), (Ipv4Address{10, 0, 0, 11})) << name.size();
  }

  // An answer that claims more data than the datagram holds, cut at every length.
  const Bytes whole = DnsReplyTo(query, {{kTypeCname, cname}, {kTypeA, Bytes4(1, 2, 3, 4)}});
  for (size_t size = 0; size < whole.size(); ++size) {
    EXPECT_EQ(DNS_CheckReply(query, ByteSpan(whole).first(size)), std::nullopt) << size;
  }
}

TEST(HttpRequest, IsFixedAndRefusesWhatWouldChangeIt) {
  EXPECT_EQ(*BuildGetRequest("h.example", "/pub/a.idx"),
            "GET /pub/a.idx HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\n"
            "Host: h.example\r\nConnection: Keep-Alive\r\n\r\n");
  for (const auto& [host, path] : std::initializer_list<std::pair<std::string, std::string>>{
           {"h", "/a b"},
           {"h", "/a\r\nX: y"},
           {"", "/a"},
           {"h", ""},
           {"h", "/" + std::string(1000, 'a')}}) {
    EXPECT_FALSE(BuildGetRequest(host, path)) << path;
  }
}

struct Received {
  HttpResponseReader::Progress progress;
  std::string body;
};

Received Receive(std::string_view answer, size_t piece_size) {
  HttpResponseReader reader;
  auto progress = HttpResponseReader::Progress::kMore;
  for (size_t at = 0; at < answer.size() && progress == HttpResponseReader::Progress::kMore;
       at += piece_size) {
    progress = reader.Take(AsBytes(answer.substr(at, piece_size)));
  }
  std::string body;
  if (progress == HttpResponseReader::Progress::kComplete) {
    auto buffer = reader.TakeBody();
    VORN_ASSERT(buffer && buffer->size() > reader.received());
    VORN_ASSERT(buffer->data()[reader.received()] == 0);
    body.assign(reinterpret_cast<const char*>(buffer->data()), reader.received());
  }
  return {progress, body};
}

TEST_F(FirmwareTest, HttpResponses) {
  using enum HttpResponseReader::Progress;
  using test::HttpAnswer;
  struct Case {
    const char* what;
    std::string answer;
    HttpResponseReader::Progress progress;
    std::string body;
  };
  const Case cases[] = {
      {"a body", HttpAnswer(200, {"Content-Length: 5"}, "hello"), kComplete, "hello"},
      {"the name in any case", HttpAnswer(200, {"content-LENGTH:5"}, "hello"), kComplete, "hello"},
      {"an empty body", HttpAnswer(200, {"Content-Length: 0"}, ""), kComplete, ""},
      {"not found", HttpAnswer(404, {"Content-Length: 5"}, "hello"), kFailed, ""},
      {"no length", HttpAnswer(200, {"Connection: close"}, "hello"), kFailed, ""},
      {"a length elsewhere", HttpAnswer(200, {"X-Content-Length: 5"}, "hello"), kFailed, ""},
      {"a bad length", HttpAnswer(200, {"Content-Length: 5x"}, "hello"), kFailed, ""},
      {"two lengths", HttpAnswer(200, {"Content-Length: 5", "Content-Length: 6"}, "hello"), kFailed,
       ""},
      {"a cut body", HttpAnswer(200, {"Content-Length: 9"}, "hello"), kMore, ""},
      {"no status line", "Content-Length: 1\r\n\r\nx", kFailed, ""},
  };
  for (const Case& test : cases) {
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{4096}}) {
      const Received received = Receive(test.answer, piece);
      EXPECT_EQ(received.progress, test.progress) << test.what << ", pieces of " << piece;
      EXPECT_EQ(received.body, test.body) << test.what;
    }
  }
  // What came behind the announced length in the last piece stays.
  EXPECT_EQ(Receive(HttpAnswer(200, {"Content-Length: 2"}, "hello"), 4096).body, "hello");
  EXPECT_EQ(Receive(HttpAnswer(200, {"Content-Length: 2"}, "hello"), 1).body, "he");
  // The body's buffer doubles as it fills, but never beyond the announced length and its zero.
  const std::string large(100 * kKiB, 'b');
  const std::string answer = HttpAnswer(200, {"Content-Length: 102400"}, large);
  HttpResponseReader reader;
  for (size_t at = 0; at < answer.size(); at += kReceivePieceSize)
    reader.Take(AsBytes(std::string_view(answer).substr(at, kReceivePieceSize)));
  const auto buffer = reader.TakeBody();
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->size(), large.size() + 1);
  // Headers that never end.
  EXPECT_EQ(
      Receive("HTTP/1.1 200 OK\r\n" + std::string(kMaxResponseHeaderSize, 'a'), 4096).progress,
      kFailed);
}

TEST(Ipv4Text, Parses) {
  const std::pair<std::u16string_view, std::optional<Ipv4Address>> cases[] = {
      {u"192.168.1.20", Ipv4Address{192, 168, 1, 20}},
      {u"  \t10.0.0.1\r", Ipv4Address{10, 0, 0, 1}},
      {u"255.255.255.255", kHostMask},
      {u"010.000.0.1", Ipv4Address{10, 0, 0, 1}},
      {u"192.168.1.256", std::nullopt},
      {u"10.0.0", std::nullopt},
      {u"10.0.0.", std::nullopt},
      {u"10..0.1", std::nullopt},
      {u"1.2.3.4x", std::nullopt},
      {u"", std::nullopt},
      {u"   ", std::nullopt},
  };
  for (const auto& [text, address] : cases) EXPECT_EQ(ParseIpv4Text(text), address) << Narrow(text);
}

std::string IndexRecord(std::string_view version, std::string_view path,
                        std::string_view end = "\r\n") {
  return "<version> " + std::string(version) + end.data() + "<release-date>\t07/12/2018" +
         end.data() + "<path>" + std::string(path) + end.data();
}

TEST_F(FirmwareTest, UpdateIndexOffersTheNewestCompleteRecord) {
  const UpdateIndex index = AnalyzeIdx(
      IndexRecord("0300", "/pub/x/A300.zip") + IndexRecord("4400", "/pub/x/y/A400.zip") +
      IndexRecord("350", "/pub/x/A350.zip") + "<version> 9999\r\n<release-date> 1/1/2030\r\n");
  ASSERT_EQ(index.records.size(), 3u);
  EXPECT_EQ(index.version, 4400u);
  EXPECT_EQ(index.rom_path, u"/pub/x/y");
  EXPECT_EQ(index.name, u"A400.zip");
  EXPECT_EQ(index.records[0].day, 7);
  EXPECT_EQ(index.records[0].month, 12);
  EXPECT_EQ(index.records[0].year, 18);

  // A record ends at the next "<version>": one without its own date or path is passed over and
  // takes nothing from the record behind it.
  for (const std::string& incomplete :
       {std::string("<version> 9999\r\n"), std::string("<version> 9999\r\n<path>/new/B.zip\r\n"),
        std::string("<version> 9999\r\n<release-date> 1/1/2030\r\n")}) {
    const UpdateIndex skipped =
        AnalyzeIdx(IndexRecord("4301", "/a/A.zip") + incomplete + IndexRecord("4302", "/b/B.zip"));
    ASSERT_EQ(skipped.records.size(), 2u) << incomplete;
    EXPECT_EQ(skipped.version, 4302u) << incomplete;
    EXPECT_EQ(skipped.name, u"B.zip") << incomplete;
  }

  const UpdateIndex ties =
      AnalyzeIdx(IndexRecord("4301", "/a/First.zip") + IndexRecord("4301", "/b/Last.zip"));
  EXPECT_EQ(ties.name, u"Last.zip");
}

TEST_F(FirmwareTest, UpdateIndexPathsAndEmptyIndexes) {
  EXPECT_EQ(AnalyzeIdx(IndexRecord("4301", "/pub/x/y/IMAGE.zip", "\n")).name, u"IMAGE.zip");
  const UpdateIndex backslashes = AnalyzeIdx(IndexRecord("4301", "\\pub\\x\\IMAGE.zip"));
  EXPECT_EQ(backslashes.rom_path, u"\\pub\\x");
  EXPECT_EQ(backslashes.name, u"IMAGE.zip");

  for (const std::string& text :
       {std::string("nothing here"), std::string(), IndexRecord("4301", "noseparator"),
        IndexRecord("4301", "/pub/dir/"),
        std::string("<version> 4301\r\n<release-date> 1/1/1\r\n<path>/a/b")}) {
    const UpdateIndex index = AnalyzeIdx(text);
    EXPECT_TRUE(index.records.empty()) << text;
    EXPECT_EQ(index.version, kNoIndexVersion);
    EXPECT_TRUE(index.name.empty());
  }
  // The separator must lie on the path's own line.
  EXPECT_TRUE(
      AnalyzeIdx("<version> 1\r\n<release-date> 1/1/1\r\n<path>NAME\r\n/x/y\r\n").records.empty());
}

TEST_F(FirmwareTest, UpdateIndexTakesTwentyRecords) {
  std::string text;
  for (int i = 1; i <= 21; ++i)
    text += IndexRecord(std::to_string(4000 + i), "/d/F" + std::to_string(i) + ".zip");
  const UpdateIndex index = AnalyzeIdx(text);
  EXPECT_EQ(index.records.size(), kMaxIndexRecords);
  EXPECT_EQ(index.version, 4020u);
  EXPECT_EQ(index.name, u"F20.zip");
}

TEST_F(FirmwareTest, ZipEntries) {
  const Bytes image = test::ImageBytes(100'000);
  const auto entry = Unzip_ROM(test::ZipOf("BIOS/Q9ULTRA.CAP", image));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, u"BIOS/Q9ULTRA.CAP");
  EXPECT_TRUE(std::ranges::equal(entry->data, image));

  Bytes stated_too_small = test::ZipOf("A.CAP", image);
  stated_too_small[22] ^= 1;  // The uncompressed size.
  Bytes stated_too_long = test::ZipOf("A.CAP", image);
  stated_too_long[19] ^= 0x40;  // The compressed size.
  Bytes corrupt = test::ZipOf("A.CAP", image);
  corrupt[40] ^= 0xFF;
  const std::pair<const char*, Bytes> bad[] = {
      {"a wrong CRC", test::ZipOf("A.CAP", image, 1)},
      {"another size", stated_too_small},
      {"data beyond the download", stated_too_long},
      {"corrupt data", corrupt},
      {"no name", test::ZipOf("", image)},
      {"a long name", test::ZipOf(std::string(kMaxEntryNameLength + 1, 'n'), image)},
      {"an empty entry", test::ZipOf("A.CAP", {})},
      {"a cut header", ToBytes(ByteSpan(test::ZipOf("A.CAP", image)).first(29))},
  };
  for (const auto& [what, archive] : bad)
    EXPECT_EQ(Unzip_ROM(archive).status(), EFI_CRC_ERROR) << what;

  // A few bytes that claim the largest entry are refused before its buffer is made.
  Bytes boast = test::ZipOf("A.CAP", Bytes{1});
  const uint32_t claimed = kMaxEntrySize;
  std::memcpy(&boast[22], &claimed, sizeof(claimed));
  const size_t allocations = firmware.pool().allocations_made();
  EXPECT_EQ(Unzip_ROM(boast).status(), EFI_CRC_ERROR);
  EXPECT_EQ(firmware.pool().allocations_made(), allocations);
}

TEST(ZipEntries, CopyNames) {
  const std::pair<std::u16string_view, std::optional<std::u16string>> cases[] = {
      {u"Q9ULTRA.CAP", u"\\Q9ULTRA.CAP"},
      {u"EFI/BOOT/BOOTX64.EFI", u"\\BOOTX64.EFI"},
      {u"..\\..\\x.bin", u"\\x.bin"},
      {u"dir/", std::nullopt},
      {u"..", std::nullopt},
      {u"a/\x01", std::nullopt},
  };
  for (const auto& [name, copy] : cases) EXPECT_EQ(CopyNameFor(name), copy) << Narrow(name);
}

TEST(Md5, KnownDigests) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [message, hex] : cases) {
    std::string digest;
    for (const uint8_t byte : MD5Digest(AsBytes(message)))
      digest += Narrow(WideSPrint(u"%02x", byte));
    EXPECT_EQ(digest, hex) << message;
  }
}

}  // namespace
}  // namespace vorn::net
