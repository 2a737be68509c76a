/*
 * Serves a tree of files and folders in memory through the UEFI file protocols. The tree's nodes
 * hold names and contents, while each OpenFile is one caller's view of a node, with its own
 * position and write permission, so several can share a node. The volume owns the root and the
 * list of open files. Connect publishes the volume and sets handle_, whose presence means that the
 * medium is there; Unplug clears it, and Access then turns callers away.
 */
#include "tests/firmware/file_system.h"

#include <algorithm>

#include "platform/base/byte_writer.h"
#include "platform/base/text.h"
#include "platform/uefi/method.h"
#include "tests/firmware/firmware.h"
#include "tests/firmware/sized_answer.h"

namespace vorn::test {

// A file or a folder. Folders own their children, and the link to the parent is weak so that the
// two do not keep each other alive. Nodes must be made with make_shared, since Child and Walk ask
// for pointers to the node itself.
struct MemoryVolume::Node : std::enable_shared_from_this<Node> {
  enum class Missing { kFail, kMakeFile, kMakeFolder, kMakeFileAndFolders };

  std::shared_ptr<Node> Child(std::u16string_view wanted) {
    // An empty part is the folder itself, so leading, doubled and trailing backslashes do no harm.
    // The root has no parent, so ".." gives null there.
    if (wanted.empty() || wanted == u".") return shared_from_this();
    if (wanted == u"..") return parent.lock();
    const auto found = std::ranges::find_if(
        children, [&](const auto& child) { return EqualsIgnoringCase(child->name, wanted); });
    return found == children.end() ? nullptr : *found;
  }

  // Takes one part off the path and recurses for the rest; a file in the middle of a path gives
  // null. For a missing "a\b", kMakeFile fails at "a", while kMakeFileAndFolders makes the folder
  // "a" and then the file "b". A node that exists is returned as it is, whatever kind was asked
  // for.
  std::shared_ptr<Node> Walk(std::u16string_view path, Missing missing = Missing::kFail) {
    const size_t end = path.find(u'\\');
    const bool last = end == path.npos;
    std::shared_ptr<Node> next = is_folder ? Child(path.substr(0, end)) : nullptr;
    if (!next && is_folder &&
        (last ? missing != Missing::kFail : missing == Missing::kMakeFileAndFolders)) {
      next = children.emplace_back(std::make_shared<Node>());
      next->name = path.substr(0, end);
      next->is_folder = !last || missing == Missing::kMakeFolder;
      next->parent = weak_from_this();
    }
    return next && !last ? next->Walk(path.substr(end + 1), missing) : next;
  }

  size_t UsedSpace() const {
    size_t used = contents.size();
    for (const auto& child : children) used += child->UsedSpace();
    return used;
  }

  Bytes Info(std::u16string_view as_name) const {
    // Size covers the name and its terminator: "a.txt" adds (5 + 1) * 2 = 12 bytes to the
    // structure. The modification time is simply the time of asking, as nodes store none.
    const EFI_FILE_INFO info{.Size = sizeof(info) + (as_name.size() + 1) * sizeof(char16_t),
                             .FileSize = contents.size(),
                             .PhysicalSize = contents.size(),
                             .ModificationTime = Firmware::Current().real_time_clock().Now(),
                             .Attribute = is_folder ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE};
    return ByteWriter().Write(info).WriteUcs2String(as_name).Take();
  }

  std::u16string name;
  bool is_folder = true;
  Bytes contents;
  std::weak_ptr<Node> parent;
  std::vector<std::shared_ptr<Node>> children;
};

class MemoryVolume::OpenFile : public EFI_FILE_PROTOCOL {
 public:
  OpenFile(MemoryVolume& volume, std::shared_ptr<Node> node, bool writable)
      : EFI_FILE_PROTOCOL{.Open = uefi::Method<&OpenFile::OnOpen>,
                          .Close = uefi::Method<&OpenFile::OnClose>,
                          .Delete = uefi::Method<&OpenFile::OnDelete>,
                          .Read = uefi::Method<&OpenFile::OnRead>,
                          .Write = uefi::Method<&OpenFile::OnWrite>,
                          .GetPosition = uefi::Method<&OpenFile::OnGetPosition>,
                          .SetPosition = uefi::Method<&OpenFile::OnSetPosition>,
                          .GetInfo = uefi::Method<&OpenFile::OnGetInfo>,
                          .SetInfo = uefi::Method<&OpenFile::OnSetInfo>,
                          .Flush = uefi::Method<&OpenFile::MayWrite>},
        volume_(volume),
        node_(std::move(node)),
        writable_(writable) {}

 private:
  EFI_STATUS MayWrite() {
    TRY(volume_.Access());
    return writable_ ? EFI_SUCCESS : EFI_ACCESS_DENIED;
  }

