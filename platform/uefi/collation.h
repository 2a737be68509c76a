// The firmware's rules for comparing and changing the case of text.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/image.h"

namespace vorn::uefi {

class Collation {
 public:
  // The second version of the protocol, or else the first.
  static Result<Collation> Locate();

  // Whether `text` fits `pattern`, with its wildcards, regardless of case.
  bool Matches(const std::u16string& text, const std::u16string& pattern) const;
  void ToUpper(std::u16string& text) const;
  void ToLower(std::u16string& text) const;

 private:
  explicit Collation(EFI_UNICODE_COLLATION_PROTOCOL& protocol) : protocol_(&protocol) {}

  EFI_UNICODE_COLLATION_PROTOCOL* protocol_;
};

}  // namespace vorn::uefi
