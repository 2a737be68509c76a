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

  // Form id 0 names the form that holds the REF.
  std::optional<size_t> FindPageIdOfForm(size_t here, EFI_FORM_ID form_id) const {
    if (form_id == 0) return here;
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

// A REF that is long enough to name a form.
std::optional<EFI_IFR_REF> FormRefOf(const ControlInfo& control) {
  const Opcode opcode = control.opcode;
  if (control.type != ControlType::kRef || opcode.length() <= sizeof(EFI_IFR_QUESTION)) {
    return std::nullopt;
  }
  return opcode.As<EFI_IFR_REF>();
}

FormPageMap BuildFormPageMap(const PageList& pages, const EFI_GUID& form_set) {
  FormPageMap map(pages);
  for (size_t here = 0; here < pages.size(); ++here) {
    map.Mention(here);
    for (const auto& control : pages[here]->controls) {
      const auto ref = FormRefOf(*control);
      if (!ref || (ref->FormSetId != EFI_GUID{} && ref->FormSetId != form_set)) continue;
      if (const auto target = map.FindPageIdOfForm(here, ref->FormId)) map.AddRef(here, *target);
    }
  }
  map.BreakCycles();
  return map;
}

}  // namespace

void LinkForms(const PageList& pages, const EFI_GUID& form_set) {
  const FormPageMap map = BuildFormPageMap(pages, form_set);
  for (size_t here = 0; here < pages.size(); ++here) {
    for (const auto& control : pages[here]->controls) {
      const auto ref = FormRefOf(*control);
      if (!ref) continue;
      control->ref_question_id = ref->QuestionId;
      if (const auto target = map.FindPageIdOfForm(here, ref->FormId)) {
        control->destination_page_id = pages[*target]->page_id;
      }
    }
  }
  for (size_t i = 1; i < pages.size(); ++i) {
    pages[i]->parent_page_id = pages[map.ParentOf(i)]->page_id;
  }
}

}  // namespace vorn::engine
