#include "update/net/dns_client.h"

#include "update/net/debug_log.h"
#include "update/net/dns_message.h"

namespace vorn::net {

Result<Ipv4Address> ResolveHost(Udp4pack& session, std::string_view host, uint16_t transaction_id) {
  DebugPrint("DNS_GetIPbyName TransactionID = %X", transaction_id);
  const Bytes query = TRY(BuildDnsQuery(transaction_id, host));
  if (const EFI_STATUS status = session.UDPTransmit(query); IsError(status)) {
    DebugPrint("DNSTransmit Fail");
    return status;
  }
  DebugPrint("DNS Receive");
  const auto reply = session.UDPReceive();
  if (!reply) {
    DebugPrint("DNS Receive Fail: %r", reply.status());
    return reply.status();
  }
  if (const auto address = DNS_CheckReply(query, *reply)) return *address;
  return EFI_NOT_FOUND;
}

}  // namespace vorn::net
