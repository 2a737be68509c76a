// The board's settings profiles: the `Setup` settings in setup's cache, behind a header that says
// which board, processor family and settings layout they are for and guards them with a CRC.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/protocols/user_profile.h"

namespace vorn::board {

struct [[gnu::packed]] UserProfileHeader {
  static constexpr uint32_t kMagic = 0x46505556;  // "VUPF"
  static constexpr uint16_t kPlatform = 0x0951;
  static constexpr uint16_t kCpuFamily = 0x0019;
  static constexpr uint16_t kControlVersion = 1;

  uint32_t magic;
  uint16_t platform;
  uint16_t cpu_family;
  uint16_t control_version;
  uint16_t reserved;
  uint32_t settings_size;
  uint32_t crc;  // Of the settings that follow.
};
static_assert(sizeof(UserProfileHeader) == 20);

// What the board's form hands to the profile page.
ProfileResult AnswerProfileCall(ProfileOperation operation, size_t* size, void** buffer);

// Checks a profile against this board and gives its settings.
Result<ByteSpan> CheckUserProfile(ByteSpan profile, ProfileResult& refusal);

}  // namespace vorn::board
