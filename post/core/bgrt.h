// The ACPI table that hands the boot logo over to the operating system.
#pragma once

#include "platform/uefi/abi/acpi.h"
#include "post/core/graphics_screen.h"

namespace vorn::post {

struct BootLogoTable {
  BgrtTable* installed = nullptr;  // Points at `table` while that is installed.
  size_t key = 0;
  BgrtTable table{};
  uefi::Buffer bmp;
};

BootLogoTable& TheBootLogoTable();

// That part of the screen as a 24-bit BMP file.
Result<uefi::Buffer> CaptureLogoAsBmp(ScreenRect area);

BgrtTable BuildBgrtTable(const void* bmp, uint32_t x, uint32_t y);
// Publishes what that part of the screen shows now.
EFI_STATUS InstallBgrtTable(ScreenRect area);

// For whoever draws over the logo.
void ClearBgrtDisplayedStatus();
void RemoveBootLogoTable();

}  // namespace vorn::post
