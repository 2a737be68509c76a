// Where the time goes, by the time-stamp counter: the steps of a key's answer in setup, and the
// milestones of a boot. Only a profile build (VORN_PROFILE) counts anything; it writes its figures
// to the serial port. In every other build these are empty and cost nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn::hardware {

// The parts of an answer that are told apart. Each counts only its own time: a step inside
// another one stops the outer one's count while it runs.
enum class ProfileStep : uint8_t {
  kOther,
  kRowBuilding,  // A page's rows, the entries of its lists among them.
  kWidgetCreation,
  kValueFill,
  kLayout,
  kTextShaping,
  kRender,
  kCompose,
  kFlush,
  kStepCount,
};

#ifdef VORN_PROFILE

class ProfileScope {
 public:
  explicit ProfileScope(ProfileStep step);
  ~ProfileScope();
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  ProfileStep outer_;
};

// A key was taken: the answer's count starts, unless one is running.
void ProfileAnswerStarts();
// A pass found nothing to do: an answer that was counted has ended, and its figures are written.
void ProfileAnswerEnds();
// A boot's milestone, written at once with the counter's value.
void ProfileMark(std::string_view what);
// The counter's cycles in a millisecond, which turn the marks into times.
void ReportProfileRate();

#else

class ProfileScope {
 public:
  explicit ProfileScope(ProfileStep) {}
};

inline void ProfileAnswerStarts() {}
inline void ProfileAnswerEnds() {}
inline void ProfileMark(std::string_view) {}
inline void ReportProfileRate() {}

#endif

}  // namespace vorn::hardware
