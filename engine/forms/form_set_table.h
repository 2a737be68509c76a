// What the engine remembers of each package list that has forms, and how such a list's form set
// enters the tables. Only the table builder and the dynamic pages change it.
#pragma once

#include <map>

#include "engine/forms/forms_package.h"
#include "engine/forms/ifr/form_set_header.h"
#include "engine/forms/tables.h"

namespace vorn::engine {

struct FormSetInfo {
  EFI_HII_HANDLE handle = nullptr;
  FormsPackage package;  // Null once the list's pages are removed.
  FormSetHeader header;
  bool built = false;    // Its pages are in the tables, or it was refused.
  bool counted = false;  // In `dynamic_page_count`.
};

struct FormSetTable {
  FormSetInfo* Find(EFI_HII_HANDLE handle);
  // Replaces an earlier entry of the handle.
  Result<FormSetInfo*> Enter(EFI_HII_HANDLE handle, FormsPackage package);

  bool built = false;
  std::vector<FormSetInfo> entries;
  size_t root_link_count = 0;
  // The pages that were removed since the last commit.
  std::multimap<std::pair<EFI_HII_HANDLE, EFI_FORM_ID>, PageId> removed_pages;
};

FormSetTable& FormSets();

// Adds the form set's pages and variables to the tables. EFI_ABORTED for a form set of a class
// that setup does not show, and also, with its pages added, for one of driver health.
EFI_STATUS ParseFormSet(FormSetInfo& form_set);

// The same, after which `dynamic_page_count` includes another driver's form set.
EFI_STATUS ParseAndCountFormSet(FormSetInfo& form_set);
void StoreDynamicPageCount();

// `opcode` may be null.
void AddRootLink(EFI_HII_HANDLE handle, PageId destination, const FormsPackage& opcode);
FormsPackage MakeLinkOpcode(EFI_STRING_ID prompt, EFI_STRING_ID help);

// Has the list's controls join their refresh groups, once nothing about them changes any more.
void JoinRefreshGroups(EFI_HII_HANDLE handle);

}  // namespace vorn::engine
