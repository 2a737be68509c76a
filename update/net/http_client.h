// GET over one kept-alive connection to the update server, with the progress of the running
// receive for the download box.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "update/net/http_message.h"
#include "update/net/tcp_session.h"

namespace vorn::net {

struct HttpBody {
  uefi::Buffer bytes;  // A zero byte follows the body.
  uint64_t size = 0;
};

class HttpConnection : Pinned {
 public:
  static Result<std::unique_ptr<HttpConnection>> Open(EFI_HANDLE controller, EFI_HANDLE agent,
                                                      const TcpEndpoints& endpoints,
                                                      const Ipv4Config* config);

  // The body of a 200 answer. A kept connection that the server closed meanwhile is opened again
  // once, and the request sent again; a silent one is not. Failures: EFI_HTTP_ERROR for another
  // status; EFI_PROTOCOL_ERROR for an answer we cannot read (no length, chunks);
  // EFI_CONNECTION_FIN for one cut off by a close or by silence; EFI_TIMEOUT for a server silent
  // from the start; EFI_NO_RESPONSE for one that closed without a word; else the stack's status.
  Result<HttpBody> HTTP_GET(std::string_view host, std::string_view path);
  EFI_STATUS Close();

  // The announced length and the bytes received, both 0 outside a receive.
  uint64_t content_length() const { return content_length_; }
  uint64_t received() const { return received_; }

 private:
  HttpConnection() = default;
  EFI_STATUS Reconnect();
  Result<HttpBody> Exchange(std::string_view request, bool& nothing_came);
  Result<HttpBody> HTTP_RecieveFile(bool& nothing_came);

  EFI_HANDLE controller_ = nullptr;
  EFI_HANDLE agent_ = nullptr;
  TcpEndpoints endpoints_{};
  std::optional<Ipv4Config> config_;
  std::unique_ptr<Tcp4pack> session_;
  volatile uint64_t content_length_ = 0;
  volatile uint64_t received_ = 0;
};

// Called after each piece of an answer while one is received, for a caller that shows progress
// from the receive loop itself. An empty function removes it.
void WatchReceives(std::function<void()> watcher);

}  // namespace vorn::net
