#include "tests/firmware/hii_database.h"

#include <algorithm>

#include "platform/base/byte_writer.h"
#include "platform/base/text.h"
#include "platform/uefi/method.h"
#include "tests/firmware/firmware.h"
#include "tests/firmware/sized_answer.h"

namespace vorn::test {
namespace {

Result<std::vector<uefi::HiiPackage>> PackagesOf(const EFI_HII_PACKAGE_LIST_HEADER* list) {
  return uefi::SplitPackageList(
      ByteSpan(reinterpret_cast<const uint8_t*>(list), list->PackageLength));
}

EFI_HII_PACKAGE_TYPE TypeOf(ByteReader package) {
  return package.Read<EFI_HII_PACKAGE_HEADER>()->Type;
}

}  // namespace

void HiiDatabase::Connect() {
  NewPackageList = uefi::Method<&HiiDatabase::New>;
  RemovePackageList = uefi::Method<&HiiDatabase::Remove>;
  UpdatePackageList = uefi::Method<&HiiDatabase::Update>;
  ListPackageLists = uefi::Method<&HiiDatabase::ListHandles>;
  ExportPackageLists = uefi::Method<&HiiDatabase::Export>;
  RegisterPackageNotify = uefi::Method<&HiiDatabase::Watch>;
  UnregisterPackageNotify = uefi::Method<&HiiDatabase::Unwatch>;
  GetPackageListHandle = uefi::Method<&HiiDatabase::DriverOf>;
  NewString = uefi::Method<&HiiDatabase::AddString>;
  GetString = uefi::Method<&HiiDatabase::ReadString>;
  SetString = uefi::Method<&HiiDatabase::WriteString>;
  GetLanguages = uefi::Method<&HiiDatabase::ListLanguages>;
  Firmware::Current().Install<EFI_HII_DATABASE_PROTOCOL>(*this);
  Firmware::Current().Install<EFI_HII_STRING_PROTOCOL>(*this);
}

EFI_HII_HANDLE HiiDatabase::Add(ByteSpan packages, EFI_HANDLE driver) {
  const Bytes list =
      uefi::MakePackageList({.Data1 = static_cast<uint32_t>(last_handle_)}, packages);
  EFI_HII_HANDLE handle = nullptr;
  const EFI_STATUS status =
      New(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()), driver, &handle);
  VORN_ASSERT(status == EFI_SUCCESS);
  return handle;
}

std::vector<EFI_HANDLE> HiiDatabase::Drivers() const {
  std::vector<EFI_HANDLE> drivers;
  for (const auto& [handle, list] : lists_) {
    if (list.driver) drivers.push_back(list.driver);
  }
  return drivers;
}

bool HiiDatabase::Contains(std::u16string_view text) const {
  for (const auto& [handle, list] : lists_) {
    for (const Language& language : list.languages) {
      for (const auto& [id, string] : language.strings) {
        if (string.find(text) != string.npos) return true;
      }
    }
  }
  return false;
}

size_t HiiDatabase::string_count() const {
  size_t count = 0;
  for (const auto& [handle, list] : lists_) {
    for (const Language& language : list.languages) count += language.strings.size();
  }
  return count;
}

Result<HiiDatabase::List*> HiiDatabase::Find(EFI_HII_HANDLE handle) {
  const auto found = lists_.find(handle);
  if (found == lists_.end()) return EFI_NOT_FOUND;
  return &found->second;
}

void HiiDatabase::Notify(EFI_HII_HANDLE handle, ByteSpan package,
                         EFI_HII_DATABASE_NOTIFY_TYPE change) {
  const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data());
  for (const Watcher& watcher : std::list(watchers_)) {
    if (watcher.type == header->Type && watcher.change == change)
      IgnoreError(watcher.notify(header->Type, nullptr, header, handle, change));
  }
}

EFI_STATUS HiiDatabase::AddStringPackage(List& list, ByteReader package) {
  const auto header = TRY(package.Read<EFI_HII_STRING_PACKAGE_HDR>());
  Language& language = list.languages.emplace_back(Language{TRY(package.ReadAsciiString())});
  TRY(package.Seek(header.StringInfoOffset));
  for (EFI_STRING_ID last_id = 0;;) {
    switch (TRY(package.Read<EFI_HII_STRING_BLOCK_TYPE>())) {
      case EFI_HII_SIBT_STRING_UCS2:
        language.strings[++last_id] = TRY(package.ReadUcs2String());
        break;
      case EFI_HII_SIBT_SKIP2: last_id += TRY(package.Read<uint16_t>()); break;
      case EFI_HII_SIBT_END:
        list.last_string_id = std::max(list.last_string_id, last_id);
        return EFI_SUCCESS;
      default: return EFI_UNSUPPORTED;
    }
  }
}

EFI_STATUS HiiDatabase::AddPackages(EFI_HII_HANDLE handle,
                                    const std::vector<uefi::HiiPackage>& packages,
                                    EFI_HII_DATABASE_NOTIFY_TYPE change) {
  for (const uefi::HiiPackage& package : packages) {
    List& list = *TRY(Find(handle));
    if (package.type == EFI_HII_PACKAGE_STRINGS) {
      TRY(AddStringPackage(list, package.bytes));
    } else {
      list.packages.push_back(ToBytes(package.bytes));
    }
    Notify(handle, package.bytes, change);
  }
  return EFI_SUCCESS;
}

