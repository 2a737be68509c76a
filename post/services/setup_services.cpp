#include "post/services/setup_services.h"

#include <algorithm>

#include "engine/flow/exit_actions.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "platform/base/byte_writer.h"
#include "platform/base/global.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "post/hooks/cached_setup.h"
#include "post/services/ports.h"
#include "toolkit/core/shared_state.h"

namespace vorn::post {
namespace {

// The engine's variables in the layout that drivers of other images read. Each request builds them
// afresh, so that they describe the cache as it is now.
struct PublishedTables {
  std::vector<SetupVariableCacheEntry> cache;
  Bytes variable_list;
};

SetupVariableRecord RecordOf(const engine::VariableInfo& variable) {
  SetupVariableRecord record{.guid = variable.guid,
                             .name = {},
                             .attributes = variable.attributes,
                             .var_store_id = variable.var_store_id,
                             .flags = variable.flags.raw()};
  // A longer name keeps its start; the last character stays the terminating zero.
  const size_t length = std::min(variable.name.size(), SetupVariableRecord::kNameLength - 1);
  std::ranges::copy_n(variable.name.begin(), static_cast<ptrdiff_t>(length), record.name);
  return record;
}

Bytes BuildVariableList(std::span<const engine::VariableInfo> variables) {
  const auto count = static_cast<uint32_t>(variables.size());
  const size_t records_start = sizeof(SetupVariableListHeader) + count * sizeof(uint32_t);
  ByteWriter list;
  list.Write(SetupVariableListHeader{count});
  for (uint32_t i = 0; i < count; ++i) {
    list.Write(static_cast<uint32_t>(records_start + i * sizeof(SetupVariableRecord)));
  }
  for (const engine::VariableInfo& variable : variables) list.Write(RecordOf(variable));
  return list.Take();
}

std::vector<SetupVariableCacheEntry> BuildCacheEntries(size_t count) {
  engine::VariableCache& cache = engine::Variables().cache;
  std::vector<SetupVariableCacheEntry> entries;
  entries.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const MutableByteSpan value = cache.Held(VariableIndex{static_cast<uint32_t>(i)});
    entries.push_back({value.empty() ? nullptr : value.data(), value.size()});
  }
  return entries;
}

EFI_STATUS GetVariableTables(SetupVariableTables* tables) {
  if (!tables) return EFI_INVALID_PARAMETER;
  PublishedTables& published = Global<PublishedTables>();
  const std::span<const engine::VariableInfo> variables = engine::Tables().variables;
  published.variable_list = BuildVariableList(variables);
  published.cache = BuildCacheEntries(variables.size());
  tables->cache = published.cache.data();
  tables->variable_list = published.variable_list.data();
  return EFI_SUCCESS;
}

EFI_STATUS WriteByIndex(uint16_t index, const void* buffer, size_t size) {
  if (!buffer && size) return EFI_INVALID_PARAMETER;
  return engine::WriteVariableByIndex(VariableIndex{index},
                                      ByteSpan(static_cast<const uint8_t*>(buffer), size));
}

void* ReadByIndex(uint16_t index, size_t* size) {
  auto value = engine::ReadVariableByIndex(VariableIndex{index});
  if (!value) return nullptr;
  auto copy = uefi::Buffer::CopyOf(*value);
  if (!copy) return nullptr;
  if (size) *size = copy->size();
  return copy->Release();
}

// Found at the first message box, and kept.
struct PostFlowLookup {
  PostFlowProtocol* protocol = uefi::Locate<PostFlowProtocol>();
};

uint8_t ShowPromptMessageBox(const void* prompt, uint32_t type) {
  PostFlowProtocol* const post_flow = Global<PostFlowLookup>().protocol;
  if (!prompt || !post_flow || !post_flow->DisplayPostMessageBox) {
    return SetupServicesProtocol::kNoButton;
  }
  SetupPromptRecord record{};
  std::memcpy(&record, prompt, sizeof(record));
  const std::u16string title = engine::HiiText(record.handle, record.title_id);
  const std::u16string text = engine::HiiText(record.handle, record.text_id);
  uint8_t button = 0;
  if (IsError(post_flow->DisplayPostMessageBox(title.c_str(), text.c_str(), MessageBoxType{type},
                                               &button))) {
    return SetupServicesProtocol::kNoButton;
  }
  return button;
}

EFI_STATUS FindCachedVariableSlot(const char16_t* name, const EFI_GUID* guid, uint8_t** buffer,
                                  size_t* size) {
  if (!name || !guid || !buffer || !size) return EFI_INVALID_PARAMETER;
  const MutableByteSpan value = TRY(FindCachedVariable({name, *guid}));
  *buffer = value.data();
  *size = value.size();
  return EFI_SUCCESS;
}

uint64_t Nothing() { return 0; }

struct Services {
  SetupServicesProtocol table{
      .GetVariableTables = GetVariableTables,
      .WriteVariableByIndex = WriteByIndex,
      .ReadVariableByIndex = ReadByIndex,
      .ShowPromptMessageBox = ShowPromptMessageBox,
      .FindCachedVariable = FindCachedVariableSlot,
      // Which of "+" and "-" made the text input commit the value that the board is told of.
      .GetTextInputState = [] { return toolkit::Shared().key_step_flags; },
      .Reserved = Nothing,
      .ShowEditBox =
          [](EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* buffer,
             size_t size) {
            return Port<SetupServicesPort>().ShowEditBox({handle, title, prompt, buffer, size});
          },
      .ShowUsbProfilePage =
          [](ProfileCallback callback) {
            return Port<SetupServicesPort>().ShowUsbProfilePage(callback);
          },
      .LoadOptimizedDefaultsNow =
          [] { engine::LoadDefaults(engine::Variables().std_defaults_cache, nullptr); },
  };
  uefi::Installation installation;
};

}  // namespace

void InstallSetupServices() {
  Services& services = Global<Services>();
  if (services.installation) return;
  auto installation =
      uefi::Installation::Make(SetupServicesProtocol::kGuid, &services.table, uefi::ImageHandle());
  if (!installation) return;
  services.installation = std::move(*installation);
  uefi::PulseProtocolGuid(SetupServicesReadyEventGuid);
}

}  // namespace vorn::post
