#include "engine/variables/password_encoding.h"

#include <algorithm>
#include <vector>

#include "engine/core/hooks.h"
#include "platform/base/build_settings.h"
#include "platform/base/text.h"

namespace vorn::engine {
namespace {

using Field = std::vector<char16_t, WipingAllocator<char16_t>>;

Field FieldOf(std::u16string_view text, size_t size) {
  Field field(text.begin(), text.end());
  field.resize(size / sizeof(char16_t));
  return field;
}

SecretBytes BytesOf(const Field& field, size_t size) {
  SecretBytes bytes(size);
  std::ranges::copy(AsBytes(field), bytes.begin());
  return bytes;
}

}  // namespace

SecretBytes EncodePassword(std::u16string_view text, size_t size) {
  Field field = FieldOf(text, size);
  std::ranges::transform(field, field.begin(), ToAsciiUpper<char16_t>);
  if (!text.empty()) RunHookWithArgs(PasswordEncodeHook, ScramblePassword, field);
  return BytesOf(field, size);
}

void ScramblePassword(std::span<char16_t> field) {
  for (size_t i = 0; i < field.size(); ++i) {
    const auto key = static_cast<char16_t>((i + 1) * Settings().password_multiplier);
    field[i] = ToAsciiUpper(field[i]) ^ key;
  }
}

SecretBytes PlainPasswordField(std::u16string_view text, size_t size) {
  return BytesOf(FieldOf(text, size), size);
}

}  // namespace vorn::engine
