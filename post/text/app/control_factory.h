// Which text control shows which kind of question, and the filling of a page's question pane.
#pragma once

#include <memory>

#include "engine/forms/records.h"
#include "post/text/app/frame.h"

namespace vorn::post {

// Null for a kind of question that the text setup does not show.
std::unique_ptr<Control> CreateTextControl(std::shared_ptr<const engine::ControlInfo> record);

// Adds a control for each of the page's questions, and focuses the first that takes the focus.
// Gives the number of records that made none.
size_t AddPageControls(Frame& frame, const engine::PageInfo& page);

}  // namespace vorn::post
