#include "post/text/app/refresh_handlers.h"

#include "platform/base/global.h"

namespace vorn::post {
namespace {

struct RefreshHandlers {
  bool installed = false;
};

}  // namespace

void InstallTextControlRefreshHandlers() { Global<RefreshHandlers>().installed = true; }

bool TextControlsRefreshOnly() { return Global<RefreshHandlers>().installed; }

}  // namespace vorn::post