  EFI_STATUS Resize(uint64_t size) {
    // The file's present bytes count as available to it. With a capacity of 100, 90 used and 30 of
    // those in this file, it may grow to 30 + 10 = 40.
    if (size > node_->contents.size() + volume_.FreeSpace()) return EFI_VOLUME_FULL;
    node_->contents.resize(size);
    return EFI_SUCCESS;
  }

  EFI_STATUS OnOpen(EFI_FILE_PROTOCOL** opened, const char16_t* path, uint64_t mode,
                    uint64_t attributes) {
    TRY(volume_.Access());
    const bool writable = (mode & EFI_FILE_MODE_WRITE) != 0;
    // Refused before Walk, which could otherwise create the node on a read-only volume.
    if (writable && volume_.read_only) return EFI_WRITE_PROTECTED;
    auto missing = Node::Missing::kFail;
    if (mode & EFI_FILE_MODE_CREATE)
      missing =
          attributes & EFI_FILE_DIRECTORY ? Node::Missing::kMakeFolder : Node::Missing::kMakeFile;
    // The leading backslash itself needs no removal, because Walk sees it as an empty first part
    // and stays at the root.
    const auto node = (*path == u'\\' ? volume_.root_ : node_)->Walk(path, missing);
    if (!node) return EFI_NOT_FOUND;
    *opened = volume_.Open(node, writable);
    return EFI_SUCCESS;
  }

  EFI_STATUS OnClose() {
    // This destroys the object itself, so no member may be used after it.
    volume_.open_files_.remove_if([this](const OpenFile& file) { return &file == this; });
    return EFI_SUCCESS;
  }

  EFI_STATUS OnDelete() {
    const auto parent = node_->parent.lock();
    // The erasure comes last, so it happens only if everything before it holds: the root and
    // folders with children stay. The result is kept in a local because the file is closed either
    // way, and node_ is gone by then.
    const bool deleted = MayWrite() == EFI_SUCCESS && parent && node_->children.empty() &&
                         std::erase(parent->children, node_) != 0;
    TRY(OnClose());
    return deleted ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
  }

  // Here position_ counts entries, not bytes. In a subfolder with two files, 0 is ".", 1 is "..",
  // 2 and 3 are the files, and from 4 on an empty answer marks the end. The root has no dot
  // entries. If the answer fails, the position stays and the same entry comes next.
  EFI_STATUS ReadEntry(size_t* size, void* buffer) {
    std::vector<Bytes> entries;
    if (const auto parent = node_->parent.lock())
      entries = {node_->Info(u"."), parent->Info(u"..")};
    for (const auto& child : node_->children) entries.push_back(child->Info(child->name));
    TRY(AnswerSized(position_ < entries.size() ? ByteSpan(entries[position_]) : ByteSpan(), size,
                    buffer));
    ++position_;
    return EFI_SUCCESS;
  }

  EFI_STATUS OnRead(size_t* size, void* buffer) {
    TRY(volume_.Access());
    if (node_->is_folder) return ReadEntry(size, buffer);
    if (position_ > node_->contents.size()) return EFI_DEVICE_ERROR;
    const ByteSpan rest = ByteSpan(node_->contents).subspan(position_);
    // Asking for 4 bytes at position 8 of a 10-byte file gives 2, and at position 10 it gives 0
    // with success, which is how a reader sees the end.
    TRY(AnswerSized(rest.first(std::min(*size, rest.size())), size, buffer));
    position_ += *size;
    return EFI_SUCCESS;
  }

  EFI_STATUS OnWrite(size_t* size, const void* buffer) {
    // Zeroed at once, so that every failure below reports nothing written.
    const ByteSpan bytes(static_cast<const uint8_t*>(buffer), std::exchange(*size, 0));
    TRY(MayWrite());
    if (node_->is_folder) return EFI_UNSUPPORTED;
    // The maximum keeps a write in the middle from cutting the file short: in a 10-byte file, 4
    // bytes at position 2 leave 10, and at position 8 they make it 12.
    TRY(Resize(std::max(node_->contents.size(), position_ + bytes.size())));
    TRY(WriteAt(node_->contents, position_, bytes));
    *size = bytes.size();
    position_ += bytes.size();
    return EFI_SUCCESS;
  }

  EFI_STATUS OnGetPosition(uint64_t* position) {
    *position = position_;
    return node_->is_folder ? EFI_UNSUPPORTED : EFI_SUCCESS;
  }

  EFI_STATUS OnSetPosition(uint64_t position) {
    // A folder can only be rewound, which starts its listing again.
    if (node_->is_folder && position != 0) return EFI_UNSUPPORTED;
    position_ = position == UINT64_MAX ? node_->contents.size() : position;
    return EFI_SUCCESS;
  }

