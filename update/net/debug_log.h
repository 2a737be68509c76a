// The network client's log: one ASCII line for each step, reported as a debug status code so that
// the board's console or a serial port can show it. Nothing depends on it, and it never carries a
// password, a CHAP secret or an authentication packet.
#pragma once

#include <array>
#include <string_view>

#include "platform/base/format.h"

namespace vorn::net {

// Formats as WideSNPrint does, but the format and the result are ASCII.
void LogLine(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
void DebugPrint(std::string_view format, const Arguments&... arguments) {
  const std::array<FormatArgument, sizeof...(arguments)> list{FormatArgument(arguments)...};
  LogLine(format, list);
}

// The bytes of a packet as "%02x" runs, sixteen to a line.
void LogBytes(std::string_view title, std::span<const uint8_t> bytes);

}  // namespace vorn::net
