// Sends the changes of one flush in few calls, since the console may be a slow serial line.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/console.h"
#include "post/text/text_screen.h"

namespace vorn::post {

class ConsoleWriter {
 public:
  using Cells = std::span<const TextCell>;

  explicit ConsoleWriter(uefi::TextOutput console) : console_(console) {}

  // Turns a row that shows `shown` into `wanted`. Both start at column 0 and are of one length.
  void UpdateRow(size_t row, Cells wanted, Cells shown);

 private:
  struct Position {
    size_t column;
    size_t row;

    bool operator==(const Position&) const = default;
  };

  void WriteRun(Position at, Cells run);

  uefi::TextOutput console_;
  std::optional<uint8_t> attribute_;  // The last one sent.
  std::optional<Position> cursor_;    // Where the last run left it.
};

}  // namespace vorn::post
