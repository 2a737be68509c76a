#include "post/text/app/page_history.h"

namespace vorn::post {

const engine::PageInfo* PageHistory::PageAt(PageId page) const {
  return page < pages_->size() ? (*pages_)[page] : nullptr;
}

std::optional<size_t> PageHistory::Find(const engine::PageInfo& page) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].handle == page.handle && entries_[i].form_id == page.form_id) return i;
  }
  return std::nullopt;
}

EFI_STATUS PageHistory::RecordPageVisit(PageId from, PageId to) {
  if (from == to) return EFI_SUCCESS;
  if (!first_page_) first_page_ = to;
  const engine::PageInfo* target = PageAt(to);
  if (!target) return EFI_ABORTED;
  if (const auto index = Find(*target)) {
    // Back on a page of the way: what lay beyond it is left. A page reached from none starts anew.
    entries_.resize(entries_[*index].has_parent() ? *index + 1 : 1);
    return EFI_SUCCESS;
  }
  Entry entry{target->handle, target->form_id};
  if (!entries_.empty()) {
    entry.parent_handle = entries_.back().handle;
    entry.parent_form_id = entries_.back().form_id;
  }
  entries_.push_back(entry);
  return EFI_SUCCESS;
}

Result<PageHistory::Previous> PageHistory::FindPreviousPage(PageId page) const {
  const engine::PageInfo* info = PageAt(page);
  if (entries_.empty() || !info) return EFI_NOT_FOUND;
  const auto index = Find(*info);
  if (!index || !entries_[*index].has_parent()) return EFI_NOT_FOUND;
  const Entry& entry = entries_[*index];
  for (size_t id = first_page_.value_or(0); id < pages_->size(); ++id) {
    const engine::PageInfo* candidate = (*pages_)[id];
    if (candidate && candidate->handle == entry.parent_handle &&
        candidate->form_id == entry.parent_form_id) {
      return Previous{static_cast<PageId>(id), *index};
    }
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorn::post
