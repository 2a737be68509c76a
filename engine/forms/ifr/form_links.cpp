#include "engine/forms/ifr/form_links.h"

#include <map>

#include "engine/forms/ifr/opcode.h"

namespace vorn::engine {
namespace {

// Pages go by their position in the form set here, so the first form is 0.
class FormPageMap {
 public:
  explicit FormPageMap(const PageList& pages) : entries_(pages.size()) {
    for (size_t i = 0; i < pages.size(); ++i) positions_.try_emplace(pages[i]->form_id, i);
  }

  std::optional<size_t> Find(EFI_FORM_ID form_id) const {
    const auto found = positions_.find(form_id);
    return found == positions_.end() ? std::nullopt : std::optional(found->second);
  }

  void Mention(size_t page) {
    if (!std::exchange(entries_[page].mentioned, true)) mention_order_.push_back(page);
  }

  void AddRef(size_t from, size_t to) {
    Mention(to);
    if (to != from) entries_[to].parent = from;
  }

  // A page that is named early is likely to be near the top, so a cycle is cut there.
  void BreakCycles() {
    for (const size_t start : mention_order_) {
      size_t page = start;
      while (!IsRooted(page) && entries_[page].last_chain != start) {
        entries_[page].last_chain = start;
        page = entries_[page].parent;
      }
      if (!IsRooted(page)) entries_[start].parent = 0;
      for (page = start; !IsRooted(page); page = entries_[page].parent)
        entries_[page].rooted = true;
    }
  }

  size_t ParentOf(size_t page) const { return entries_[page].parent; }

 private:
  struct Entry {
    size_t parent = 0;
    size_t last_chain = 0;  // The start of the latest walk that came by.
    bool mentioned = false;
    bool rooted = false;
  };

  bool IsRooted(size_t page) const { return page == 0 || entries_[page].rooted; }

  std::map<EFI_FORM_ID, size_t> positions_;
  std::vector<Entry> entries_;
  std::vector<size_t> mention_order_;
};

}  // namespace

void LinkForms(const PageList& pages, const EFI_GUID& form_set) {
  FormPageMap map(pages);
  for (size_t here = 0; here < pages.size(); ++here) {
    map.Mention(here);
    for (const auto& control : pages[here]->controls) {
      const Opcode opcode = control->opcode;
      if (control->type != ControlType::kRef || opcode.length() <= sizeof(EFI_IFR_QUESTION))
        continue;
      const auto ref = opcode.As<EFI_IFR_REF>();
      control->ref_question_id = ref.QuestionId;
      const std::optional<size_t> target = ref.FormId == 0 ? here : map.Find(ref.FormId);
      if (!target) continue;
      control->destination_page_id = pages[*target]->page_id;
      if (ref.FormSetId == EFI_GUID{} || ref.FormSetId == form_set) map.AddRef(here, *target);
    }
  }
  map.BreakCycles();
  for (size_t i = 1; i < pages.size(); ++i) {
    pages[i]->parent_page_id = pages[map.ParentOf(i)]->page_id;
  }
}

}  // namespace vorn::engine
