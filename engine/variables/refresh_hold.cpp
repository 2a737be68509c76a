#include "engine/variables/refresh_hold.h"

#include <atomic>

#include "platform/base/global.h"

namespace vorn::engine {
namespace {

struct HoldState {
  std::atomic<int> holds = 0;
  std::atomic<void (*)()> waiting = nullptr;
};

// What is signalled during the refresh waits for the next release, so that a driver which signals
// from its own callback cannot keep the engine here for ever.
void RunWaiting(HoldState& state) {
  if (state.holds > 0 || !state.waiting) return;
  ++state.holds;
  if (const auto refresh = state.waiting.exchange(nullptr)) refresh();
  --state.holds;
}

}  // namespace

RefreshHold::RefreshHold() { ++Global<HoldState>().holds; }

RefreshHold::~RefreshHold() {
  HoldState& state = Global<HoldState>();
  --state.holds;
  RunWaiting(state);
}

void RunWhenReleased(void (*refresh)()) {
  HoldState& state = Global<HoldState>();
  state.waiting = refresh;
  RunWaiting(state);
}

}  // namespace vorn::engine
