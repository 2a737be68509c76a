// The HII database and its string protocol.
#pragma once

#include <list>
#include <map>
#include <string>

#include "platform/base/scope.h"
#include "platform/uefi/hii.h"
#include "tools/strings/string_package.h"

namespace vorn::test {

class HiiDatabase : public EFI_HII_DATABASE_PROTOCOL, public EFI_HII_STRING_PROTOCOL, Pinned {
 public:
  void Connect();

  // Registers packages until the next PowerCycle, under a GUID of their own.
  EFI_HII_HANDLE Add(ByteSpan packages, EFI_HANDLE driver = nullptr);
  // The driver handle of every list that has one.
  std::vector<EFI_HANDLE> Drivers() const;
  // Whether any string of any list and language holds the text.
  bool Contains(std::u16string_view text) const;
  // The strings of every list, counted once in each language.
  size_t string_count() const;

  size_t list_count() const { return lists_.size(); }
  // How often a string was asked for, since power-on.
  size_t string_reads() const { return string_reads_; }

 private:
  struct Language {
    std::string code;
    tools::StringTable strings;
  };
  struct List {
    EFI_GUID guid;
    EFI_HANDLE driver;
    std::vector<Bytes> packages;  // All but the strings.
    std::vector<Language> languages;
    EFI_STRING_ID last_string_id = 0;
  };
  struct Watcher {
    EFI_HII_PACKAGE_TYPE type;
    EFI_HII_DATABASE_NOTIFY_TYPE change;
    EFI_HII_DATABASE_NOTIFY notify;
  };

  EFI_STATUS New(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                 EFI_HII_HANDLE* handle);
  EFI_STATUS Remove(EFI_HII_HANDLE handle);
  EFI_STATUS Update(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list);
  EFI_STATUS ListHandles(EFI_HII_PACKAGE_TYPE type, const EFI_GUID*, size_t* size,
                         EFI_HII_HANDLE* handles);
  EFI_STATUS Export(EFI_HII_HANDLE handle, size_t* size, void* buffer);
  EFI_STATUS Watch(EFI_HII_PACKAGE_TYPE type, const EFI_GUID*, EFI_HII_DATABASE_NOTIFY notify,
                   EFI_HII_DATABASE_NOTIFY_TYPE change, EFI_HANDLE* handle);
  EFI_STATUS Unwatch(EFI_HANDLE handle);
  EFI_STATUS DriverOf(EFI_HII_HANDLE handle, EFI_HANDLE* driver);

  EFI_STATUS AddString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* code, const char16_t*,
                       const char16_t* text, const EFI_FONT_INFO*);
  EFI_STATUS ReadString(const char* code, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
                        size_t* size, EFI_FONT_INFO**);
  EFI_STATUS WriteString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* code,
                         const char16_t* text, const EFI_FONT_INFO*);
  EFI_STATUS ListLanguages(EFI_HII_HANDLE handle, char* codes, size_t* size);

  static EFI_STATUS AddStringPackage(List& list, ByteReader package);
  static Language* FindLanguage(List& list, std::string_view code);
  Result<List*> Find(EFI_HII_HANDLE handle);
  EFI_STATUS AddPackages(EFI_HII_HANDLE handle, const std::vector<uefi::HiiPackage>& packages,
                         EFI_HII_DATABASE_NOTIFY_TYPE change);
  void RemovePackages(EFI_HII_HANDLE handle, EFI_HII_PACKAGE_TYPE type);
  void Notify(EFI_HII_HANDLE handle, ByteSpan package, EFI_HII_DATABASE_NOTIFY_TYPE change);

  std::map<EFI_HII_HANDLE, List> lists_;
  std::list<Watcher> watchers_;
  uintptr_t last_handle_ = 0x20000;
  size_t string_reads_ = 0;
};

}  // namespace vorn::test
