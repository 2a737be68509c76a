#include "frontend/menu/session.h"

#include <vector>

namespace vorn::frontend {
namespace {

struct SessionObjects {
  ~SessionObjects() { Release(); }

  void Release() {
    while (!objects.empty()) {
      // Off the list first: its destructor may put another one on it.
      const std::shared_ptr<void> newest = std::move(objects.back());
      objects.pop_back();
    }
  }

  std::vector<std::shared_ptr<void>> objects;
};

}  // namespace

void internal::KeepForSession(std::shared_ptr<void> object) {
  Global<SessionObjects>().objects.push_back(std::move(object));
}

void EndSession() { Global<SessionObjects>().Release(); }

}  // namespace vorn::frontend
