// What the tables need of the front end that shows them.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/port.h"

namespace vorn::engine {

class PageObserver {
 public:
  virtual ~PageObserver() = default;

  // The page still has its handle. The nodes that show it are to be released.
  virtual void PageRemoved(const PageInfo&) = 0;

  // A form set was parsed into the tables. Pages that came back are new records under their old
  // ids.
  virtual void RebindPageNodes() = 0;
};

}  // namespace vorn::engine
