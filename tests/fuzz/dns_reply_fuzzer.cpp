// Links: update_support
// Any datagram as the answer to a query.
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/update/support/net_samples.h"
#include "update/net/dns_message.h"

namespace vorn::test {

// Checks arbitrary bytes as the reply to one fixed query. The seeds answer a query with the same
// id and host that FuzzOne builds, so these must stay equal in both.
constexpr std::string_view kHost = "update.example.org";

std::vector<Bytes> FuzzSeeds() {
  const Bytes query = *net::BuildDnsQuery(0x4A4A, kHost);
  // The label "cdn", then a compression pointer to offset 12, where the question's name starts
  // behind the header.
  const Bytes cname = {3, 'c', 'd', 'n', 0xC0, 0x0C};
  // Type 1 is an address and 5 an alias; the last reply opens with an address of 16 bytes instead
  // of 4.
  return {DnsReplyTo(query, {{1, {10, 0, 0, 1}}}),
          DnsReplyTo(query, {{5, cname}, {1, {10, 0, 0, 2}}}),
          DnsReplyTo(query, {{1, Bytes(16)}, {1, {10, 0, 0, 3}}})};
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  const Bytes query = *net::BuildDnsQuery(0x4A4A, kHost);
  // Accepting and refusing are both valid outcomes.
  IgnoreError(net::DNS_CheckReply(query, input).has_value() ? EFI_SUCCESS : EFI_NOT_FOUND);
}

}  // namespace vorn::test
