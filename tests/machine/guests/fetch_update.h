// What the network clients inside the machine share: connecting every driver, and fetching the
// index and then the image that it names, reporting each.
#pragma once

#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/machine/guests/report.h"
#include "update/net/download.h"
#include "update/net/update_index.h"

namespace vorn::guest {

inline void ConnectEverything() {
  for (const EFI_HANDLE handle : uefi::EveryHandle()) {
    IgnoreError(uefi::Boot().ConnectController(handle, nullptr, nullptr, 1));
  }
}

// The stack's own waits are for a quiet machine; one that is busy may miss them, and is given as
// many tries again before the client gives up.
inline constexpr int kTries = 3;

// The step's result, tried again while it ran out of time.
template <class Step>
auto Tried(const char16_t* what, Step step) {
  auto result = step();
  for (int tried = 1; tried < kTries && !result && result.status() == EFI_TIMEOUT; ++tried) {
    Report(u"%s again after: %r", what, result.status());
    result = step();
  }
  return result;
}

inline std::u16string Dotted(const net::Ipv4Address& address) {
  return WideSPrint(u"%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

inline Result<net::DownloadedFile> FetchUpdate(net::HttpConnection& http, std::string_view host,
                                               std::string_view index_path) {
  const net::HttpBody index_body = TRY(http.HTTP_GET(host, index_path));
  const net::UpdateIndex index =
      net::AnalyzeIdx({reinterpret_cast<const char*>(index_body.bytes.data()),
                       static_cast<size_t>(index_body.size)});
  Report(u"index: %ld %s", index.version, index.name);
  const std::string path = Narrow(index.rom_path) + "/" + Narrow(index.name);
  net::DownloadedFile file = TRY(net::DownloadFile(http, host, path, true));
  uint32_t crc = 0;
  TRY(uefi::Boot().CalculateCrc32(file.image->data.data(), file.image->data.size(), &crc));
  Report(u"image: %s %d bytes crc %08x", file.image->name, file.image->data.size(), crc);
  return file;
}

}  // namespace vorn::guest
