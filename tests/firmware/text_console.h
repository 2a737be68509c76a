// The text output, with OVMF's modes: 0 is 80x25 and 2 is 100x31. Console control sits beside it.
#pragma once

#include <string>
#include <vector>

#include "platform/protocols/console_control.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/abi/tables.h"

namespace vorn::test {

class TextConsole : public EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
 public:
  struct Cell {
    char16_t character = u' ';
    uint8_t attribute = EFI_LIGHTGRAY;
  };

  void Connect(EFI_SYSTEM_TABLE& system);

  size_t columns() const { return columns_; }
  size_t rows() const { return cells_.size() / columns_; }
  const Cell& At(size_t column, size_t row) const { return cells_.at(row * columns_ + column); }
  // Without trailing blanks.
  std::u16string Row(size_t row) const;
  // All rows, each ended by a line feed.
  std::u16string Screen() const;
  bool Shows(std::u16string_view text) const { return Screen().find(text) != std::u16string::npos; }

  std::u16string sent;  // Every character that OutputString was given.
  size_t scrolls = 0;
  size_t mode_sets = 0;  // Each places the grid afresh for the graphics mode of the moment.
  EFI_CONSOLE_CONTROL_SCREEN_MODE screen_mode = EfiConsoleControlScreenText;
  bool input_locked = false;

 private:
  void ConnectControl();
  EFI_STATUS Output(const char16_t* text);
  EFI_STATUS SwitchMode(size_t mode);
  EFI_STATUS Clear();
  EFI_STATUS MoveCursor(size_t column, size_t row);
  void NextLine();

  EFI_SIMPLE_TEXT_OUTPUT_MODE mode_{.MaxMode = 3, .Attribute = EFI_LIGHTGRAY};
  EFI_CONSOLE_CONTROL_PROTOCOL control_{};
  size_t columns_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace vorn::test
