/*
 * Emulates the firmware's text output and console control on a grid of cells that tests can read
 * back. Connect fills the function pointers, picks the large mode and puts the object in the
 * system table; calls through the protocol then end in Output, SwitchMode, Clear and MoveCursor.
 * These share cells_, columns_ and the cursor in mode_, which must stay inside the grid because
 * Output indexes cells_ with it unchecked.
 */
#include "tests/firmware/text_console.h"

#include <algorithm>

#include "platform/uefi/method.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

constexpr size_t kLargeMode = 2;

// The lambdas that use this capture nothing, as a plain function pointer needs, so they act on the
// current firmware's console and not on the pointer passed in.
TextConsole& Console() { return Firmware::Current().console(); }

EFI_STATUS SizeOfMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, size_t mode, size_t* columns,
                      size_t* rows) {
  if (mode != 0 && mode != kLargeMode) return EFI_UNSUPPORTED;
  *columns = mode == 0 ? 80 : 100;
  *rows = mode == 0 ? 25 : 31;
  return EFI_SUCCESS;
}

}  // namespace

void TextConsole::Connect(EFI_SYSTEM_TABLE& system) {
  Reset = [](auto*, BOOLEAN) { return Console().SwitchMode(0); };
  OutputString = uefi::Method<&TextConsole::Output>;
  TestString = [](auto...) { return EFI_SUCCESS; };
  QueryMode = SizeOfMode;
  SetMode = uefi::Method<&TextConsole::SwitchMode>;
  ClearScreen = uefi::Method<&TextConsole::Clear>;
  SetCursorPosition = uefi::Method<&TextConsole::MoveCursor>;
  SetAttribute = [](auto* self, size_t attribute) {
    constexpr size_t kLastAttribute = 0x7F;
    if (attribute > kLastAttribute) return EFI_UNSUPPORTED;
    self->Mode->Attribute = static_cast<int32_t>(attribute);
    return EFI_SUCCESS;
  };
  EnableCursor = [](auto* self, BOOLEAN visible) {
    self->Mode->CursorVisible = visible;
    return EFI_SUCCESS;
  };
  Mode = &mode_;
  // Until this call columns_ is 0, and both rows() and Output divide by it, so it has to come
  // before the console is published.
  IgnoreError(SwitchMode(kLargeMode));

  system.ConOut = this;
  system.ConsoleOutHandle = Firmware::Current().Install(*system.ConOut);
  ConnectControl();
}

void TextConsole::ConnectControl() {
  control_.GetMode = [](auto*, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, BOOLEAN* has_graphics,
                        BOOLEAN* locked) {
    *mode = Console().screen_mode;
    if (has_graphics) *has_graphics = true;
    if (locked) *locked = Console().input_locked;
    return EFI_SUCCESS;
  };
  control_.SetMode = [](auto*, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
    Console().screen_mode = mode;
    return EFI_SUCCESS;
  };
  control_.LockStdIn = [](auto*, const char16_t*) {
    Console().input_locked = !Console().input_locked;
    return EFI_SUCCESS;
  };
  Firmware::Current().Install(control_);
}

std::u16string TextConsole::Row(size_t row) const {
  std::u16string text;
  for (size_t column = 0; column < columns_; ++column) text += At(column, row).character;
  // A blank row gives npos, and npos + 1 wraps to 0, which leaves an empty string.
  return text.substr(0, text.find_last_not_of(u' ') + 1);
}

std::u16string TextConsole::Screen() const {
  std::u16string text;
  for (size_t row = 0; row < rows(); ++row) text += Row(row) + u'\n';
  return text;
}

EFI_STATUS TextConsole::Output(const char16_t* text) {
  sent += text;
  for (const char16_t character : std::u16string_view(text)) {
    if (character == CHAR_CARRIAGE_RETURN) {
      mode_.CursorColumn = 0;
    } else if (character == CHAR_LINEFEED) {
      // A line feed keeps the column; only a carriage return goes back to column 0.
      NextLine();
    } else {
      cells_[mode_.CursorRow * columns_ + mode_.CursorColumn] = {
          character, static_cast<uint8_t>(mode_.Attribute)};
      // In mode 0 a character written at column 79 gives (79 + 1) % 80 = 0, so the line wraps at
      // once and not at the next character.
      mode_.CursorColumn = static_cast<int32_t>((mode_.CursorColumn + 1) % columns_);
      if (mode_.CursorColumn == 0) NextLine();
    }
  }
  return EFI_SUCCESS;
}

void TextConsole::NextLine() {
  if (std::cmp_less(mode_.CursorRow + 1, rows())) {
    ++mode_.CursorRow;
    return;
  }
  ++scrolls;
  // shift_left returns the start of the vacated last row, which gets default cells whatever
  // attribute is current.
  std::fill(std::shift_left(cells_.begin(), cells_.end(), columns_), cells_.end(), Cell());
}

EFI_STATUS TextConsole::SwitchMode(size_t mode) {
  size_t row_count = 0;
  // SizeOfMode checks the mode before it writes, so a refused one leaves columns_ and the grid as
  // they were.
  TRY(SizeOfMode(this, mode, &columns_, &row_count));
  mode_.Mode = static_cast<int32_t>(mode);
  ++mode_sets;
  cells_.resize(columns_ * row_count);
  return Clear();
}

EFI_STATUS TextConsole::Clear() {
  std::ranges::fill(cells_, Cell{u' ', static_cast<uint8_t>(mode_.Attribute)});
  return MoveCursor(0, 0);
}

EFI_STATUS TextConsole::MoveCursor(size_t column, size_t row) {
  if (column >= columns_ || row >= rows()) return EFI_UNSUPPORTED;
  mode_.CursorColumn = static_cast<int32_t>(column);
  mode_.CursorRow = static_cast<int32_t>(row);
  return EFI_SUCCESS;
}

}  // namespace vorn::test
