#include "post/engine_ports.h"

#include "engine/strings/hii_strings.h"
#include "platform/base/text.h"
#include "platform/protocols/boot_flow.h"
#include "post/boot/device_kind.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_bios.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/option_lists.h"
#include "post/boot/order_edits.h"
#include "post/core/bgrt.h"
#include "post/core/images.h"
#include "post/core/languages.h"
#include "post/screen/logo.h"
#include "post/screen/post_keys.h"
#include "post/screen/post_screen.h"
#include "post/screen/progress_bar.h"
#include "post/screen/text_post_screen.h"
#include "post/screen/version_strings.h"
#include "post/text/added_strings.h"
#include "post/text/app/screen_layout.h"
#include "post/text/display_services.h"
#include "post/text/message_box.h"
#include "post/text/message_window.h"
#include "post/text/password_prompt.h"
#include "post/text/popup_menu.h"

namespace vorn::post {
namespace {

class TextConsole final : public engine::TextConsolePort {
  void PrintMessage(std::u16string_view text) override {
    PrintPostMessage(text, PrintMode::kMessage);
  }
  void PrintAtCursor(std::u16string_view text) override {
    PrintPostMessage(text, PrintMode::kAtCursor);
  }
  engine::PostCursor Cursor() override {
    return {MessageWindow().cursor_column, MessageWindow().cursor_row};
  }
  void SetCursor(engine::PostCursor cursor) override {
    MessageWindow().cursor_column = cursor.column;
    MessageWindow().cursor_row = cursor.row;
  }
  uint8_t TextAttribute() override { return MessageWindow().attribute; }
  void SetTextAttribute(uint8_t attribute) override { MessageWindow().attribute = attribute; }
  void ResetWindow() override { MessageWindow() = {}; }
  void ClearScreen() override { post::ClearScreen(); }
  void StartOverInTextMode() override { post::StartOverInTextMode(); }
};

class PostScreen final : public engine::PostScreenPort {
  void EnsurePostScreen() override { post::EnsurePostScreen(); }
  void StopPostKeyTimer() override { post::StopPostKeyTimer(); }
  void PollPostKeys() override { post::PollPostKeys(); }
  void PrepareLanguages() override {
    BuildLanguageList();
    FormatVersionStrings();
  }
  void PatchVersionString() override { post::PatchVersionString(); }
  void EraseLogo() override { post::EraseLogo(); }
  EFI_STATUS SwitchToPostScreen() override { return post::SwitchToPostScreen(); }
  EFI_STATUS DisplayQuietBootMessage(const engine::QuietBootMessageRequest& message) override {
    return post::DisplayQuietBootMessage(TextOrEmpty(message.text),
                                         {message.placement, message.x, message.y},
                                         message.foreground, message.background);
  }
  EFI_STATUS ShowMessageBoxOverPostScreen(const char16_t* title, const char16_t* text,
                                          MessageBoxType type, uint8_t* answer) override {
    return post::ShowMessageBoxOverPostScreen(title, text, type, answer);
  }
  EFI_STATUS InitProgressBar(const engine::ProgressBarRequest& bar) override {
    return post::InitProgressBar(
        {static_cast<int64_t>(bar.x), static_cast<int64_t>(bar.y), static_cast<int64_t>(bar.width),
         static_cast<int64_t>(bar.height)},
        bar.step_count);
  }
  EFI_STATUS UpdateProgressBar() override { return post::UpdateProgressBar(); }
  EFI_STATUS ShowBootFlowImage() override { return post::ShowBootFlowImage(); }

