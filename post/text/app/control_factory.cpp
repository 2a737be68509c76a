#include "post/text/app/control_factory.h"

#include "post/security/password_control.h"
#include "post/text/app/date_time_controls.h"
#include "post/text/app/line_controls.h"
#include "post/text/app/memo.h"
#include "post/text/app/navigation_controls.h"
#include "post/text/app/numeric_control.h"
#include "post/text/app/one_of_control.h"
#include "post/text/app/ordered_list_control.h"
#include "post/text/app/text_entry_controls.h"

namespace vorn::post {

std::unique_ptr<Control> CreateTextControl(std::shared_ptr<const engine::ControlInfo> record) {
  switch (record->type) {
    case ControlType::kNumeric: return std::make_unique<NumericControl>(std::move(record));
    case ControlType::kOneOf:
    case ControlType::kCheckbox: return std::make_unique<OneOfControl>(std::move(record));
    case ControlType::kDate: return std::make_unique<DateControl>(std::move(record));
    case ControlType::kTime: return std::make_unique<TimeControl>(std::move(record));
    case ControlType::kOrderedList: return std::make_unique<OrderedListControl>(std::move(record));
    case ControlType::kString: return std::make_unique<StringControl>(std::move(record));
    case ControlType::kPassword: return std::make_unique<PasswordControl>(std::move(record));
    case ControlType::kRef: return std::make_unique<SubmenuControl>(std::move(record));
    case ControlType::kText: return std::make_unique<TextControl>(std::move(record));
    case ControlType::kSubtitle: return std::make_unique<Memo>(std::move(record));
    case ControlType::kAction: return std::make_unique<ActionControl>(std::move(record));
    case ControlType::kResetButton: return std::make_unique<ResetButtonControl>(std::move(record));
    default: return nullptr;
  }
}

size_t AddPageControls(Frame& frame, const engine::PageInfo& page) {
  size_t left_out = 0;
  for (const auto& record : page.controls) {
    auto control = CreateTextControl(record);
    if (!control) {
      ++left_out;
      continue;
    }
    frame.AddControl(std::move(control));
  }
  for (size_t i = 0; i < frame.control_count(); ++i) {
    if (frame.SetFocusedControl(i)) break;
  }
  return left_out;
}

}  // namespace vorn::post
