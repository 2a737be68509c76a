#include "frontend/menu/widget_factory.h"

#include "toolkit/containers/collapsible_panel.h"
#include "toolkit/containers/combo_list.h"
#include "toolkit/containers/drag_containers.h"
#include "toolkit/containers/list_containers.h"
#include "toolkit/containers/page_containers.h"
#include "toolkit/containers/tree_node.h"
#include "toolkit/controls/busy_spinner.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/curve_chart.h"
#include "toolkit/controls/dial.h"
#include "toolkit/controls/image_item.h"
#include "toolkit/controls/image_transition.h"
#include "toolkit/controls/option_item.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/controls/shape_control.h"
#include "toolkit/controls/switch.h"
#include "toolkit/controls/value_button.h"
#include "toolkit/editors/calendar.h"
#include "toolkit/editors/date_time_editor.h"
#include "toolkit/editors/drop_down.h"
#include "toolkit/editors/option_list.h"
#include "toolkit/editors/text_input.h"

namespace vorn::frontend {

toolkit::CControl* CreateNodeWidget(toolkit::FactoryType type, toolkit::CView& parent) {
  using namespace toolkit;
  using enum FactoryType;
  switch (type) {
    case kLabel: return &Create<CLabel>(parent);
    case kButton: return &Create<CButton>(parent);
    case kSwitch: return &Create<CSwitch>(parent);
    case kOptionList: return &Create<COptionList>(parent);
    case kImageItem: return &Create<CImageItem>(parent);
    case kTextInput: return &Create<CTextInput>(parent);
    case kDropDown: return &Create<CDropDown>(parent);
    case kDial: return &Create<CDial>(parent);
    case kDateEditor: return &Create<CDateEditor>(parent);
    case kTimeEditor: return &Create<CTimeEditor>(parent);
    case kProgressBar: return &Create<CProgressBar>(parent);
    case kClickableOptionItem: return &Create<CClickableOptionItem>(parent);
    case kCalendar: return &Create<CCalendar>(parent);
    case kCurveChart: return &Create<CCurveChart>(parent);
    case kImageValueItem: return &Create<CImageValueItem>(parent);
    case kShape: return &Create<CShapeControl>(parent);
    case kBusySpinner: return &Create<CBusySpinner>(parent);
    case kImageTransition: return &Create<CImageTransition>(parent);
    case kImageButton: return &Create<CImageButton>(parent);
    case kValueButton: return &Create<CValueButton>(parent);
    case kPage: return &Create<CPageContainer>(parent);
    case kVerticalList: return &Create<CVerticalListContainer>(parent);
    case kHorizontalList: return &Create<CHorizontalListContainer>(parent);
    case kComboList: return &Create<CComboList>(parent);
    case kCollapsiblePanel: return &Create<CCollapsiblePanel>(parent);
    case kFlow: return &Create<CFlowContainer>(parent);
    case kStack: return &Create<CStackContainer>(parent);
    case kTreeNode: return &Create<CTreeNodeContainer>(parent);
    case kSlidingPage: return &Create<CSlidingPage>(parent);
    case kSetupPage: return &Create<CVornSetupPageContainer>(parent);
    case kFanCurveGraph:  // The fan page brings its own maker.
    case kBareView:
    case kNone: break;
  }
  return nullptr;
}

}  // namespace vorn::frontend
