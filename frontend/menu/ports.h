// What the menu trees and the dialogs need of the screens above them.
#pragma once

#include "platform/base/port.h"
#include "platform/protocols/vendor_key_code.h"

namespace vorn::frontend {

class HotKeyPort {
 public:
  virtual ~HotKeyPort() = default;

  virtual void DispatchSetupHotKey(const KeyRecord& /*key*/) {}
};

}  // namespace vorn::frontend
