// A text lent to a driver for one callback, as a string of the driver's own package list.
#pragma once

#include "platform/base/result.h"
#include "platform/base/scope.h"
#include "platform/base/secret.h"
#include "platform/uefi/abi/types.h"

namespace vorn::engine {

// The database cannot remove a string. So the text, which may be a password, is overwritten in
// every language afterwards, and the id serves the next callback.
class TemporaryString : Pinned {
 public:
  TemporaryString(EFI_HII_HANDLE handle, const SecretText& text);
  ~TemporaryString();

  // kNoString when the database refused the text.
  EFI_STRING_ID id() const { return id_; }

 private:
  EFI_HII_HANDLE handle_;
  EFI_STRING_ID id_;
};

// Leaves no other copy of the text behind. A string that does not exist is empty.
SecretText ReadSecretString(EFI_HII_HANDLE handle, EFI_STRING_ID id);

}  // namespace vorn::engine
