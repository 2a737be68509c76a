#include "tests/post/support/post_ports.h"

#include "platform/base/port.h"
#include "post/engine_ports.h"
#include "post/text/page_host.h"

namespace vorn::test {

void BindPostPorts() {
  BindPort(post::MakeTextConsole());
  BindPort(post::MakeTextPopups());
  BindPort(post::MakePostScreen());
  BindPort(post::MakeBootOptions());
  BindPort(post::MakeLoadOptions());
  BindPort(post::MakeLanguageList());
  BindPort(post::MakePrompts());
  BindPort(post::MakeTextApplicationLink());
}

}  // namespace vorn::test
