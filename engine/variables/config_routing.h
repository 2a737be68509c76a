// Reads and writes the variables that drivers keep, through HII configuration strings.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/hii.h"
#include "platform/uefi/config_string.h"

namespace vorn::engine {

// Exactly `width` bytes; more only for a name/value variable whose text is longer.
Result<Bytes> ExtractVariableConfig(const VariableInfo& variable, size_t offset, size_t width);
EFI_STATUS RouteVariableConfig(const VariableInfo& variable, ByteSpan value);

// The header that names the variable on the driver that owns its package list, by the name that
// the driver answers to: that need not be the varstore's own.
Result<uefi::ConfigHeader> MakeConfigHeader(const VariableInfo& variable);

EFI_STATUS RouteConfig(const std::u16string& configuration);

// Package lists come and go, and their handles can be given again. So what was learnt of the
// names that drivers answer to holds until the cache is next built, or until setup's opening reads
// what is stored.
void ForgetAnsweredNames();

Result<EFI_HII_CONFIG_ROUTING_PROTOCOL*> LocateConfigRouting();
// That of the driver which owns the package list.
Result<EFI_HII_CONFIG_ACCESS_PROTOCOL*> LocateConfigAccess(EFI_HII_HANDLE handle);

}  // namespace vorn::engine
