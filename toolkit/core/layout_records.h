// Trimming the tables that screens are built from.
#pragma once

#include <algorithm>
#include <vector>

namespace vorn::toolkit {

// Removes every record whose `element_id` is among the ids.
template <typename Record, typename Ids>
void RemoveLayoutRecords(std::vector<Record>& table, const Ids& element_ids) {
  std::erase_if(table, [&](const Record& record) {
    return std::ranges::find(element_ids, record.element_id) != std::ranges::end(element_ids);
  });
}

}  // namespace vorn::toolkit
