#include "engine/variables/action_requests.h"

#include "engine/core/flow_state.h"
#include "engine/forms/table_builder.h"
#include "engine/variables/control_values.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/ports.h"

namespace vorn::engine {
namespace {

// A page that does not take its values keeps them in the cache, to be saved later.
void SubmitShownPage() { IgnoreError(SubmitPageValues(Flow().shown_page_index())); }

void DiscardShownPage() {
  DriverCalls().callback_discard_flag = true;
  // A page that cannot discard keeps its values, which the driver then overrides.
  IgnoreError(DiscardPageValues(Flow().shown_page_index()));
}

}  // namespace

void DispatchDriverActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  auto& front_end = Port<DriverRequestPort>();
  FormRequest& shown = CurrentFormRequest();
  if (!shown.handles.empty() && request != EFI_BROWSER_ACTION_REQUEST_NONE) shown.action = request;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET: return front_end.ConfirmResetWithoutSaving();
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT: return front_end.ConfirmSaveAndExit();
    case EFI_BROWSER_ACTION_REQUEST_EXIT: return front_end.ConfirmExitWithoutSaving();
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      SubmitShownPage();
      return front_end.ExitCurrentForm();
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardShownPage();
      return front_end.ExitCurrentForm();
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY: return SubmitShownPage();
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD: return DiscardShownPage();
    default: return;
  }
}

}  // namespace vorn::engine
