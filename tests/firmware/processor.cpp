/*
 * Runs the program on a thread of its own and passes a single turn between it and the test, so the
 * two alternate and never overlap. RunUntil sets the condition for resting and hands over the
 * turn; the program's calls to Advance move the virtual clock and hand the turn back once that
 * condition holds. A reset or a stop ends the program with an exception that unwinds its stack.
 */
#include "tests/firmware/processor.h"

#include "tests/firmware/firmware.h"

namespace vorn::test {

void Processor::Serve(EFI_BOOT_SERVICES& boot, EFI_RUNTIME_SERVICES& runtime) {
  boot.Stall = [](size_t microseconds) {
    Firmware::Current().Advance(std::chrono::microseconds(microseconds));
    return EFI_SUCCESS;
  };
  boot.SetWatchdogTimer = [](auto...) { return EFI_SUCCESS; };
  runtime.ResetSystem = [](EFI_RESET_TYPE type, auto...) {
    Firmware::Current().processor().Reset(type);
  };
}

void Processor::GiveTurn(Turn turn) {
  const std::lock_guard lock(mutex_);
  turn_ = turn;
  turn_changed_.notify_one();
}

void Processor::AwaitTurn(Turn turn) {
  std::unique_lock lock(mutex_);
  turn_changed_.wait(lock, [&] { return turn_ == turn; });
}

void Processor::Resume() {
  GiveTurn(Turn::kProgram);
  AwaitTurn(Turn::kTest);
}

void Processor::Rest() {
  GiveTurn(Turn::kTest);
  AwaitTurn(Turn::kProgram);
  if (stopping_) throw PowerCut();
}

void Processor::Start(std::function<void()> code) {
  Stop();
  running_ = true;
  reset_.reset();
  program_ = std::thread([this, code = std::move(code)] {
    // The thread waits before touching anything, and a program stopped before its first turn never
    // runs its code.
    AwaitTurn(Turn::kProgram);
    try {
      if (!stopping_) code();
    } catch (const MachineReset&) {
    } catch (const PowerCut&) {
    }
    // This has to precede the handover, because the test reads `running_` as soon as it has the
    // turn.
    running_ = false;
    GiveTurn(Turn::kTest);
  });
}

void Processor::Stop() {
  if (!program_.joinable()) return;
  // The flag must be up before Resume, since the program looks at it when it wakes in Rest and
  // then throws PowerCut.
  const ScopedValue stopping(stopping_, true);
  if (running_) Resume();
  program_.join();
}

bool Processor::RunUntil(const std::function<bool()>& condition, Duration limit) {
  const Duration deadline = events_.now() + limit;
  if (running_ && !condition()) {
    // The lambda refers to locals of this call. They outlive its use, as Resume returns only when
    // the program has rested or ended.
    should_rest_ = [&] { return events_.now() >= deadline || condition(); };
    Resume();
  }
  return condition();
}

void Processor::RunFor(Duration time) {
  RunUntil([] { return false; }, time);
}

void Processor::Advance(Duration time) {
  // Destructors that run during unwinding may stall too, and a PowerCut thrown then could end the
  // process. `deciding_` keeps a condition that itself lets time pass from recursing into
  // should_rest_.
  if (std::uncaught_exceptions() > 0 || deciding_) return;
  events_.AdvanceTo(events_.now() + time);
  if (!InProgram()) {
    if (!running_ && events_.now() > hang_limit) throw MachineHung();
    return;
  }
  const bool rest = [&] {
    const ScopedValue deciding(deciding_, true);
    return should_rest_();
  }();
  if (rest) Rest();
}

void Processor::Reset(EFI_RESET_TYPE type) {
  reset_ = type;
  throw MachineReset{type};
}

}  // namespace vorn::test
