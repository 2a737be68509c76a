// A driver with forms and configuration access, whose answers a test scripts.
#pragma once

#include <functional>
#include <map>

#include "platform/base/scope.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/protocol.h"
#include "tools/forms/compiler.h"

namespace vorn::test {

struct DriverCall {
  EFI_BROWSER_ACTION action;
  EFI_QUESTION_ID question_id;
  EFI_IFR_TYPE type;
  EFI_IFR_TYPE_VALUE* value;  // Valid during the call only, as is `request`.
  EFI_BROWSER_ACTION_REQUEST* request;
  uint64_t number;      // The value's first eight bytes, as they came.
  std::u16string text;  // Of a string or a password.
};

// Its forms are in the database for as long as it lives.
class TestDriver : public EFI_HII_CONFIG_ACCESS_PROTOCOL, Pinned {
 public:
  explicit TestDriver(const tools::forms::FormSet& form_set);

  EFI_HII_HANDLE handle() const { return forms_.handle(); }
  const tools::forms::CompiledFormSet& compiled() const { return compiled_; }
  void UpdateForms(const tools::forms::FormSet& form_set);

  // The actions of `calls`, which it clears.
  std::vector<EFI_BROWSER_ACTION> TakeActions();

  // The buffer varstores by name, which start as zeros. It has no answer for one that is erased.
  std::map<std::u16string, Bytes> buffers;
  // The name that it answers to for a buffer varstore, where that is not the one its forms give.
  std::map<std::u16string, std::u16string> answers_as;
  // The digits of each name/value pair.
  std::map<std::u16string, std::u16string> named_values;

  // Without it changes are accepted and all else is unsupported.
  std::function<EFI_STATUS(const DriverCall&)> on_call;
  EFI_STATUS route_status = EFI_SUCCESS;
  // Runs as its configuration is asked for or sent, as a driver's own work would.
  std::function<void()> on_configuration;

  std::vector<DriverCall> calls;
  std::vector<std::u16string> routed;

 private:
  EFI_STATUS Extract(const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS Route(const char16_t* configuration, const char16_t** progress);
  EFI_STATUS Answer(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question_id, EFI_IFR_TYPE type,
                    EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request);
  Bytes* BufferFor(std::u16string_view text);
  std::u16string_view NameOf(const tools::forms::VarStore& store) const;
  // Every buffer, as a driver answers a request for everything.
  EFI_STATUS ExtractAll(char16_t** results);

  tools::forms::CompiledFormSet compiled_;
  uefi::DevicePath path_;
  uefi::Installation path_installation_;
  uefi::Installation installation_;
  uefi::PackageList forms_;
};

}  // namespace vorn::test