  EFI_STATUS OnGetInfo(const EFI_GUID* kind, size_t* size, void* buffer) {
    if (!volume_.handle_) return EFI_NO_MEDIA;
    if (*kind == EFI_FILE_INFO::kGuid)
      return AnswerSized(ByteSpan(node_->Info(node_->name)), size, buffer);
    if (*kind != EFI_FILE_SYSTEM_INFO::kGuid) return EFI_UNSUPPORTED;
    const EFI_FILE_SYSTEM_INFO info{.ReadOnly = volume_.read_only,
                                    .VolumeSize = volume_.capacity,
                                    .FreeSpace = volume_.FreeSpace(),
                                    .BlockSize = volume_.media.BlockSize};
    return AnswerSized(ByteWriter().Write(info).WriteUcs2String(volume_.label).bytes(), size,
                       buffer);
  }

  EFI_STATUS OnSetInfo(const EFI_GUID* kind, size_t size, const void* buffer) {
    TRY(MayWrite());
    if (*kind != EFI_FILE_INFO::kGuid || node_->is_folder) return EFI_UNSUPPORTED;
    ByteReader in(ByteSpan(static_cast<const uint8_t*>(buffer), size));
    const auto info = TRY(in.Read<EFI_FILE_INFO>());
    std::u16string name = TRY(in.ReadUcs2String());
    const auto namesake = node_->parent.lock()->Child(name);
    // Finding the node itself is fine, so a rename may change only the case of letters. An empty
    // name finds the parent folder and is refused here.
    if (namesake && namesake != node_) return EFI_ACCESS_DENIED;
    node_->name = std::move(name);
    return Resize(info.FileSize);
  }

  MemoryVolume& volume_;
  std::shared_ptr<Node> node_;
  bool writable_;
  size_t position_ = 0;
};

MemoryVolume::MemoryVolume(uefi::DevicePath path)
    : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL{.OpenVolume = uefi::Method<&MemoryVolume::OpenRoot>},
      path_(std::move(path)),
      root_(std::make_shared<Node>()) {
  media.RemovableMedia = path_.Has(DevicePathKind::kUsb);
  // With the default 64 MiB and blocks of 512 bytes, this is 131072 - 1 = 131071.
  media.LastBlock = capacity / media.BlockSize - 1;
}

// Defined here because Node and OpenFile are incomplete in the header, and destroying the list
// needs the whole type.
MemoryVolume::~MemoryVolume() = default;

void MemoryVolume::Connect() {
  if (!media.MediaPresent) return;
  Firmware& firmware = Firmware::Current();
  handle_ = firmware.Install(block_io_, firmware.handles().AddDevicePath(path_));
  firmware.Install<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(*this, handle_);
}

void MemoryVolume::Unplug() {
  media.MediaPresent = false;
  // handle_ is already null when RemoveHandle runs, so file access during the removal gets
  // EFI_NO_MEDIA too.
  Firmware::Current().handles().RemoveHandle(std::exchange(handle_, nullptr));
}

void MemoryVolume::Put(std::u16string_view path, ByteSpan contents) {
  // Written straight into the node, so neither capacity, read_only nor on_access applies.
  root_->Walk(path, Node::Missing::kMakeFileAndFolders)->contents = ToBytes(contents);
}

const Bytes* MemoryVolume::Find(std::u16string_view path) const {
  const auto node = root_->Walk(path);
  return node && !node->is_folder ? &node->contents : nullptr;
}

std::vector<std::u16string> MemoryVolume::List(std::u16string_view folder) const {
  std::vector<std::u16string> names;
  if (const auto node = root_->Walk(folder)) {
    for (const auto& child : node->children) names.push_back(child->name);
  }
  return names;
}

EFI_STATUS MemoryVolume::Access() const {
  // Asked first, so its error wins even when the volume is unplugged.
  if (on_access) TRY(on_access());
  return handle_ ? EFI_SUCCESS : EFI_NO_MEDIA;
}

EFI_STATUS MemoryVolume::OpenRoot(EFI_FILE_PROTOCOL** root) {
  TRY(Access());
  *root = Open(root_, !read_only);
  return EFI_SUCCESS;
}

EFI_FILE_PROTOCOL* MemoryVolume::Open(std::shared_ptr<Node> node, bool writable) {
  // Callers hold the address of the element, which a std::list keeps valid while other files open
  // and close.
  return &open_files_.emplace_back(*this, std::move(node), writable);
}

// Put can fill the volume beyond its capacity; the minimum then gives 0 instead of letting the
// unsigned subtraction wrap.
size_t MemoryVolume::FreeSpace() const { return capacity - std::min(capacity, root_->UsedSpace()); }

}  // namespace vorn::test
