// Doubles for every port of the driver that answer as though nothing lay above the code under
// test: nothing is shown or launched, a box is not supported, a question is refused and a list is
// empty. A test that binds no port at all finds that a call into one stops with the port's name;
// one that calls up without caring binds these, and one that cares derives from the double and
// overrides what it watches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/flow/ports.h"
#include "engine/forms/ports.h"
#include "engine/variables/ports.h"
#include "frontend/menu/ports.h"
#include "post/boot/ports.h"
#include "post/services/ports.h"
#include "toolkit/ports.h"

namespace vorn::test {

class IdleEngine : public toolkit::EnginePort {
 public:
  KeyAction RunKeyActionHook(const KeyRecord&) override { return KeyAction::kNone; }
  void ApplyHiiNotifications() override {}
  std::u16string OwnText(EFI_STRING_ID) override { return {}; }
};

class IdlePageSwitch : public toolkit::PageSwitchPort {
 public:
  void SwitchPage() override {}
};

class IdleTextInput : public toolkit::TextInputPort {
 public:
  void ShowInvalidRange(toolkit::ControlOwner*) override {}
  bool WantsWholePassword(toolkit::ControlOwner*) override { return false; }
  void ShowRedirectWindowForInput(RedirectInputMode) override {}
  void HideRedirectWindow() override {}
  bool IsRedirectWindowPressed() override { return false; }
};

class IdleTextConsole : public engine::TextConsolePort {
 public:
  void PrintMessage(std::u16string_view) override {}
  void PrintAtCursor(std::u16string_view) override {}
  engine::PostCursor Cursor() override { return {}; }
  void SetCursor(engine::PostCursor) override {}
  uint8_t TextAttribute() override { return 0; }
  void SetTextAttribute(uint8_t) override {}
  void ResetWindow() override {}
  void ClearScreen() override {}
  void StartOverInTextMode() override {}
};

class IdleTextPopups : public engine::TextPopupsPort {
 public:
  EFI_STATUS ShowMessageBox(const char16_t*, const char16_t*, MessageBoxType, uint8_t*) override {
    return EFI_UNSUPPORTED;
  }
  EFI_STATUS ShowTimedPopup(const char16_t*, const char16_t*, uint64_t, EFI_EVENT*) override {
    return EFI_UNSUPPORTED;
  }
  EFI_STATUS ShowPopupMenu(const engine::PopupMenuRequest&) override { return EFI_UNSUPPORTED; }
  EFI_STATUS ShowMessageBoxWithKeys(const engine::KeyedMessageBox&) override {
    return EFI_UNSUPPORTED;
  }
  EFI_STATUS ShowProgressBox(const engine::ProgressBoxRequest&) override { return EFI_UNSUPPORTED; }
  EFI_STATUS ShowEditPopup(const engine::EditPopupRequest&) override { return EFI_UNSUPPORTED; }
  void SetupScreenLayout() override {}
};

class IdlePostScreen : public engine::PostScreenPort {
 public:
  void EnsurePostScreen() override {}
  void StopPostKeyTimer() override {}
  void PollPostKeys() override {}
  void PrepareLanguages() override {}
  void PatchVersionString() override {}
  void EraseLogo() override {}
  EFI_STATUS SwitchToPostScreen() override { return EFI_UNSUPPORTED; }
  EFI_STATUS DisplayQuietBootMessage(const engine::QuietBootMessageRequest&) override {
    return EFI_UNSUPPORTED;
  }
  EFI_STATUS ShowMessageBoxOverPostScreen(const char16_t*, const char16_t*, MessageBoxType,
                                          uint8_t*) override {
    return EFI_UNSUPPORTED;
  }
  EFI_STATUS InitProgressBar(const engine::ProgressBarRequest&) override { return EFI_UNSUPPORTED; }
  EFI_STATUS UpdateProgressBar() override { return EFI_UNSUPPORTED; }
  EFI_STATUS ShowBootFlowImage() override { return EFI_UNSUPPORTED; }
  engine::PostSharedData SharedData() override { return {}; }
};

class IdleBootOptions : public engine::BootOptionsPort {
 public:
  void EnumerateLoadOptions() override {}
  bool IsActive(uint16_t) override { return false; }
  bool IsEmptyLegacyGroup(uint16_t) override { return false; }
  EFI_STATUS LaunchBootOption(uint16_t, std::span<const uint16_t>) override {
    return EFI_NOT_FOUND;
  }
  void LaunchRemovableMediaLoader() override {}
  void LaunchShell() override {}
  void LaunchLegacyDefault() override {}
  std::vector<std::optional<EFI_STRING_ID>> NameBootNowEntries() override { return {}; }
  void SelectBootNowEntry(std::optional<uint16_t>) override {}
};

class IdleFrontEnd : public engine::FrontEndPort {
 public:
  void ReadStartPageFlags() override {}
  void SignalSetupEntry() override {}
  EFI_STATUS RunGraphicalSetup() override { return EFI_UNSUPPORTED; }
  void RunExitAction(uint16_t) override {}
};

class IdleLoadOptions : public engine::LoadOptionsPort {
 public:
  // What a cached order holds for a disabled entry when no list says otherwise.
  static constexpr uint16_t kNoDisabledMarker = 0xFFFF;

