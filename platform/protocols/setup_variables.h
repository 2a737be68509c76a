// The UEFI variables behind the setup variables of fixed index that no other header names.
#pragma once

#include "platform/uefi/variable.h"

namespace vorn {

inline constexpr EFI_GUID kSetupEngineGuid = "9A4D71C3-5E08-4B62-8F97-2C1B6D30E5A4"_guid;

inline constexpr uefi::VariableKey kTimeoutVariable{u"Timeout"};
inline constexpr uefi::VariableKey kUserDefaultsVariable{u"UserDefaults", kSetupEngineGuid};
inline constexpr uefi::VariableKey kPasswordVariable{u"OXADOVSetup", kSetupEngineGuid};
inline constexpr uefi::VariableKey kDefaultsLoadedVariable{u"DefaultsLoaded", kSetupEngineGuid};
inline constexpr uefi::VariableKey kCallbackListVariable{
    u"SetupCallbacks", "4E81F6D2-07B9-4A35-9C6E-D3A8501B7F42"_guid};

// 64-bit counts: of the form sets that other drivers offer, and of the drivers that report health.
inline constexpr uefi::VariableKey kDynamicPageCountVariable{
    u"DynamicPageCount", "B63BF800-F267-4F55-9217-E97FB3B69846"_guid};
inline constexpr uefi::VariableKey kHealthDriverCountVariable{
    u"DrvHealthCount", "E27C5A94-3B60-4D1F-A8C5-71F09D42B6E3"_guid};
// The count of the controllers that the health drivers report on.
inline constexpr uefi::VariableKey kHealthControllerCountVariable{
    u"DrvHealthCtrlCnt", "58279C2D-FB19-466E-B42E-CD437016DC25"_guid};

// 1 when the user password, not the administrator's, opened setup; the forms read it.
inline constexpr uefi::VariableKey kSystemAccessVariable{
    u"SystemAccess", "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid};

}  // namespace vorn
