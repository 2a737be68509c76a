// Fetching the offered image: the zip from the server, its entry unpacked, and a copy of either
// on every USB stick that hangs directly off the machine's own controller.
#pragma once

#include "update/net/http_client.h"
#include "update/net/zip_entry.h"

namespace vorn::net {

inline constexpr std::u16string_view kDownloadName = u"\\Download.zip";

struct DownloadedFile {
  HttpBody zip;
  std::optional<ZipEntry> image;  // When it was asked to unzip and the entry was sound.
};

// With `unzip`, a zip whose entry does not unpack is an error (EFI_CRC_ERROR).
Result<DownloadedFile> DownloadFile(HttpConnection& connection, std::string_view host,
                                    std::string_view path, bool unzip);

// Writes the file under that root name to each USB volume, replacing what was there; the status
// of the last volume is returned, EFI_NOT_FOUND when there was none.
EFI_STATUS CopyFileToUSB(std::u16string_view name, ByteSpan data);

}  // namespace vorn::net
