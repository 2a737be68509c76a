// Builds the tables from the forms of OVMF's own drivers and tells what became of each form set.
#include "engine/flow/teardown.h"
#include "engine/forms/forms_package.h"
#include "engine/forms/ifr/form_set_header.h"
#include "engine/forms/table_services.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/setup_values.h"
#include "platform/base/scope.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/services.h"
#include "tests/machine/guests/report.h"
#include "tests/ports/idle_ports.h"

namespace vorn::guest {

ByteSpan BoardSetupData();

namespace {

using namespace engine;

// Used for the report only: pages are counted for a form set of another class too, so the report
// shows if such a form set got any.
bool IsAccepted(const FormSetHeader& header) {
  return header.class_guid == EFI_HII_PLATFORM_SETUP_FORMSET_GUID ||
         header.class_guid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
}

size_t CountPages(EFI_HII_HANDLE handle) {
  size_t pages = 0;
  for (const auto& page : LivePages()) pages += page->handle == handle;
  return pages;
}

// A REF that names a form of its own form set, or of one that is here, leads to that form.
size_t CountWrongRefs() {
  size_t wrong = 0;
  for (const auto& page : LivePages()) {
    for (const auto& control : page->controls) {
      const Opcode opcode = control->opcode;
      // A REF may end right after its form's id, so that much is enough here; a shorter one names
      // no form and is passed over.
      if (control->type != ControlType::kRef || opcode.length() < offsetof(EFI_IFR_REF, QuestionId))
        continue;
      const auto ref = opcode.As<EFI_IFR_REF>();
      // A form set id of zero, as in a REF that names only a form, stands for the page's own form
      // set.
      const EFI_GUID form_set = ref.FormSetId == EFI_GUID{} ? FormSetGuidOf(*page) : ref.FormSetId;
      // Forms without a page here cannot be reached, so their refs are not judged.
      if (!FindPageOfFormSetForm(form_set, ref.FormId)) continue;
      const auto target = GetPageInfo(control->destination_page_id);
      // Each ref counts once at most. One that names form 2 is wrong if its destination has no
      // page, is form 3, or is a form 2 of another form set.
      wrong += !target || target->form_id != ref.FormId || FormSetGuidOf(*target) != form_set;
    }
  }
  return wrong;
}

// The setup data must be in use before the values are opened. The teardown is set up only once
// that has succeeded, and runs on return, after the reports, which still read the live pages.
EFI_STATUS Run() {
  UseSetupData(TRY(ParseSetupDataHeader(BoardSetupData())));
  TRY(OpenSetupValues());
  const ScopeExit teardown(TeardownSetup);
  for (const EFI_HII_HANDLE handle : uefi::ListPackageLists(EFI_HII_PACKAGE_FORMS)) {
    const FormsPackage package = GetFormPackage(handle);
    // A missing package is turned into a failed header, so both failures take the branch below and
    // the loop goes on with the next form set.
    const auto header =
        package ? ReadFormSetHeader(*package) : Result<FormSetHeader>(EFI_NOT_FOUND);
    if (!header) {
      Report(u"form set without a header: %r", header.status());
      continue;
    }
    Report(u"form set [%s]: accepted %d, pages %d", HiiText(handle, header->title),
           IsAccepted(*header), CountPages(handle));
  }
  Report(u"wrong refs: %d", CountWrongRefs());
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE) {
  // Has to come before Run, which starts the engine. The reset below follows whatever Run returns.
  test::BindIdlePorts();  // Nothing above the engine runs here.
  Report(u"forms: %r.", Run());
  uefi::ResetSystem(EfiResetCold);
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
