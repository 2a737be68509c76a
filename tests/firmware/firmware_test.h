// The fixture of every test that needs the firmware, and how its types show in a failure.
#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "platform/base/format.h"
#include "platform/base/text.h"
#include "tests/firmware/firmware.h"

inline void PrintTo(EFI_STATUS status, std::ostream* out) {
  *out << vorn::Narrow(vorn::WideSPrint(u"%r", status));
}

inline void PrintTo(const EFI_GUID& guid, std::ostream* out) {
  *out << vorn::Narrow(vorn::WideSPrint(u"%G", guid));
}

// For a status or a Result.
#define EXPECT_OK(...) EXPECT_EQ(::vorn::StatusOf(__VA_ARGS__), EFI_SUCCESS)
#define ASSERT_OK(...) ASSERT_EQ(::vorn::StatusOf(__VA_ARGS__), EFI_SUCCESS)

namespace vorn::test {

class FirmwareTest : public testing::Test {
 protected:
  Firmware firmware;
};

}  // namespace vorn::test
