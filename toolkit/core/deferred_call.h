// Work that is asked for now and done at the end of the pass.
#pragma once

#include <functional>
#include <vector>

#include "toolkit/core/view.h"

namespace vorn::toolkit {

class CDeferredCall final : public RefCounted, public WeakTarget {
 public:
  // It runs only while the owner, the view of the element that it works on, is there.
  CDeferredCall(CView& owner, std::function<void()> run);

  // However often it is posted, it runs once. Dropping the last Ref withdraws it.
  void Post();
  CView* owner() const { return owner_.get(); }

 private:
  friend class CDeferredCallList;

  Weak<CView> owner_;
  std::function<void()> run_;
  uint64_t serial_;
  bool pending_ = false;
};

class CDeferredCallList {
 public:
  static CDeferredCallList& GetInstance();

  // The calls that were made last run first. What they post runs too.
  void RunPending();

 private:
  friend class CDeferredCall;

  struct Posted {
    uint64_t serial = 0;
    Weak<CDeferredCall> call;
  };

  std::vector<Posted>::iterator FirstFrom(uint64_t serial);

  std::vector<Posted> posted_;  // By rising serial.
  uint64_t next_serial_ = 0;
};

}  // namespace vorn::toolkit
