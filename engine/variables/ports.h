// What the variable code needs of the boot options, the language list and the user interfaces.
#pragma once

#include <optional>
#include <string>

#include "platform/base/bytes.h"
#include "platform/base/port.h"
#include "platform/base/result.h"
#include "platform/protocols/setup_data.h"

namespace vorn::engine {

struct ConfirmPrompt;
enum class AccessLevel : uint32_t;

enum class LoadOptionList { kBoot, kDriver };

struct ListedLegacyGroup {
  size_t offset = 0;  // Of its group in LegacyDevOrder.
  std::vector<uint16_t> bbs_indexes;
};

// What the engine knows of a Boot#### or Driver#### option.
struct ListedOption {
  uint16_t number = 0;
  bool active = false;
  bool hidden = false;
  std::optional<ListedLegacyGroup> legacy_group;
};

class LoadOptionsPort {
 public:
  virtual ~LoadOptionsPort() = default;

  // In list order. Empty before the options are enumerated.
  virtual std::vector<ListedOption> Options(LoadOptionList) { return {}; }
  // Only the list changes; the engine writes the option's variable itself.
  virtual void SetActive(LoadOptionList, uint16_t /*number*/, bool /*active*/) {}
  // The number that stands for a disabled entry in the cached orders.
  virtual uint16_t DisabledMarker(LoadOptionList) { return 0xFFFF; }

  // The whole cached order once `number` is chosen for the place at that byte offset.
  virtual Result<Bytes> SetBootOrderItem(uint16_t /*number*/, size_t /*offset*/) {
    return EFI_UNSUPPORTED;
  }
  virtual Result<Bytes> SetDriverOrderItem(uint16_t /*number*/, size_t /*offset*/) {
    return EFI_UNSUPPORTED;
  }
  virtual Result<Bytes> SetLegacyOrderItem(uint16_t /*number*/, size_t /*offset*/) {
    return EFI_UNSUPPORTED;
  }

  // The number of the boot option whose group the legacy-order questions edit.
  virtual std::optional<uint16_t> CurrentLegacyGroup() { return std::nullopt; }
  virtual void SetLegacyGroupOffset(uint16_t /*number*/, size_t /*offset*/) {}
  // The default groups, put into the order of BootOrder.
  virtual Result<Bytes> SortLegacyDevOrder(ByteSpan /*defaults*/) { return EFI_UNSUPPORTED; }
  // The device handle of each entry of the legacy BIOS's BBS table.
  virtual Result<std::vector<EFI_HANDLE>> BbsDeviceHandles() { return EFI_NOT_FOUND; }
};

class LanguageListPort {
 public:
  virtual ~LanguageListPort() = default;

  virtual std::vector<std::string> LanguageCodes() { return {}; }
};

// The text console's boxes and prompts.
class PromptPort {
 public:
  virtual ~PromptPort() = default;

  // A Yes/No box.
  virtual bool Confirm(const ConfirmPrompt&) { return false; }

  // Records the level that it returns. A refusal is AccessLevel::kNone.
  virtual AccessLevel PromptSystemPassword(uint32_t /*attempts*/) { return {}; }
  virtual void SetSystemAccess(AccessLevel) {}
};

// The graphical setup's pages.
class SetupPagesPort {
 public:
  virtual ~SetupPagesPort() = default;

  virtual void BuildSetupPageNodes(PageId) {}
  virtual void ShowSetupPage(PageId) {}
};

// Where the consoles are not the screen, such as in the graphical setup, a driver that the browser
// calls may be lent others for the length of the call: what it writes there and the key it then
// waits for are asked in that screen's own way. Calls may nest.
class DriverConsolePort {
 public:
  virtual ~DriverConsolePort() = default;

  virtual void BeginDriverCall() {}
  virtual void EndDriverCall() {}
};

// What a driver's callback can ask of the setup that shows its form.
class DriverRequestPort {
 public:
  virtual ~DriverRequestPort() = default;

  virtual void ConfirmResetWithoutSaving() {}
  virtual void ConfirmSaveAndExit() {}
  virtual void ConfirmExitWithoutSaving() {}
  virtual void ExitCurrentForm() {}
};

class TextApplicationPort {
 public:
  virtual ~TextApplicationPort() = default;

  // Nothing while there is no text application.
  virtual std::optional<PageId> CurrentPage() { return std::nullopt; }
  virtual void RequestRedraw() {}
};

}  // namespace vorn::engine
