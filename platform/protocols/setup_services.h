// What setup lends to the board's other drivers while its screens run: its variables as it holds
// them, its message and edit boxes, and the optimized defaults.
#pragma once

#include <string>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/protocols/user_profile.h"
#include "platform/uefi/abi/types.h"
#include "platform/uefi/variable.h"

#pragma pack(push, 1)
// One setup variable's cached value: the engine's own bytes, so that a write through `buffer`
// is saved with the other settings. Size 0: the variable has no value in the cache.
struct SetupVariableCacheEntry {
  uint8_t* buffer;
  uint64_t size;
};

// A setup variable as the list describes it.
struct SetupVariableRecord {
  static constexpr size_t kNameLength = 40;  // With its terminating zero.

  EFI_GUID guid;
  char16_t name[kNameLength];
  uint32_t attributes;
  uint32_t var_store_id;
  uint32_t flags;
};

// The variable list begins with this: the number of setup variables, then one offset for each,
// counted from the start of the list, to its `SetupVariableRecord`.
struct SetupVariableListHeader {
  uint32_t count;
};
#pragma pack(pop)
static_assert(sizeof(SetupVariableCacheEntry) == 16);
static_assert(sizeof(SetupVariableRecord) == 108);

// Both are the engine's, in variable-index order, and stay valid until setup changes a cached
// value's size or rebuilds its cache; a caller asks again rather than keep them.
struct SetupVariableTables {
  SetupVariableCacheEntry* cache;
  const uint8_t* variable_list;
};

// Signalled once the protocol is there.
inline constexpr EFI_GUID SetupServicesReadyEventGuid = "56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"_guid;

struct SetupServicesProtocol {
  static constexpr EFI_GUID kGuid = "451175CF-377B-4BBC-B0C3-F592C4920871"_guid;
  static constexpr uint8_t kNoButton = 255;

  EFI_STATUS (*GetVariableTables)(SetupVariableTables* tables);
  EFI_STATUS (*WriteVariableByIndex)(uint16_t index, const void* buffer, size_t size);
  // A pool block that the caller frees, or null.
  void* (*ReadVariableByIndex)(uint16_t index, size_t* size);
  uint8_t (*ShowPromptMessageBox)(const void* prompt, uint32_t type);
  // The engine's cached value itself: writes through it are saved with the other settings.
  EFI_STATUS (*FindCachedVariable)(const char16_t* name, const EFI_GUID* guid, uint8_t** buffer,
                                   size_t* size);
  uint64_t (*GetTextInputState)();
  uint64_t (*Reserved)();
  EFI_STATUS (*ShowEditBox)(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID prompt,
                            char16_t* buffer, size_t size);
  EFI_STATUS (*ShowUsbProfilePage)(ProfileCallback callback);
  void (*LoadOptimizedDefaultsNow)();
};
static_assert(sizeof(SetupServicesProtocol) == 10 * sizeof(void*));

namespace vorn {

// Setup's cached value of a variable, as the protocol lends it: empty when setup holds no bytes.
inline Result<MutableByteSpan> CachedVariable(SetupServicesProtocol& services,
                                              const uefi::VariableKey& key) {
  const std::u16string name(key.name);
  uint8_t* buffer = nullptr;
  size_t size = 0;
  TRY(services.FindCachedVariable(name.c_str(), &key.vendor, &buffer, &size));
  return buffer ? MutableByteSpan(buffer, size) : MutableByteSpan();
}

}  // namespace vorn

// A message box's strings as a caller hands them over.
#pragma pack(push, 1)
struct SetupPromptRecord {
  uint16_t reserved0;
  EFI_STRING_ID title_id;
  uint32_t reserved1;
  EFI_HII_HANDLE handle;
  EFI_STRING_ID text_id;
  uint8_t reserved2[6];
};
#pragma pack(pop)
static_assert(sizeof(SetupPromptRecord) == 24);