  std::vector<engine::ListedOption> Options(engine::LoadOptionList) override { return {}; }
  void SetActive(engine::LoadOptionList, uint16_t, bool) override {}
  uint16_t DisabledMarker(engine::LoadOptionList) override { return kNoDisabledMarker; }
  Result<Bytes> SetBootOrderItem(uint16_t, size_t) override { return EFI_UNSUPPORTED; }
  Result<Bytes> SetDriverOrderItem(uint16_t, size_t) override { return EFI_UNSUPPORTED; }
  Result<Bytes> SetLegacyOrderItem(uint16_t, size_t) override { return EFI_UNSUPPORTED; }
  std::optional<uint16_t> CurrentLegacyGroup() override { return std::nullopt; }
  void SetLegacyGroupOffset(uint16_t, size_t) override {}
  Result<Bytes> SortLegacyDevOrder(ByteSpan) override { return EFI_UNSUPPORTED; }
  Result<std::vector<EFI_HANDLE>> BbsDeviceHandles() override { return EFI_NOT_FOUND; }
};

class IdleLanguageList : public engine::LanguageListPort {
 public:
  std::vector<std::string> LanguageCodes() override { return {}; }
};

class IdlePrompts : public engine::PromptPort {
 public:
  bool Confirm(const engine::ConfirmPrompt&) override { return false; }
  engine::AccessLevel PromptSystemPassword(uint32_t) override { return {}; }
  void SetSystemAccess(engine::AccessLevel) override {}
};

class IdleSetupPages : public engine::SetupPagesPort {
 public:
  void BuildSetupPageNodes(PageId) override {}
  void ShowSetupPage(PageId) override {}
};

class IdleDriverConsole : public engine::DriverConsolePort {
 public:
  void BeginDriverCall() override {}
  void EndDriverCall() override {}
};

class IdleDriverRequests : public engine::DriverRequestPort {
 public:
  void ConfirmResetWithoutSaving() override {}
  void ConfirmSaveAndExit() override {}
  void ConfirmExitWithoutSaving() override {}
  void ExitCurrentForm() override {}
};

class IdleTextApplication : public engine::TextApplicationPort {
 public:
  std::optional<PageId> CurrentPage() override { return std::nullopt; }
  void RequestRedraw() override {}
};

class IdlePageObserver : public engine::PageObserver {
 public:
  void PageRemoved(const engine::PageInfo&) override {}
  void RebindPageNodes() override {}
};

class IdleSetupServices : public post::SetupServicesPort {
 public:
  EFI_STATUS ShowEditBox(const post::EditBoxRequest&) override { return EFI_UNSUPPORTED; }
  EFI_STATUS ShowUsbProfilePage(ProfileCallback) override { return EFI_UNSUPPORTED; }
};

class IdleDriveSecurity : public post::DriveSecurityPort {
 public:
  void FreezeHddSecurity() override {}
};

class IdleDriverHealth : public post::DriverHealthPort {
 public:
  EFI_STATUS RepairBootDeviceHealth(const uefi::DevicePath&) override { return EFI_UNSUPPORTED; }
};

class IdleHotKeys : public frontend::HotKeyPort {
 public:
  void DispatchSetupHotKey(const KeyRecord&) override {}
};

class IdlePages : public frontend::PagesPort {
 public:
  void ShowSetupPage(PageId) override {}
  void RunExitAction(uint16_t) override {}
  void RefreshMainTrees() override {}
  void BootEntry(size_t) override {}
  bool LaunchFile(const ConditionVariableRecord&) override { return false; }
  void ListsChanged() override {}
  frontend::MenuNode* CurrentPage() override { return nullptr; }
};

class IdleConsoleWindow : public frontend::ConsoleWindowPort {
 public:
  void TreeShown(const frontend::MenuNode&) override {}
};

class IdlePasswords : public frontend::PasswordPort {
 public:
  void EditPassword(const engine::ControlInfo&) override {}
};

// Binds an idle double to every port. A test binds its own doubles after this.
void BindIdlePorts();

}  // namespace vorn::test