  engine::PostSharedData SharedData() override {
    LanguageList& languages = LendLanguageList();
    return {.languages = static_cast<void*>(&languages.lent_data),
            .language_count = &languages.lent_count,
            .graphics_output = static_cast<void*>(&Screen().graphics),
            .quiet_boot_flag = &Screen().quiet_boot_flag,
            .disabled_boot_marker = &BootOptions().disabled_marker,
            .disabled_driver_marker = &DriverOptions().disabled_marker,
            .boot_logo_table = static_cast<void*>(&TheBootLogoTable().installed),
            .boot_logo_table_key = &TheBootLogoTable().key};
  }
};

class TextPopups final : public engine::TextPopupsPort {
  EFI_STATUS ShowMessageBox(const char16_t* title, const char16_t* text, MessageBoxType type,
                            uint8_t* answer) override {
    return post::ShowMessageBox(title, text, type, answer);
  }
  EFI_STATUS ShowTimedPopup(const char16_t* title, const char16_t* text, uint64_t seconds,
                            EFI_EVENT* timer) override {
    return post::ShowTimedPopup(title, text, seconds, timer);
  }
  EFI_STATUS ShowPopupMenu(const engine::PopupMenuRequest& menu) override {
    return post::ShowPopupMenu(menu);
  }
  EFI_STATUS ShowMessageBoxWithKeys(const engine::KeyedMessageBox& box) override {
    return post::ShowMessageBoxWithKeys(box);
  }
  EFI_STATUS ShowProgressBox(const engine::ProgressBoxRequest& request) override {
    return post::ShowProgressBox(request);
  }
  EFI_STATUS ShowEditPopup(const engine::EditPopupRequest& popup) override {
    return post::ShowEditPopup(popup);
  }
  // A console without our size keeps its own, and the pages are laid out in it.
  void SetupScreenLayout() override { IgnoreError(post::SetupScreenLayout()); }
};

class Prompts final : public engine::PromptPort {
  bool Confirm(const engine::ConfirmPrompt& prompt) override {
    constexpr uint8_t kYes = 0;
    return RunMessageBox(prompt, BoxType(MessageBoxButtons::kYesNo)) == kYes;
  }
  engine::AccessLevel PromptSystemPassword(uint32_t attempts) override {
    return post::PromptSystemPassword(attempts);
  }
  void SetSystemAccess(engine::AccessLevel level) override { post::SetSystemAccess(level); }
};

class Booting final : public engine::BootOptionsPort {
  // The lists keep what could be read; the engine asks again when it needs them.
  void EnumerateLoadOptions() override { IgnoreError(post::EnumerateLoadOptions()); }
  bool IsActive(uint16_t number) override {
    const BootOption* option = FindBootOption(number);
    return option && option->IsActive();
  }
  bool IsEmptyLegacyGroup(uint16_t number) override {
    const BootOption* option = FindBootOption(number);
    return option && post::IsEmptyLegacyGroup(*option);
  }
  EFI_STATUS LaunchBootOption(uint16_t number, std::span<const uint16_t> order) override {
    return post::LaunchBootOption(number, order);
  }
  void LaunchRemovableMediaLoader() override {
    // The caller goes on as when the program returns: a failed start leaves nothing else to do.
    IgnoreError(LaunchFileFromAnyVolume(kRemovableMediaLoader));
  }
  // As above.
  void LaunchShell() override { IgnoreError(LaunchFirmwareVolumeFile(kShellFileGuid)); }
  void LaunchLegacyDefault() override {
    if (const auto bios = LocateLegacyBios()) {
      // As above.
      IgnoreError(BootLegacy(**bios, nullptr));
    }
  }
  std::vector<std::optional<EFI_STRING_ID>> NameBootNowEntries() override {
    std::vector<std::optional<EFI_STRING_ID>> ids(BootNow().entries.size());
    for (size_t index = 0; index < ids.size(); ++index) {
      const auto name = GetBootEntryNameWithKind(index);
      if (!name || IsBootEntryDisabled(index)) continue;
      ids[index] = AddStringToAllLanguages(engine::EngineHiiHandle(), *name);
    }
    return ids;
  }
  void SelectBootNowEntry(std::optional<uint16_t> index) override { BootNow().selected = index; }
};

class LoadOptions final : public engine::LoadOptionsPort {
  static OptionList& ListOf(engine::LoadOptionList list) {
    return list == engine::LoadOptionList::kBoot ? BootOptions() : DriverOptions();
  }

  std::vector<engine::ListedOption> Options(engine::LoadOptionList list) override {
    std::vector<engine::ListedOption> listed;
    for (const BootOption& option : ListOf(list).options) {
      listed.push_back({option.number, option.IsActive(), option.IsHidden()});
      if (!option.IsLegacyGroup()) continue;
      engine::ListedLegacyGroup group{.offset = option.legacy_group_offset};
      for (const LegacyDevice& device : option.legacy_devices) {
        group.bbs_indexes.push_back(device.bbs_index);
      }
      listed.back().legacy_group = std::move(group);
    }
    return listed;
  }
  void SetActive(engine::LoadOptionList list, uint16_t number, bool active) override {
    if (BootOption* option = ListOf(list).Find(number)) {
      option->attributes.Set(LoadOptionFlag::kActive, active);
    }
  }
  uint16_t DisabledMarker(engine::LoadOptionList list) override {
    return ListOf(list).disabled_marker;
  }

  Result<Bytes> SetBootOrderItem(uint16_t number, size_t offset) override {
    return post::SetBootOrderItem(number, offset);
  }
  Result<Bytes> SetDriverOrderItem(uint16_t number, size_t offset) override {
    return post::SetDriverOrderItem(number, offset);
  }
  Result<Bytes> SetLegacyOrderItem(uint16_t number, size_t offset) override {
    return post::SetLegacyOrderItem(number, offset);
  }

  std::optional<uint16_t> CurrentLegacyGroup() override {
    const BootOption* group = post::CurrentLegacyGroup();
    return group ? std::optional(group->number) : std::nullopt;
  }
  void SetLegacyGroupOffset(uint16_t number, size_t offset) override {
    if (BootOption* option = FindBootOption(number)) option->legacy_group_offset = offset;
  }
  Result<Bytes> SortLegacyDevOrder(ByteSpan defaults) override {
    return post::SortLegacyDevOrder(defaults);
  }
  Result<std::vector<EFI_HANDLE>> BbsDeviceHandles() override {
    std::vector<EFI_HANDLE> handles;
    for (const BbsEntry& device : TRY(GetBbsInfo()).devices) {
      handles.push_back(EFI_HANDLE{device.handle});
    }
    return handles;
  }
};

class LanguageCodeList final : public engine::LanguageListPort {
  std::vector<std::string> LanguageCodes() override {
    std::vector<std::string> codes;
    for (const LanguageInfo& language : Languages()) codes.push_back(language.code);
    return codes;
  }
};

}  // namespace

std::unique_ptr<engine::TextConsolePort> MakeTextConsole() {
  return std::make_unique<TextConsole>();
}
std::unique_ptr<engine::PostScreenPort> MakePostScreen() { return std::make_unique<PostScreen>(); }
std::unique_ptr<engine::BootOptionsPort> MakeBootOptions() { return std::make_unique<Booting>(); }
std::unique_ptr<engine::LoadOptionsPort> MakeLoadOptions() {
  return std::make_unique<LoadOptions>();
}
std::unique_ptr<engine::LanguageListPort> MakeLanguageList() {
  return std::make_unique<LanguageCodeList>();
}
std::unique_ptr<engine::TextPopupsPort> MakeTextPopups() { return std::make_unique<TextPopups>(); }
std::unique_ptr<engine::PromptPort> MakePrompts() { return std::make_unique<Prompts>(); }

}  // namespace vorn::post
