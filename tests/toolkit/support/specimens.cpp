/*
 * Joins the families of specimens into one list, prepares the desktop that they are shown on, and
 * collects the controls of a view tree by walking it depth first.
 */
#include "tests/toolkit/support/specimens.h"

#include "resources/theme/palette.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/images/cursor_element.h"

namespace vorn::board {
EFI_STATUS StartImageStore(EFI_HANDLE image);
}

namespace vorn::test {

using namespace toolkit;

std::vector<Specimen> AllSpecimens() {
  std::vector<Specimen> all;
  for (const auto& family : {
           ControlSpecimens(),
           ContainerSpecimens(),
           EditorSpecimens(),
       }) {
    all.insert(all.end(), family.begin(), family.end());
  }
  return all;
}

void SetUpArt(CView& desktop) {
  VORN_ASSERT(!IsError(board::StartImageStore(nullptr)));
  desktop.SetBackground(theme::kPanel);
  // Goes beside the desktop, in its parent, so that a test can remove all of the desktop's
  // children and keep the cursor.
  CView& cursor = Create<CCursorElement>(*desktop.GetParent()).view();
  cursor.SetVisible(false);  // Tests compare pixels.
  CRenderManager::GetInstance().SetCursorView(&cursor);
}

std::vector<CControl*> ControlsIn(const CView& view) {
  std::vector<CControl*> controls;
  // A view without a control is skipped, but its children are still searched.
  if (CControl* control = ControllerAs<CControl>(&view)) controls.push_back(control);
  for (const CView& child : view.Children()) {
    for (CControl* control : ControlsIn(child)) controls.push_back(control);
  }
  return controls;
}

}  // namespace vorn::test
