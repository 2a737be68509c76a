// OVMF regards some of the standard's variables as its own: it write-protects them, or puts its own
// value back at every start. On this board they are the setup driver's. So while boot services
// last, calls for them go to variables of the same name under the board's GUID.
#include <algorithm>

#include "board/common/board.h"
#include "platform/base/global.h"
#include "platform/protocols/board_variables.h"
#include "platform/uefi/event.h"
#include "platform/uefi/services.h"

namespace vorn::board {
namespace {

constexpr std::u16string_view kOverlaid[] = {u"PlatformLangCodes", u"PlatformLang",
                                             u"BootOptionSupport", u"OsIndicationsSupported",
                                             u"Timeout"};

constexpr char kLanguageCodes[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char kFirstLanguage[] = "en-US";

const EFI_GUID* HomeOf(const char16_t* name, const EFI_GUID* vendor) {
  const bool overlaid =
      name && vendor && *vendor == EFI_GLOBAL_VARIABLE && std::ranges::count(kOverlaid, name) != 0;
  return overlaid ? &kBoardGuid : vendor;
}

class VariableOverlay : Pinned {
 public:
  ~VariableOverlay() { Serve(underlying_.GetVariable, underlying_.SetVariable); }

  EFI_STATUS Start() {
    // This code is gone once the operating system runs.
    exit_ = TRY(uefi::Event::InGroup(
        EFI_EVENT_GROUP_EXIT_BOOT_SERVICES,
        [this] { Serve(underlying_.GetVariable, underlying_.SetVariable); }, TPL_NOTIFY));
    Serve(
        [](const char16_t* name, const EFI_GUID* vendor, auto... rest) {
          return Underlying().GetVariable(name, HomeOf(name, vendor), rest...);
        },
        [](const char16_t* name, const EFI_GUID* vendor, auto... rest) {
          return Underlying().SetVariable(name, HomeOf(name, vendor), rest...);
        });
    return EFI_SUCCESS;
  }

 private:
  static const EFI_RUNTIME_SERVICES& Underlying() { return Global<VariableOverlay>().underlying_; }

  static void Serve(decltype(EFI_RUNTIME_SERVICES::GetVariable) get,
                    decltype(EFI_RUNTIME_SERVICES::SetVariable) set) {
    uefi::Runtime().GetVariable = get;
    uefi::Runtime().SetVariable = set;
  }

  const EFI_RUNTIME_SERVICES underlying_ = uefi::Runtime();
  uefi::Event exit_;
};

}  // namespace

EFI_STATUS StartVariableOverlay(EFI_HANDLE) {
  TRY(Global<VariableOverlay>().Start());
  TRY(uefi::SetVariable(kPlatformLangCodesVariable, uefi::kVolatileRunTime,
                        AsBytes(kLanguageCodes)));
  if (!uefi::VariableExists(kPlatformLangVariable)) {
    // Without it the first language is taken all the same.
    IgnoreError(uefi::SetVariable(kPlatformLangVariable, uefi::kPersistentRunTime,
                                  AsBytes(kFirstLanguage)));
  }
  return EFI_SUCCESS;
}

}  // namespace vorn::board
