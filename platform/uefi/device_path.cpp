#include "platform/uefi/device_path.h"

#include <algorithm>

#include "platform/base/byte_writer.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::uefi {
namespace {

using NodeHeader = EFI_DEVICE_PATH_PROTOCOL;

// A load option states its path's size in 16 bits, so no real path is longer.
constexpr size_t kMaxPathSize = UINT16_MAX;

constexpr NodeHeader HeaderOf(DevicePathKind kind, size_t data_size) {
  return {static_cast<uint8_t>(ToUnderlying(kind) >> 8), static_cast<uint8_t>(kind),
          static_cast<uint16_t>(sizeof(NodeHeader) + data_size)};
}

constexpr NodeHeader kEndNode = HeaderOf(DevicePathKind::kEnd, 0);

Result<DevicePathNode> ReadNode(ByteReader& in) {
  const auto header = TRY(in.Read<NodeHeader>());
  if (header.Length < sizeof(header)) return EFI_INVALID_PARAMETER;
  return DevicePathNode{static_cast<DevicePathKind>(header.Type << 8 | header.SubType),
                        TRY(in.Take(header.Length - sizeof(header)))};
}

}  // namespace

DevicePath::DevicePath() : bytes_(ToBytes(AsBytes(kEndNode))) {}

Result<DevicePath> DevicePath::Parse(ByteReader in) {
  const ByteSpan all = in.Rest();
  size_t body_size = 0;
  while (TRY(ReadNode(in)).kind != DevicePathKind::kEnd) body_size = all.size() - in.remaining();
  return DevicePath(ByteWriter().Write(all.first(body_size)).Write(kEndNode).Take());
}

Result<DevicePath> DevicePath::From(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (!path) return EFI_INVALID_PARAMETER;
  // The path says where it ends, and Parse never reads beyond that.
  return Parse(ByteSpan(reinterpret_cast<const uint8_t*>(path), kMaxPathSize));
}

Result<DevicePath> DevicePath::Of(EFI_HANDLE handle) {
  return From(TRY(RequireOn<EFI_DEVICE_PATH_PROTOCOL>(handle)));
}

std::vector<DevicePathNode> DevicePath::Nodes() const& {
  std::vector<DevicePathNode> nodes;
  for (ByteReader in(Body()); !in.AtEnd();) nodes.push_back(*ReadNode(in));
  return nodes;
}

std::optional<DevicePathNode> DevicePath::Find(DevicePathKind kind) const {
  for (const DevicePathNode& node : Nodes()) {
    if (node.kind == kind) return node;
  }
  return std::nullopt;
}

bool DevicePath::StartsWith(const DevicePath& prefix) const {
  const ByteSpan start = prefix.Body();
  return start.size() <= Body().size() && std::ranges::equal(start, Body().first(start.size()));
}

bool DevicePath::BeginsWith(DevicePathKind kind) const {
  ByteReader in(bytes_);
  return ReadNode(in)->kind == kind;
}

DevicePath DevicePath::With(DevicePathKind kind, ByteSpan data) const {
  VORN_ASSERT(data.size() <= kMaxPathSize - sizeof(NodeHeader));
  ByteWriter out;
  out.Write(Body()).Write(HeaderOf(kind, data.size())).Write(data).Write(kEndNode);
  return DevicePath(out.Take());
}

DevicePath DevicePath::WithFile(std::u16string_view path) const {
  return With(DevicePathKind::kFilePath, ByteWriter().WriteUcs2String(path).bytes());
}

DevicePath DevicePath::Joined(const DevicePath& tail) const {
  return DevicePath(ByteWriter().Write(Body()).Write(tail.bytes()).Take());
}

DevicePath DevicePath::WithoutFirstNode() const {
  if (empty()) return {};
  return DevicePath(ToBytes(bytes().subspan(sizeof(NodeHeader) + Nodes().front().data.size())));
}

DevicePath DevicePath::WithoutLastNode() const {
  if (empty()) return {};
  const size_t kept = Body().size() - sizeof(NodeHeader) - Nodes().back().data.size();
  return DevicePath(ByteWriter().Write(Body().first(kept)).Write(kEndNode).Take());
}

std::u16string DevicePath::ToText() const {
  const auto* printer = Locate<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  if (!printer) return {};
  const PoolPtr<char16_t> text(printer->ConvertDevicePathToText(get(), false, false));
  return text ? text.get() : u"";
}

const EFI_DEVICE_PATH_PROTOCOL* DevicePath::get() const {
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
}

Result<LocatedDevice> LocateDevicePath(const EFI_GUID& protocol, const DevicePath& path) {
  const EFI_DEVICE_PATH_PROTOCOL* remaining = path.get();
  EFI_HANDLE handle = nullptr;
  TRY(Boot().LocateDevicePath(&protocol, &remaining, &handle));
  return LocatedDevice{handle, TRY(DevicePath::From(remaining))};
}

}  // namespace vorn::uefi
