// The pages that the user went through, each with the one it was reached from, so that Esc goes
// back the way the user came. Pages are known by their package list and form, which outlast a
// rebuild of the page table.
#pragma once

#include <vector>

#include "engine/forms/records.h"
#include "platform/base/result.h"

namespace vorn::post {

class PageHistory {
 public:
  struct Entry {
    EFI_HII_HANDLE handle = nullptr;
    EFI_FORM_ID form_id = 0;
    EFI_HII_HANDLE parent_handle = nullptr;
    EFI_FORM_ID parent_form_id = 0;

    bool has_parent() const { return parent_handle != nullptr; }
  };
  struct Previous {
    PageId page;
    size_t history_index;
  };

  // `pages` is the application's list by page id; a null slot is a page that is not there.
  explicit PageHistory(const std::vector<const engine::PageInfo*>* pages) : pages_(pages) {}

  // A visit to `to` from `from`. Going to a page that is there already cuts the history after it.
  EFI_STATUS RecordPageVisit(PageId from, PageId to);
  // The page that `page` was reached from. EFI_NOT_FOUND for a page that was reached from none.
  Result<Previous> FindPreviousPage(PageId page) const;

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  const engine::PageInfo* PageAt(PageId page) const;
  std::optional<size_t> Find(const engine::PageInfo& page) const;

  const std::vector<const engine::PageInfo*>* pages_;
  std::vector<Entry> entries_;
  std::optional<PageId> first_page_;
};

}  // namespace vorn::post
