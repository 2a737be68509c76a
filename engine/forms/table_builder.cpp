#include "engine/forms/table_builder.h"

#include "engine/forms/dynamic_pages.h"
#include "engine/forms/form_set_table.h"
#include "engine/forms/ready_made_pages.h"
#include "engine/forms/ref_targets.h"
#include "engine/strings/hii_protocols.h"
#include "engine/variables/hii_notifications.h"
#include "engine/variables/refresh_groups.h"
#include "engine/variables/refresh_hold.h"
#include "platform/base/global.h"
#include "platform/hardware/profile.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/hii_notify.h"

namespace vorn::engine {
namespace {

// The engine's standing requests to be told of forms that come and go.
class PackageNotifications : Pinned {
 public:
  ~PackageNotifications() { Unregister(); }

  EFI_STATUS Register() {
    TRY(LocateHiiProtocols());  // The tables need all of HII, not only its database.
    for (const auto type : {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
                            EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
      requests_.push_back(
          TRY(uefi::PackageNotification::Register(EFI_HII_PACKAGE_FORMS, HiiPackageNotify, type)));
    }
    return EFI_SUCCESS;
  }

  void Unregister() { requests_.clear(); }

 private:
  std::vector<uefi::PackageNotification> requests_;
};

std::vector<EFI_HII_HANDLE> ListFormHandles() {
  const auto& requested = CurrentFormRequest().handles;
  return requested.empty() ? uefi::ListPackageLists(EFI_HII_PACKAGE_FORMS) : requested;
}

}  // namespace

FormRequest& CurrentFormRequest() { return Global<FormRequest>(); }

EFI_STATUS BuildSetupTables() {
  const RefreshHold hold;
  FreeSetupTables();
  TRY(Global<PackageNotifications>().Register());

  FormSetTable& form_sets = FormSets();
  form_sets.built = true;
  for (const EFI_HII_HANDLE handle : ListFormHandles()) {
    // A package list that cannot be read brings no pages; the others still do.
    IgnoreError(form_sets.Enter(handle, GetFormPackage(handle)));
  }
  hardware::ProfileMark("form packages read");
  Tables() = {.variables = TheSetupData().variables,
              .form_set_guid_list = TheSetupData().form_set_guid_list};
  AddReadyMadePages();
  for (FormSetInfo& form_set : form_sets.entries) {
    // A form set that does not parse has no pages; the others still do.
    if (!form_set.built) IgnoreError(ParseAndCountFormSet(form_set));
  }
  hardware::ProfileMark("form sets parsed");
  ResolveRefTargets();
  for (const FormSetInfo& form_set : form_sets.entries) JoinRefreshGroups(form_set.handle);
  StoreDynamicPageCount();
  return EFI_SUCCESS;
}

void FreeSetupTables() {
  const RefreshHold hold;
  Global<PackageNotifications>().Unregister();
  if (!FormSets().built) return;
  CloseAllRefreshEvents();
  TakeRemovedCurrentPage();
  FormSets() = {};
  RestoreSetupDataTables();
}

}  // namespace vorn::engine
