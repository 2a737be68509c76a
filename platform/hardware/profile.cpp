#include "platform/hardware/profile.h"

#ifdef VORN_PROFILE

#include <array>
#include <chrono>
#include <string>

#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/hardware/registers.h"
#include "platform/uefi/services.h"

namespace vorn::hardware {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t kSerialPort = 0x3F8;
constexpr auto kCalibration = 20ms;

constexpr std::array<std::string_view, static_cast<size_t>(ProfileStep::kStepCount)> kStepNames = {
    "other", "rows", "widgets", "values", "layout", "text", "render", "compose", "flush"};

struct Profile {
  std::array<uint64_t, kStepNames.size()> cycles{};
  ProfileStep current = ProfileStep::kOther;
  uint64_t since = 0;  // When the current step last started to count.
  bool answering = false;
  uint64_t answer_start = 0;
  uint64_t cycles_per_ms = 0;
};

Profile& State() { return Global<Profile>(); }

void Charge(Profile& profile) {
  const uint64_t now = ReadTimeStampCounter();
  if (profile.answering)
    profile.cycles[static_cast<size_t>(profile.current)] += now - profile.since;
  profile.since = now;
}

// The counter's rate, from a stall of known length; measured once, when the first figures are
// written, so that it does not fall inside what is measured.
uint64_t CyclesPerMs() {
  Profile& profile = State();
  if (profile.cycles_per_ms == 0) {
    const uint64_t start = ReadTimeStampCounter();
    uefi::Stall(kCalibration);
    profile.cycles_per_ms =
        std::max<uint64_t>(1, (ReadTimeStampCounter() - start) / kCalibration.count());
  }
  return profile.cycles_per_ms;
}

void Write(std::string_view line) {
  for (const char c : line) WritePort(kSerialPort, c);
  WritePort(kSerialPort, '\r');
  WritePort(kSerialPort, '\n');
}

// Hundredths of a millisecond, as "12.34".
std::string Milliseconds(uint64_t cycles) {
  const uint64_t hundredths = cycles * 100 / CyclesPerMs();
  return Narrow(WideSPrint(u"%ld.%02ld", hundredths / 100, hundredths % 100));
}

}  // namespace

ProfileScope::ProfileScope(ProfileStep step) : outer_(State().current) {
  Profile& profile = State();
  Charge(profile);
  profile.current = step;
}

ProfileScope::~ProfileScope() {
  Profile& profile = State();
  Charge(profile);
  profile.current = outer_;
}

void ProfileAnswerStarts() {
  Profile& profile = State();
  if (profile.answering) return;
  profile.cycles = {};
  profile.answering = true;
  profile.since = profile.answer_start = ReadTimeStampCounter();
}

void ProfileAnswerEnds() {
  Profile& profile = State();
  if (!profile.answering) return;
  Charge(profile);
  profile.answering = false;
  const uint64_t total = profile.since - profile.answer_start;
  std::string line = "profile answer ms total " + Milliseconds(total);
  for (size_t step = 0; step < kStepNames.size(); ++step)
    line += " " + std::string(kStepNames[step]) + " " + Milliseconds(profile.cycles[step]);
  Write(line);
}

// From power-on, when the counter started at zero, in cycles: the rate is measured only once the
// boot is over.
void ProfileMark(std::string_view what) {
  Write("profile mark " + Narrow(ValueToDigits(ReadTimeStampCounter())) + " " + std::string(what));
}

void ReportProfileRate() { Write("profile cycles-per-ms " + Narrow(ValueToDigits(CyclesPerMs()))); }

}  // namespace vorn::hardware

#endif
