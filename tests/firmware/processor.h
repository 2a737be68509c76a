// Runs the firmware's code and owns the passing of time. Time passes only when that code stalls,
// waits, or polls for something that is not there, so every run is the same.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/firmware/events.h"

namespace vorn::test {

// Thrown through code that was called directly, where a real machine would not come back.
struct MachineReset {
  EFI_RESET_TYPE type;
};
struct MachineHung {};

class Processor : Pinned {
 public:
  static void Serve(EFI_BOOT_SERVICES& boot, EFI_RUNTIME_SERVICES& runtime);

  explicit Processor(Events& events) : events_(events) {}
  ~Processor() { Stop(); }

  // Makes `code` the running program. It gets a stack of its own but never runs beside the test:
  // it runs only inside RunFor and RunUntil, and rests in between where it last let time pass.
  void Start(std::function<void()> code);
  void RunFor(Duration time);
  // False when the limit passed, or the program ended, with the condition still false.
  bool RunUntil(const std::function<bool()>& condition, Duration limit = std::chrono::seconds(60));
  // Unwinds the program wherever it rests.
  void Stop();

  bool running() const { return running_; }
  // The reset that ended the program, if one did.
  std::optional<EFI_RESET_TYPE> reset() const { return reset_; }

  void Advance(Duration time);
  // What a fruitless look at a device costs.
  void Poll() { Advance(poll_time); }
  [[noreturn]] void Reset(EFI_RESET_TYPE type);

  Duration poll_time = std::chrono::microseconds(500);
  // Directly called code that is still waiting at this time gets MachineHung.
  Duration hang_limit = std::chrono::minutes(20);

 private:
  struct PowerCut {};
  enum class Turn { kTest, kProgram };

  bool InProgram() const { return std::this_thread::get_id() == program_.get_id(); }
  void GiveTurn(Turn turn);
  void AwaitTurn(Turn turn);
  void Resume();
  void Rest();

  Events& events_;
  std::thread program_;
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  Turn turn_ = Turn::kTest;
  std::function<bool()> should_rest_;
  std::optional<EFI_RESET_TYPE> reset_;
  bool running_ = false;
  bool stopping_ = false;
  bool deciding_ = false;
};

}  // namespace vorn::test
