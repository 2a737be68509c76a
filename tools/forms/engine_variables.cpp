#include "tools/forms/engine_variables.h"

#include "platform/protocols/board_variables.h"
#include "platform/protocols/hdd_password.h"
#include "platform/protocols/load_options.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/setup_variables.h"
#include "tools/common/tool.h"

namespace vorn::tools::forms {
namespace {

constexpr EFI_VARSTORE_ID kFirstVarStoreId = 0xF100;  // Plus the index.
constexpr EFI_VARSTORE_ID kDefaultsLoadedVarStoreId = 0xF017;
constexpr uint16_t kWord = sizeof(uint16_t);
constexpr uefi::VariableKey kExitAction{u"ExitAction", "71B3E0C8-6A2D-4F94-B517-8E4C92D0A36F"_guid};

VarStore Stored(VariableIndex index, const uefi::VariableKey& key, uint16_t size,
                uint32_t attributes = uefi::kPersistentRunTime) {
  return {.name = key.name,
          .guid = key.vendor,
          .kind = StoreKind::kEfiVariable,
          .size = size,
          .attributes = attributes,
          .id = static_cast<EFI_VARSTORE_ID>(kFirstVarStoreId + ToUnderlying(index)),
          .index = index};
}

// Someone else writes it, and setup only looks.
VarStore ReadOnly(VariableIndex index, const uefi::VariableKey& key, uint16_t size = kWord) {
  VarStore store = Stored(index, key, size, uefi::kVolatileBootTime);
  store.flags = VariableFlag::kNeverWritten;
  return store;
}

VarStore EngineHeld(VariableIndex index, const uefi::VariableKey& key) {
  VarStore store = ReadOnly(index, key);
  store.flags.Set(VariableFlag::kEngineHeld);
  return store;
}

VarStore Listing(SpecialKind kind, VarStore store) {
  store.special = {kind};
  return store;
}

VarStore Commanding(SpecialKind kind, VarStore store) {
  store.special = {kind, SpecialFlag::kCommand};
  return store;
}

}  // namespace

std::vector<VarStore> EngineVariables() {
  using enum VariableIndex;
  VarStore setup = Stored(kSetup, kSetupVariable, kSetupVariableSize);
  setup.kind = StoreKind::kBuffer;
  VarStore defaults_loaded =
      Stored(kDefaultsLoadedIndex, kDefaultsLoadedVariable, kWord, uefi::kPersistentBootTime);
  defaults_loaded.id = kDefaultsLoadedVarStoreId;
  return {
      setup,
      Stored(kLanguage, kPlatformLangVariable, kWord),
      Stored(kTimeout, kTimeoutVariable, kWord),
      // These two hold the passwords, which the operating system must neither read nor delete.
      Stored(kUserDefaultsImage, kUserDefaultsVariable, sizeof(uint32_t),
             uefi::kPersistentBootTime),
      Stored(kPasswords, kPasswordVariable, sizeof(PasswordVariable), uefi::kPersistentBootTime),
      Commanding(SpecialKind::kDriverCallback, ReadOnly(kCallbackList, kCallbackListVariable)),
      Commanding(SpecialKind::kDriveSecurity,
                 Stored(kDriveSecurity, kIdeSecDevVariable, sizeof(IdeSecDevData),
                        uefi::kVolatileBootTime)),
      Stored(kBootOrder, kBootOrderVariable, kWord),
      Stored(kLegacyDevOrder, kLegacyDevOrderVariable, kWord),
      EngineHeld(kDeleteBootOption, {u"DeleteBootOption", kSetupEngineGuid}),
      Listing(SpecialKind::kBootEntry, ReadOnly(kBootManager, kBootManagerVariable)),
      Commanding(SpecialKind::kBootEntry, ReadOnly(kBootNowCount, kBootNowCountVariable)),
      Commanding(SpecialKind::kLegacyGroup, ReadOnly(kLegacyGroupCountIndex, kLegacyGroupVariable)),
      Listing(SpecialKind::kLanguage, ReadOnly(kLanguageCodesIndex, kPlatformLangCodesVariable)),
      ReadOnly(kLegacyDeviceCount, kLegacyDevVariable),
      Listing(SpecialKind::kDriverForms,
              ReadOnly(kDynamicPageCount, kDynamicPageCountVariable, sizeof(uint64_t))),
      ReadOnly(kSystemAccessIndex, kSystemAccessVariable, sizeof(uint8_t)),
      Listing(SpecialKind::kDriverEntry, ReadOnly(kDriverManager, kDriverManagerVariable)),
      Stored(kDriverOrder, kDriverOrderVariable, kWord),
      EngineHeld(kDeleteDriverOption, {u"DeleteDriverOption", kSetupEngineGuid}),
      Commanding(SpecialKind::kExitAction, EngineHeld(kExitActionIndex, kExitAction)),
      Commanding(SpecialKind::kDriverHealth,
                 ReadOnly(kHealthDriverCountIndex, kHealthDriverCountVariable, sizeof(uint64_t))),
      Commanding(
          SpecialKind::kDriverHealthController,
          ReadOnly(kHealthControllerCountIndex, kHealthControllerCountVariable, sizeof(uint64_t))),
      defaults_loaded,
  };
}

VarStore EngineVariable(VariableIndex index) {
  for (const VarStore& store : EngineVariables()) {
    if (store.index == index) return store;
  }
  throw ToolError("variable " + std::to_string(ToUnderlying(index)) + " is unused");
}

}  // namespace vorn::tools::forms
