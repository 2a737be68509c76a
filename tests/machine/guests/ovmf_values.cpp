// Edits and saves the settings of OVMF's own drivers through the engine, as a user would.
#include "engine/flow/form_browser.h"
#include "engine/flow/teardown.h"
#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/conditions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/hii_notifications.h"
#include "engine/variables/saving.h"
#include "engine/variables/setup_values.h"
#include "engine/variables/variable_cache.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/machine/guests/report.h"
#include "tests/ports/idle_ports.h"

namespace vorn::guest {

ByteSpan BoardSetupData();

namespace {

using namespace engine;

// Several of the machine's forms have questions of the same name, and prompts that begin alike
// ("Configured" and "Configured VLAN List"): a whole prompt wins over one that only begins so.
Result<std::shared_ptr<ControlInfo>> Find(std::u16string_view prompt,
                                          std::optional<PageId> page = std::nullopt) {
  // The first control that only begins so, kept while the search goes on: asked for "Configured",
  // a "Configured VLAN List" met earlier is returned only if no prompt matches whole.
  std::shared_ptr<ControlInfo> beginning_so;
  for (const auto& control : LiveControls()) {
    if (page && control->page_id != *page) continue;
    const std::u16string text = HiiText(control->handle, control->prompt_id);
    if (text == prompt) return control;
    if (!beginning_so && text.starts_with(prompt)) beginning_so = control;
  }
  if (beginning_so) return beginning_so;
  // Names the prompt, as the status alone would not tell which of the many lookups failed.
  Report(u"no control %s", prompt);
  return EFI_NOT_FOUND;
}

// Makes one edit as the browser would: the old value is kept, the new one is written, the driver
// is called, and pending notifications are applied. The callback's result is reported but does not
// end the edit.
EFI_STATUS Change(const std::shared_ptr<ControlInfo>& control, uint64_t value) {
  const std::u16string prompt = HiiText(control->handle, control->prompt_id);
  // Before the write, after which the old value could no longer be read.
  SavePreviousValue(control.get());
  // Takes the low bytes of the value, which come first on this little-endian machine: 0x12345 in a
  // field of four bytes is 45 23 01 00.
  TRY(SetVariableValue(control->variable_index, GetQuestionOffset(*control),
                       AsBytes(value).first(GetControlStorageWidth(*control))));
  if (control->flags.Has(ControlFlag::kInteractive)) {
    Report(u"%s: %r", prompt, CallControlCallback(*control, EngineAction::kChange));
  }
  ApplyHiiNotifications();
  return EFI_SUCCESS;
}

EFI_STATUS ReportShown(std::u16string_view when, PageId page) {
  // Anything but suppressed counts as shown, so a grayed-out control does too.
  const auto shown = [](const auto& control) {
    return EvaluateControlCondition(*control) != ConditionCode::kSuppressed;
  };
  const bool dhcp = shown(TRY(Find(u"Enable DHCP", page)));
  Report(u"%s: dhcp %d address %d", when, dhcp, shown(TRY(Find(u"Local IP Address", page))));
  return EFI_SUCCESS;
}

// The iSCSI form has an "Enable DHCP" of its own.
EFI_STATUS WalkThroughIpv4() {
  const auto configured = TRY(Find(u"Configured"));
  // The page's id is kept for the later lookups, which find their controls afresh after each
  // change.
  const PageId page = configured->page_id;
  TRY(ReportShown(u"unconfigured", page));
  TRY(Change(configured, true));
  TRY(ReportShown(u"configured", page));
  TRY(Change(TRY(Find(u"Enable DHCP", page)), true));
  return ReportShown(u"automatic", page);
}

EFI_STATUS ChooseResolution() {
  const auto current = TRY(Find(u"Preferred Resolution at Next Boot"));
  // Zeroed, so that a text shorter than the buffer has its end.
  std::array<char16_t, 32> text{};
  TRY(GetVariableValue(current->variable_index, GetQuestionOffset(*current),
                       AsWritableBytes(text)));
  Report(u"resolution: [%s]", text.data());

  const OptionList list = GetOptionList(*TRY(Find(u"Change Preferred Resolution")));
  // Must come before the last option is used, for the report and as the new value.
  if (list.options.empty()) return EFI_NOT_FOUND;
  Report(u"choosing: [%s]", HiiText(list.handle, list.options.back().string_id));
  return Change(TRY(Find(u"Change Preferred Resolution")), list.options.back().value);
}

EFI_STATUS Run() {
  UseSetupData(TRY(ParseSetupDataHeader(BoardSetupData())));
  // Makes room for the engine's own browser, which is installed next.
  UninstallOtherFormBrowser();
  // Declared before the teardown, and so destroyed after it: the browser is still there while the
  // engine is taken down.
  const uefi::Installation browser = TRY(uefi::Install(FormBrowser()));
  TRY(OpenSetupValues());
  const ScopeExit teardown(TeardownSetup);
  ApplyHiiNotifications();
  // Saves before any edit, to show what a save answers when nothing has changed.
  Report(u"unchanged save: %r", SaveSetupVariables());

  // A copy taken before the edit of another driver's setting, which must leave the board's own
  // variable as it was. An empty copy is reported as not intact, since two empty ones would be
  // equal and prove nothing.
  const Bytes setup = GetCachedVariable(VariableIndex::kSetup);
  TRY(Change(TRY(Find(u"Size (Hex)")), 0x12345));
  Report(u"setup intact: %d", !setup.empty() && setup == GetCachedVariable(VariableIndex::kSetup));

  TRY(WalkThroughIpv4());
  TRY(ChooseResolution());
  // The status of this save is what Main reports, unless an earlier step has failed and ended the
  // run.
  return SaveSetupVariables();
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE) {
  test::BindIdlePorts();  // Nothing above the engine runs here.
  // Run has returned by now, so the teardown is over before this line is reported.
  Report(u"saved: %r.", Run());
  uefi::ResetSystem(EfiResetCold);
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
