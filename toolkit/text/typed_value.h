// The values that controls show and edit, and their conversions to and from text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/secret.h"
#include "platform/uefi/abi/types.h"

namespace vorn::toolkit {

// How a control is to read its value.
enum class ValueKind : uint32_t {
  kNone = 0,
  kUint8 = 101,
  kUint16 = 102,
  kUint32 = 103,
  kUint64 = 104,
  kText = 105,
  kOneOf = 106,  // The option's index for a drop-down or an option list, its text elsewhere.
  kBoolean = 107,
  kDate = 108,
  kTime = 109,
  kInt8 = 110,
  kInt16 = 111,
  kInt32 = 112,
  kInt64 = 113,
  kPassword = 114,
  kDisplayText = 115,  // Shown, never edited.
  kHourMinute = 116,
  kMonitorText = 117,
  kItemOrder = 202,
};

// The values are those of a numeric question's display flags.
enum class DisplayFormat : uint8_t {
  kSignedDecimal = 0x00,
  kUnsignedDecimal = 0x10,
  kHexadecimal = 0x20,
};

// The ids of a container's items, first to last.
using ItemOrder = std::vector<uint16_t>;

// Numbers, booleans and option indexes are a `uint64_t`, of which only as many low bytes count as
// the kind is wide. An empty value means "there is none".
using Value =
    std::variant<std::monostate, uint64_t, std::u16string, SecretText, EFI_TIME, ItemOrder>;

constexpr bool IsSignedKind(ValueKind kind) {
  return kind >= ValueKind::kInt8 && kind <= ValueKind::kInt64;
}
constexpr bool IsUnsignedKind(ValueKind kind) {
  return kind >= ValueKind::kUint8 && kind <= ValueKind::kUint64;
}
constexpr bool IsNumberKind(ValueKind kind) { return IsSignedKind(kind) || IsUnsignedKind(kind); }

// In bytes; 0 for a kind that is no number.
constexpr size_t NumberWidth(ValueKind kind) {
  if (!IsNumberKind(kind)) return 0;
  const ValueKind narrowest = IsSignedKind(kind) ? ValueKind::kInt8 : ValueKind::kUint8;
  return size_t{1} << (ToUnderlying(kind) - ToUnderlying(narrowest));
}

inline bool HasValue(const Value& value) { return !std::holds_alternative<std::monostate>(value); }

// What the value holds, or 0 and the empty text when it holds something else.
uint64_t NumberOf(const Value& value);
std::u16string_view TextOf(const Value& value);

bool SameValue(const Value& a, const Value& b);

// A value from the bytes that store it. Missing bytes read as zero.
Value ValueFromBytes(ByteSpan bytes, ValueKind kind);

// Cuts a number to the kind's width and widens it again, with its sign if the kind has one.
// Nothing for a kind that is no number.
std::optional<uint64_t> ReadNumberValue(const Value& value, ValueKind kind);

// Nothing for an empty value or a kind that has no text.
std::optional<std::u16string> ValueToText(const Value& value, ValueKind kind,
                                          DisplayFormat format = DisplayFormat::kSignedDecimal);
std::optional<std::u16string> TimeToText(const EFI_TIME& time, ValueKind kind);

// Numbers come back in 64 bits whatever the kind's width, so that the caller can check their
// range. Empty for a kind that cannot be typed, bad hexadecimal, or a number beyond 64 bits.
Value TextToValue(std::u16string_view text, ValueKind kind,
                  DisplayFormat format = DisplayFormat::kSignedDecimal);

// A minus sign counts as a digit; zero has none.
uint16_t CountValueDigits(const Value& value, DisplayFormat format, ValueKind kind);

std::u16string IntegerToWideString(int64_t value);

// The empty text is 0.
std::optional<uint64_t> ParseHexText(std::u16string_view text);

}  // namespace vorn::toolkit
