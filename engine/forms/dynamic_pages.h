// Keeps the built tables in step with package lists that come, change and go while setup runs.
#pragma once

#include "engine/forms/forms_package.h"
#include "engine/forms/tables.h"

namespace vorn::engine {

// Parses a new list into the tables, or a list whose forms were replaced, and then has the value
// caches grown and DynamicPageCount stored. A form that was removed since the last commit gets
// its page id back. Without a package, it is read from the database.
EFI_STATUS AddHandlePages(EFI_HII_HANDLE handle, FormsPackage package = nullptr);

// The list's pages and controls lose their handle at once. Page ids never shift.
void RemoveHandlePages(EFI_HII_HANDLE handle);

// Makes the removals final. EFI_UNSUPPORTED without built tables.
EFI_STATUS CommitPageChanges();

// Whether the tables know the list, even if its pages have been removed.
bool IsHandleHeld(EFI_HII_HANDLE handle);

struct RemovedPage {
  EFI_HII_HANDLE handle;
  EFI_FORM_ID form_id;
};

// The page that was being shown when it was removed. It is given only once.
std::optional<RemovedPage> TakeRemovedCurrentPage();

}  // namespace vorn::engine
