#include "update/net/http_client.h"

#include "platform/base/global.h"
#include "update/net/debug_log.h"

namespace vorn::net {

Result<std::unique_ptr<HttpConnection>> HttpConnection::Open(EFI_HANDLE controller,
                                                             EFI_HANDLE agent,
                                                             const TcpEndpoints& endpoints,
                                                             const Ipv4Config* config) {
  std::unique_ptr<HttpConnection> connection(new HttpConnection());
  connection->controller_ = controller;
  connection->agent_ = agent;
  connection->endpoints_ = endpoints;
  if (config) connection->config_ = *config;
  TRY(connection->Reconnect());
  return connection;
}

EFI_STATUS HttpConnection::Reconnect() {
  session_.reset();
  auto session =
      TRY(Tcp4pack::Open(controller_, agent_, endpoints_, config_ ? &*config_ : nullptr));
  TRY(session->Connect());
  session_ = std::move(session);
  return EFI_SUCCESS;
}

namespace {

// How the stack tells of a connection that the server closed or reset. A kept connection may
// have been timed out by the server meanwhile; silence is another matter.
bool ServerClosed(EFI_STATUS status) {
  return status == EFI_CONNECTION_FIN || status == EFI_CONNECTION_RESET ||
         status == EFI_ACCESS_DENIED;
}

}  // namespace

Result<HttpBody> HttpConnection::HTTP_GET(std::string_view host, std::string_view path) {
  const std::string request = TRY(BuildGetRequest(host, path));
  DebugPrint("TransferData = %a", request);
  // An answer that was not read to its end leaves the stream somewhere inside it, so the next
  // request must start on a connection of its own.
  const auto settled = [this](Result<HttpBody> body) {
    if (!body) session_.reset();
    return body;
  };
  bool nothing_came = false;
  if (session_) {
    auto body = Exchange(request, nothing_came);
    if (body || !nothing_came || !ServerClosed(body.status())) return settled(std::move(body));
    DebugPrint("HTTP connection closed by the server; connecting again");
  }
  TRY(Reconnect());
  auto body = Exchange(request, nothing_came);
  if (!body && nothing_came && ServerClosed(body.status())) body = EFI_NO_RESPONSE;
  return settled(std::move(body));
}

namespace {

// A type of our own, so that no other module's global of the same library type is this one.
struct ReceiveWatcherSlot {
  std::function<void()> watcher;
};

std::function<void()>& ReceiveWatcher() { return Global<ReceiveWatcherSlot>().watcher; }

}  // namespace

void WatchReceives(std::function<void()> watcher) { ReceiveWatcher() = std::move(watcher); }

Result<HttpBody> HttpConnection::Exchange(std::string_view request, bool& nothing_came) {
  nothing_came = true;
  if (const EFI_STATUS status = session_->HttpTransmit(AsBytes(request)); IsError(status)) {
    DebugPrint("GET Fail");
    return status;
  }
  return HTTP_RecieveFile(nothing_came);
}

// Reads the answer to the request just sent, piece by piece, keeping the progress counters.
Result<HttpBody> HttpConnection::HTTP_RecieveFile(bool& nothing_came) {
  const ScopeExit idle([this] {
    content_length_ = 0;
    received_ = 0;
  });
  HttpResponseReader reader;
  auto progress = HttpResponseReader::Progress::kMore;
  while (progress == HttpResponseReader::Progress::kMore) {
    const auto piece = session_->Receive();
    if (!piece) {
      DebugPrint("ReceiveFile fin, Status = %r", piece.status());
      // An answer that stops halfway is cut, whether the server closed or fell silent.
      if (piece.status() == EFI_TIMEOUT && !nothing_came) return EFI_CONNECTION_FIN;
      return piece.status();
    }
    nothing_came = false;
    progress = reader.Take(*piece);
    content_length_ = reader.content_length();
    received_ = reader.received();
    if (const auto& watcher = ReceiveWatcher()) watcher();
  }
  if (progress == HttpResponseReader::Progress::kFailed) {
    const uint32_t code = reader.status_code();
    return code != 0 && code != kHttpStatusOk ? EFI_HTTP_ERROR : EFI_PROTOCOL_ERROR;
  }
  DebugPrint("contentBufferSize = %ld", reader.received());
  return HttpBody{TRY(reader.TakeBody()), reader.received()};
}

EFI_STATUS HttpConnection::Close() {
  if (!session_) return EFI_SUCCESS;
  const EFI_STATUS status = session_->Close();
  session_.reset();
  return status;
}

}  // namespace vorn::net
