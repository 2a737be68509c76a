// The compatibility support module's settings as setup saves them, and the tables that legacy
// operating systems look for below 1 MiB.
#pragma once

#include "platform/base/result.h"

namespace vorn::post {

// As setup starts: remembers how the last boot launched legacy support and watches for the save.
void WatchCsmSettingsSave();

// Copies the ACPI root pointer, a marker and the SMBIOS entry point into the legacy region, unless
// the platform has done it already.
EFI_STATUS CopyLegacyRegionTables();
// Wipes the copy when legacy support launches, as the compatibility module then places its own.
void ClearLegacyRegionTables();

}  // namespace vorn::post
