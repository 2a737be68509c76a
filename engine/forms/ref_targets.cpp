#include "engine/forms/ref_targets.h"

#include <algorithm>

#include "engine/forms/forms_package.h"
#include "engine/forms/ifr/opcode.h"
#include "engine/forms/table_services.h"
#include "engine/strings/hii_strings.h"

namespace vorn::engine {
namespace {

// Empty when the target names none.
std::u16string DevicePathOf(const ControlInfo& control, const EFI_HII_REF& target) {
  return target.DevicePath == 0 ? u"" : HiiText(control.handle, target.DevicePath);
}

std::shared_ptr<PageInfo> FindTarget(const EFI_HII_REF& target, const std::u16string& device_path) {
  if (device_path.empty()) {
    if (target.FormSetGuid == EFI_GUID{}) return nullptr;
    return GetPageInfo(FindPageOfFormSetForm(target.FormSetGuid, target.FormId).ValueOr(kNoPage));
  }
  for (const auto& page : Tables().pages) {
    const bool in_form_set =
        target.FormSetGuid == EFI_GUID{} || target.FormSetGuid == FormSetGuidOf(*page);
    if (page->handle && page->form_id == target.FormId && in_form_set &&
        IsListOfDevice(page->handle, device_path)) {
      return page;
    }
  }
  return nullptr;
}

bool IsAncestorOrSelf(PageId ancestor, PageId page_id) {
  for (size_t steps = 0; steps < Tables().pages.size() && page_id != kRootPage; ++steps) {
    if (page_id == ancestor) return true;
    const auto page = GetPageInfo(page_id);
    page_id = page ? page->parent_page_id : kRootPage;
  }
  return false;
}

void ResolveFromValue(ControlInfo& control) {
  control.destination_page_id = control.page_id;
  control.ref_question_id = 0;
  const auto target = ByteReader(control.standard_default).Read<EFI_HII_REF>();
  const auto page = target ? FindTarget(*target, DevicePathOf(control, *target)) : nullptr;
  const auto is_target = [&](const auto& other) {
    return other->question_id == target->QuestionId;
  };
  if (!page || std::ranges::none_of(page->controls, is_target)) return;
  control.destination_page_id = page->page_id;
  control.ref_question_id = target->QuestionId;
}

// A target that is not found leaves the destination in the control's own form set, unless it was
// to be on a certain device.
void ResolveFromOpcode(ControlInfo& control, const EFI_IFR_REF& ref) {
  const EFI_HII_REF target{ref.QuestionId, ref.FormId, ref.FormSetId, ref.DevicePath};
  const std::u16string device_path = DevicePathOf(control, target);
  control.ref_question_id = ref.QuestionId;
  if (const auto page = FindTarget(target, device_path)) {
    control.destination_page_id = page->page_id;
    // Going back from parent to parent must come to an end.
    if (!IsAncestorOrSelf(page->page_id, control.page_id)) page->parent_page_id = control.page_id;
  } else if (!device_path.empty()) {
    control.destination_page_id = control.page_id;
  }
}

void ResolveRefTarget(ControlInfo& control) {
  const Opcode opcode = control.opcode;
  if (control.type != ControlType::kRef || !control.handle || !opcode) return;
  if (opcode.length() <= sizeof(EFI_IFR_QUESTION)) {
    ResolveFromValue(control);
  } else {
    ResolveFromOpcode(control, opcode.As<EFI_IFR_REF>());
  }
}

}  // namespace

void ResolveRefTargets() {
  for (const auto& page : Tables().pages) {
    for (const auto& control : page->controls) ResolveRefTarget(*control);
  }
}

}  // namespace vorn::engine