void HiiDatabase::RemovePackages(EFI_HII_HANDLE handle, EFI_HII_PACKAGE_TYPE type) {
  List& list = lists_.at(handle);
  const auto goes = [&](const Bytes& package) {
    return type == EFI_HII_PACKAGE_TYPE_ALL || TypeOf(package) == type;
  };
  for (const Bytes& package : list.packages) {
    if (goes(package)) Notify(handle, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  }
  std::erase_if(list.packages, goes);
  if (type == EFI_HII_PACKAGE_STRINGS) list.languages.clear();
}

EFI_STATUS HiiDatabase::New(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                            EFI_HII_HANDLE* handle) {
  for (const auto& [other_handle, other] : lists_) {
    if (other.guid == list->PackageListGuid && other.driver == driver) return EFI_INVALID_PARAMETER;
  }
  const auto packages = TRY(PackagesOf(list));
  *handle = reinterpret_cast<EFI_HII_HANDLE>(++last_handle_);
  lists_[*handle] = {list->PackageListGuid, driver};
  return AddPackages(*handle, packages, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
}

EFI_STATUS HiiDatabase::Remove(EFI_HII_HANDLE handle) {
  TRY(Find(handle));
  RemovePackages(handle, EFI_HII_PACKAGE_TYPE_ALL);
  lists_.erase(handle);
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::Update(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list) {
  TRY(Find(handle));
  const auto packages = TRY(PackagesOf(list));
  for (const uefi::HiiPackage& package : packages) RemovePackages(handle, package.type);
  return AddPackages(handle, packages, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
}

EFI_STATUS HiiDatabase::ListHandles(EFI_HII_PACKAGE_TYPE type, const EFI_GUID*, size_t* size,
                                    EFI_HII_HANDLE* handles) {
  std::vector<EFI_HII_HANDLE> found;
  for (const auto& [handle, list] : lists_) {
    const bool has_type = type == EFI_HII_PACKAGE_STRINGS
                              ? !list.languages.empty()
                              : std::ranges::count(list.packages, type, TypeOf) != 0;
    if (type == EFI_HII_PACKAGE_TYPE_ALL || has_type) found.push_back(handle);
  }
  return found.empty() ? EFI_NOT_FOUND
                       : AnswerSized(std::span<const EFI_HII_HANDLE>(found), size, handles);
}

EFI_STATUS HiiDatabase::Export(EFI_HII_HANDLE handle, size_t* size, void* buffer) {
  const List& list = *TRY(Find(handle));
  ByteWriter packages;
  for (const Bytes& package : list.packages) packages.Write(package);
  for (const Language& language : list.languages) {
    packages.Write(tools::MakeStringPackage(language.code, language.strings, list.last_string_id));
  }
  return AnswerSized(ByteSpan(uefi::MakePackageList(list.guid, packages.bytes())), size, buffer);
}

EFI_STATUS HiiDatabase::Watch(EFI_HII_PACKAGE_TYPE type, const EFI_GUID*,
                              EFI_HII_DATABASE_NOTIFY notify, EFI_HII_DATABASE_NOTIFY_TYPE change,
                              EFI_HANDLE* handle) {
  *handle = reinterpret_cast<EFI_HANDLE>(&watchers_.emplace_back(Watcher{type, change, notify}));
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::Unwatch(EFI_HANDLE handle) {
  const auto is_it = [&](Watcher& watcher) {
    return reinterpret_cast<EFI_HANDLE>(&watcher) == handle;
  };
  return watchers_.remove_if(is_it) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS HiiDatabase::DriverOf(EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  if (!Find(handle)) return EFI_INVALID_PARAMETER;
  *driver = lists_.at(handle).driver;
  return EFI_SUCCESS;
}

HiiDatabase::Language* HiiDatabase::FindLanguage(List& list, std::string_view code) {
  for (Language& language : list.languages) {
    if (EqualsIgnoringCase(language.code, code)) return &language;
  }
  return nullptr;
}

EFI_STATUS HiiDatabase::AddString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* code,
                                  const char16_t*, const char16_t* text, const EFI_FONT_INFO*) {
  List& list = *TRY(Find(handle));
  if (!FindLanguage(list, code)) list.languages.push_back({code});
  *id = ++list.last_string_id;
  for (Language& language : list.languages) language.strings[*id] = {};
  FindLanguage(list, code)->strings[*id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::ReadString(const char* code, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                   char16_t* text, size_t* size, EFI_FONT_INFO**) {
  ++string_reads_;
  if (id == 0 || !handle || (!text && *size != 0)) return EFI_INVALID_PARAMETER;
  List& list = *TRY(Find(handle));
  const Language* language = FindLanguage(list, code);
  if (language && language->strings.contains(id)) {
    const std::u16string& string = language->strings.at(id);
    return AnswerSized(std::span(string.c_str(), string.size() + 1), size, text);
  }
  const auto has_it = [&](const Language& other) { return other.strings.contains(id); };
  return std::ranges::any_of(list.languages, has_it) ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS HiiDatabase::WriteString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* code,
                                    const char16_t* text, const EFI_FONT_INFO*) {
  if (id == 0 || !text) return EFI_INVALID_PARAMETER;
  List& list = *TRY(Find(handle));
  Language* language = FindLanguage(list, code);
  if (!language || id > list.last_string_id) return EFI_NOT_FOUND;
  language->strings[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::ListLanguages(EFI_HII_HANDLE handle, char* codes, size_t* size) {
  std::string all;
  for (const Language& language : TRY(Find(handle))->languages)
    all += (all.empty() ? "" : ";") + language.code;
  return all.empty() ? EFI_NOT_FOUND
                     : AnswerSized(std::span(all.c_str(), all.size() + 1), size, codes);
}

}  // namespace vorn::test
