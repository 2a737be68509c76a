#include "post/text/app/control_factory.h"

#include <algorithm>
#include <array>

#include "post/text/app/date_time_controls.h"
#include "post/text/app/line_controls.h"
#include "post/text/app/memo.h"
#include "post/text/app/navigation_controls.h"
#include "post/text/app/numeric_control.h"
#include "post/text/app/one_of_control.h"
#include "post/text/app/ordered_list_control.h"
#include "post/text/app/password_control.h"
#include "post/text/app/text_entry_controls.h"

namespace vorn::post {

namespace {

using Record = std::shared_ptr<const engine::ControlInfo>;

struct ControlTypeEntry {
  ControlType type;
  std::unique_ptr<Control> (*create)(Record record);
};

template <typename T>
std::unique_ptr<Control> Make(Record record) {
  return std::make_unique<T>(std::move(record));
}

// Menu bars and callback texts are made by the page itself, not from a question.
constexpr std::array kControlTypeTable{
    ControlTypeEntry{ControlType::kRef, Make<SubmenuControl>},
    ControlTypeEntry{ControlType::kText, Make<TextControl>},
    ControlTypeEntry{ControlType::kString, Make<StringControl>},
    ControlTypeEntry{ControlType::kDate, Make<DateControl>},
    ControlTypeEntry{ControlType::kTime, Make<TimeControl>},
    ControlTypeEntry{ControlType::kOneOf, Make<OneOfControl>},
    ControlTypeEntry{ControlType::kCheckbox, Make<OneOfControl>},
    ControlTypeEntry{ControlType::kSubtitle, Make<Memo>},
    ControlTypeEntry{ControlType::kNumeric, Make<NumericControl>},
    ControlTypeEntry{ControlType::kOrderedList, Make<OrderedListControl>},
    ControlTypeEntry{ControlType::kPassword, Make<PasswordControl>},
    ControlTypeEntry{ControlType::kAction, Make<ActionControl>},
    ControlTypeEntry{ControlType::kResetButton, Make<ResetButtonControl>},
};

}  // namespace

std::unique_ptr<Control> CreateTextControl(Record record) {
  const auto entry = std::ranges::find(kControlTypeTable, record->type, &ControlTypeEntry::type);
  return entry == kControlTypeTable.end() ? nullptr : entry->create(std::move(record));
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
