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
  virtual std::vector<ListedOption> Options(LoadOptionList) = 0;
  // Only the list changes; the engine writes the option's variable itself.
  virtual void SetActive(LoadOptionList, uint16_t number, bool active) = 0;
  // The number that stands for a disabled entry in the cached orders.
  virtual uint16_t DisabledMarker(LoadOptionList) = 0;

  // The whole cached order once `number` is chosen for the place at that byte offset.
  virtual Result<Bytes> SetBootOrderItem(uint16_t number, size_t offset) = 0;
  virtual Result<Bytes> SetDriverOrderItem(uint16_t number, size_t offset) = 0;
  virtual Result<Bytes> SetLegacyOrderItem(uint16_t number, size_t offset) = 0;

  // The number of the boot option whose group the legacy-order questions edit.
  virtual std::optional<uint16_t> CurrentLegacyGroup() = 0;
  virtual void SetLegacyGroupOffset(uint16_t number, size_t offset) = 0;
  // The default groups, put into the order of BootOrder.
  virtual Result<Bytes> SortLegacyDevOrder(ByteSpan defaults) = 0;
  // The device handle of each entry of the legacy BIOS's BBS table.
  virtual Result<std::vector<EFI_HANDLE>> BbsDeviceHandles() = 0;
};

class LanguageListPort {
 public:
  virtual ~LanguageListPort() = default;

  virtual std::vector<std::string> LanguageCodes() = 0;
};

// The text console's boxes and prompts.
class PromptPort {
 public:
  virtual ~PromptPort() = default;

  // A Yes/No box.
  virtual bool Confirm(const ConfirmPrompt&) = 0;

  // Records the level that it returns. A refusal is AccessLevel::kNone.
  virtual AccessLevel PromptSystemPassword(uint32_t attempts) = 0;
  virtual void SetSystemAccess(AccessLevel) = 0;
};

// The graphical setup's pages.
class SetupPagesPort {
 public:
  virtual ~SetupPagesPort() = default;

  virtual void BuildSetupPageNodes(PageId) = 0;
  virtual void ShowSetupPage(PageId) = 0;
};

// Where the consoles are not the screen, such as in the graphical setup, a driver that the browser
// calls may be lent others for the length of the call: what it writes there and the key it then
// waits for are asked in that screen's own way. Calls may nest.
class DriverConsolePort {
 public:
  virtual ~DriverConsolePort() = default;

  virtual void BeginDriverCall() = 0;
  virtual void EndDriverCall() = 0;
};

// What a driver's callback can ask of the setup that shows its form.
class DriverRequestPort {
 public:
  virtual ~DriverRequestPort() = default;

  virtual void ConfirmResetWithoutSaving() = 0;
  virtual void ConfirmSaveAndExit() = 0;
  virtual void ConfirmExitWithoutSaving() = 0;
  virtual void ExitCurrentForm() = 0;
};

class TextApplicationPort {
 public:
  virtual ~TextApplicationPort() = default;

  // Nothing while there is no text application.
  virtual std::optional<PageId> CurrentPage() = 0;
  virtual void RequestRedraw() = 0;
};

}  // namespace vorn::engine
