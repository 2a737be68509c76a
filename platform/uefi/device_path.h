// A device path that is known to be well-formed: every node holds its header and an end node
// closes it.
#pragma once

#include <optional>
#include <string>

#include "platform/base/byte_reader.h"
#include "platform/uefi/abi/device_path.h"

namespace vorn::uefi {

// Points into the path that it came from.
struct DevicePathNode {
  uint8_t type() const { return ToUnderlying(kind) >> 8; }
  uint8_t subtype() const { return static_cast<uint8_t>(kind); }

  template <PlainData T>
  Result<T> As() const {
    return ByteReader(data).Read<T>();
  }

  DevicePathKind kind;
  ByteSpan data;  // What follows the header.
};

class DevicePath {
 public:
  // Only the end node.
  DevicePath();

  // Reads up to and including the end node.
  static Result<DevicePath> Parse(ByteReader in);
  // Copies a path that the firmware handed over.
  static Result<DevicePath> From(const EFI_DEVICE_PATH_PROTOCOL* path);
  static Result<DevicePath> Of(EFI_HANDLE handle);

  // Without the end node.
  std::vector<DevicePathNode> Nodes() const&;
  std::vector<DevicePathNode> Nodes() const&& = delete;
  std::optional<DevicePathNode> Find(DevicePathKind kind) const;
  bool Has(DevicePathKind kind) const { return Find(kind).has_value(); }
  bool empty() const { return Body().empty(); }
  bool StartsWith(const DevicePath& prefix) const;
  // Whether the first node is of that kind.
  bool BeginsWith(DevicePathKind kind) const;

  DevicePath With(DevicePathKind kind, ByteSpan data) const;
  DevicePath WithFile(std::u16string_view path) const;
  DevicePath Joined(const DevicePath& tail) const;
  // An empty path stays empty.
  DevicePath WithoutFirstNode() const;
  DevicePath WithoutLastNode() const;

  // The firmware's text form; empty when it has none to offer.
  std::u16string ToText() const;

  const EFI_DEVICE_PATH_PROTOCOL* get() const;
  ByteSpan bytes() const { return bytes_; }
  bool operator==(const DevicePath&) const = default;

 private:
  explicit DevicePath(Bytes bytes) : bytes_(std::move(bytes)) {}
  ByteSpan Body() const { return bytes().first(bytes_.size() - sizeof(EFI_DEVICE_PATH_PROTOCOL)); }

  Bytes bytes_;
};

struct LocatedDevice {
  EFI_HANDLE handle;
  DevicePath remaining;
};

// The handle with that protocol whose own path is the longest beginning of `path`.
Result<LocatedDevice> LocateDevicePath(const EFI_GUID& protocol, const DevicePath& path);

}  // namespace vorn::uefi
