// Calls to the drivers that own interactive questions.
//
// A change goes: SavePreviousValue, SetVariableValue, CallControlCallback with kChange. The driver
// is offered the new value while the cache holds the previous one, which stays if it refuses.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"
#include "platform/base/secret.h"
#include "platform/uefi/abi/hii.h"

namespace vorn::engine {

enum class EngineAction : uint32_t {
  kChange = 1,  // CHANGING, and CHANGED once the driver has accepted.
  kRetrieve = 2,
  kFormOpen = 3,
  kFormClose = 4,
  kDefaultStandard = 0x1000,
  kDefaultManufacturing = 0x1001,
};

// An error means that the driver refused. What it answered is in the cache otherwise.
EFI_STATUS CallControlCallback(const ControlInfo& control, EngineAction action);
EFI_STATUS CallControlCallback(const ControlInfo& control, EFI_QUESTION_ID question_id,
                               EngineAction action);

// CHANGING, with the control's prompt id as the value.
EFI_STATUS CallControlCallbackWithPrompt(const ControlInfo& control, EFI_QUESTION_ID question_id);
EFI_STATUS CallDriverCallbackChanged(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id,
                                     uint64_t value);

// Sends the configuration string of an ACTION question, if it has one.
EFI_STATUS RouteActionConfig(const ControlInfo& control);

// One call, and then whatever the driver asks for in return.
EFI_STATUS CallConfigAccessCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id,
                                    EFI_IFR_TYPE type, EFI_IFR_TYPE_VALUE* value,
                                    EFI_BROWSER_ACTION action);

void SendActionToInteractiveControls(EngineAction action);

// Both keep something for the next callback of that control; null only forgets what was kept.
void SavePreviousValue(const ControlInfo* control);
// `text` is a password as just typed, which the driver gets in place of the stored form.
void SavePreviousString(const ControlInfo* control, std::u16string_view text = {});

// What those two have kept.
struct PreviousValues {
  template <typename Value>
  struct Kept {
    const uint8_t* opcode = nullptr;  // Tells the control, and also the copies that are made of it.
    Value value;
  };

  Kept<SecretBytes> value;
  Kept<SecretText> string;
};
PreviousValues& KeptPreviousValues();

// How many entries of the ordered list that is being committed count. 0 means all it can hold.
uint16_t& OrderedListEntryCount();

}  // namespace vorn::engine
