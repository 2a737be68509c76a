// The Key#### variables: hot keys that boot one option straight from the POST.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/byte_reader.h"

namespace vorn::post {

struct BootKeyOption {
  uint16_t scan_code = 0;
  char16_t character = 0;
  uint32_t shift_state = 0;
  uint16_t boot_option = 0;
  uint32_t boot_option_crc = 0;
};

// All the keys of the option are ORed into one.
Result<BootKeyOption> ParseKeyOption(ByteReader value);

std::vector<BootKeyOption>& BootKeyOptions();

bool IsBootKeyName(std::u16string_view name);
// Leaves out a key whose boot option has changed since the key was made.
void AddBootKeyOption(std::u16string_view name);

// Reads them all, and tells the operating system that such keys work.
void ReadBootKeyOptions();

}  // namespace vorn::post
