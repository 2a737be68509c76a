#include "frontend/screens/driver_console.h"

#include <functional>
#include <optional>
#include <string>

#include "engine/variables/ports.h"
#include "frontend/screens/console_grid.h"
#include "frontend/screens/driver_console_window.h"
#include "frontend/screens/message_box.h"
#include "platform/uefi/event.h"
#include "platform/uefi/method.h"
#include "platform/uefi/services.h"
#include "toolkit/core/desktop.h"

namespace vorn::frontend {
namespace {

// The lines, corners and shades that a text box is drawn with.
constexpr char16_t kFirstFrameCharacter = u'\u2500';
constexpr char16_t kLastFrameCharacter = u'\u259F';

bool IsFrame(char16_t c) { return c >= kFirstFrameCharacter && c <= kLastFrameCharacter; }

std::u16string_view Trimmed(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// The lines that a driver wrote, without the frame that it drew around them and without blanks at
// their ends; a line on its own for each row that it wrote on.
class ConsoleTranscript {
 public:
  void Write(std::u16string_view text);
  void MoveTo(size_t row);
  bool empty() const;
  std::u16string Take();

 private:
  void EndLine();

  std::u16string lines_;
  std::u16string line_;
  size_t row_ = 0;
};

void ConsoleTranscript::Write(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c == u'\n') {
      EndLine();
    } else if (c >= u' ') {
      line_ += IsFrame(c) ? u' ' : c;
    }
  }
}

void ConsoleTranscript::MoveTo(size_t row) {
  if (row != row_) EndLine();
  row_ = row;
}

bool ConsoleTranscript::empty() const { return lines_.empty() && Trimmed(line_).empty(); }

std::u16string ConsoleTranscript::Take() {
  EndLine();
  return std::exchange(lines_, {});
}

void ConsoleTranscript::EndLine() {
  const std::u16string_view line = Trimmed(line_);
  if (!line.empty()) {
    if (!lines_.empty()) lines_ += u'\n';
    lines_ += line;
  }
  line_.clear();
}

// What a lent console shows: the transcript for a box at the end of the call, and the grid for
// the window while the driver waits for keys.
struct LentScreen {
  ConsoleTranscript transcript;
  ConsoleGrid grid;
};

constexpr uint8_t kAttributeBits = 0x7F;

// Keeps what the driver writes, as the firmware's console would show it; the real console's modes
// are only read.
class LentOutput final : public EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
 public:
  LentOutput(LentScreen& screen, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& real)
      : screen_(screen), real_(real), mode_(*real.Mode) {
    Reset = uefi::Method<&LentOutput::OnReset>;
    OutputString = uefi::Method<&LentOutput::OnOutputString>;
    TestString = uefi::Method<&LentOutput::OnTestString>;
    QueryMode = uefi::Method<&LentOutput::OnQueryMode>;
    SetMode = uefi::Method<&LentOutput::OnSetMode>;
    SetAttribute = uefi::Method<&LentOutput::OnSetAttribute>;
    ClearScreen = uefi::Method<&LentOutput::OnClearScreen>;
    SetCursorPosition = uefi::Method<&LentOutput::OnSetCursorPosition>;
    EnableCursor = uefi::Method<&LentOutput::OnEnableCursor>;
    Mode = &mode_;
  }

 private:
  EFI_STATUS OnReset(BOOLEAN /*extended*/) { return OnClearScreen(); }
  EFI_STATUS OnOutputString(const char16_t* text) {
    if (!text) return EFI_INVALID_PARAMETER;
    screen_.transcript.Write(text);
    Grid().Write(text, Attribute());
    FollowCursor();
    return EFI_SUCCESS;
  }
  EFI_STATUS OnTestString(const char16_t* /*text*/) { return EFI_SUCCESS; }
  EFI_STATUS OnQueryMode(size_t mode, size_t* columns, size_t* rows) {
    return real_.QueryMode(&real_, mode, columns, rows);
  }
  EFI_STATUS OnSetMode(size_t mode) {
    size_t columns = 0, rows = 0;
    if (mode >= static_cast<size_t>(mode_.MaxMode) ||
        IsError(real_.QueryMode(&real_, mode, &columns, &rows)))
      return EFI_UNSUPPORTED;
    mode_.Mode = static_cast<int32_t>(mode);
    screen_.grid.Resize(columns, rows, Attribute());
    return OnClearScreen();
  }
  EFI_STATUS OnSetAttribute(size_t attribute) {
    if (attribute > kAttributeBits) return EFI_UNSUPPORTED;
    mode_.Attribute = static_cast<int32_t>(attribute);
    return EFI_SUCCESS;
  }
  EFI_STATUS OnClearScreen() {
    screen_.transcript.MoveTo(0);
    Grid().Clear(Attribute());
    FollowCursor();
    return EFI_SUCCESS;
  }
  EFI_STATUS OnSetCursorPosition(size_t column, size_t row) {
    if (!Grid().MoveCursor(column, row)) return EFI_UNSUPPORTED;
    screen_.transcript.MoveTo(row);
    FollowCursor();
    return EFI_SUCCESS;
  }
  EFI_STATUS OnEnableCursor(BOOLEAN visible) {
    mode_.CursorVisible = visible;
    Grid().ShowCursor(visible);
    return EFI_SUCCESS;
  }

  uint8_t Attribute() const { return static_cast<uint8_t>(mode_.Attribute & kAttributeBits); }

  // Made at the first use, in the console's present mode, as blank as a cleared screen.
  ConsoleGrid& Grid() {
    ConsoleGrid& grid = screen_.grid;
    if (grid.columns() != 0) return grid;
    size_t columns = 0, rows = 0;
    if (IsError(real_.QueryMode(&real_, static_cast<size_t>(mode_.Mode), &columns, &rows)))
      return grid;
    grid.Resize(columns, rows, Attribute());
    grid.ShowCursor(mode_.CursorVisible);
    return grid;
  }

  void FollowCursor() {
    mode_.CursorColumn = static_cast<int32_t>(screen_.grid.cursor_column());
    mode_.CursorRow = static_cast<int32_t>(screen_.grid.cursor_row());
  }

  LentScreen& screen_;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& real_;
  EFI_SIMPLE_TEXT_OUTPUT_MODE mode_;
};

// Hands on the real console's keys. A driver that waits for one, on the key event or by reading
// again and again, is shown its screen first. The key event is its own, so that waiting on it
// shows the screen too.
class LentInput final : public EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
 public:
  LentInput(EFI_SIMPLE_TEXT_INPUT_PROTOCOL& real, std::function<void()> waiting)
      : real_(real),
        waiting_(std::move(waiting)),
        key_ready_(uefi::Event::OnWait([this] { SignalWhenReady(); }).ValueOr({})) {
    Reset = uefi::Method<&LentInput::OnReset>;
    ReadKeyStroke = uefi::Method<&LentInput::OnReadKeyStroke>;
    WaitForKey = key_ready_ ? key_ready_.handle() : real.WaitForKey;
  }

 private:
  // A read that finds no key, once, may only empty the queue; twice in a row is a wait.
  static constexpr int kReadsThatWait = 2;

  EFI_STATUS OnReset(BOOLEAN extended) { return real_.Reset(&real_, extended); }
  EFI_STATUS OnReadKeyStroke(EFI_INPUT_KEY* key) {
    if (!key) return EFI_INVALID_PARAMETER;
    const EFI_STATUS status = real_.ReadKeyStroke(&real_, key);
    empty_reads_ = status == EFI_NOT_READY ? empty_reads_ + 1 : 0;
    if (empty_reads_ >= kReadsThatWait) waiting_();
    return status;
  }
  void SignalWhenReady() const {
    waiting_();
    if (uefi::Boot().CheckEvent(real_.WaitForKey) == EFI_SUCCESS) key_ready_.Signal();
  }

  EFI_SIMPLE_TEXT_INPUT_PROTOCOL& real_;
  std::function<void()> waiting_;
  uefi::Event key_ready_;
  int empty_reads_ = 0;
};

void SealSystemTable() {
  EFI_SYSTEM_TABLE& system = uefi::SystemTable();
  system.Hdr.CRC32 = 0;
  uint32_t crc = 0;
  if (uefi::Boot().CalculateCrc32(&system, system.Hdr.HeaderSize, &crc) == EFI_SUCCESS)
    system.Hdr.CRC32 = crc;
}

class LentConsoles final : public engine::DriverConsolePort {
 public:
  void BeginDriverCall() override {
    if (depth_++ == 0 && toolkit::CDesktop::GetInstance().IsOpen()) Lend();
  }

  void EndDriverCall() override {
    if (--depth_ > 0 || !output_) return;
    GiveBack();
    if (window_.IsOpen()) {
      window_.Close();
    } else {
      ShowTranscript();
    }
    screen_ = {};
  }

 private:
  // From the first wait for a key, once there is something to see, to the end of the call.
  void ShowLive() {
    if (!screen_.grid.written()) return;
    if (!window_.IsOpen() && IsError(window_.Open(screen_.grid))) return;
    window_.Refresh(screen_.grid);
  }

  void Lend() {
    EFI_SYSTEM_TABLE& system = uefi::SystemTable();
    if (!system.ConOut || !system.ConOut->Mode || !system.ConIn) return;
    output_.emplace(screen_, *system.ConOut);
    input_.emplace(*system.ConIn, [this] { ShowLive(); });
    real_output_ = system.ConOut;
    real_input_ = system.ConIn;
    system.ConOut = &*output_;
    system.ConIn = &*input_;
    SealSystemTable();
  }

  // Only where the lent ones still stand: a console installed since stays.
  void GiveBack() {
    EFI_SYSTEM_TABLE& system = uefi::SystemTable();
    if (system.ConOut == &*output_) system.ConOut = real_output_;
    if (system.ConIn == &*input_) system.ConIn = real_input_;
    SealSystemTable();
    output_.reset();
    input_.reset();
  }

  // A driver that wrote and returned without waiting has its text shown once it is done.
  void ShowTranscript() {
    if (screen_.transcript.empty()) return;
    const std::u16string text = screen_.transcript.Take();
    if (toolkit::CDesktop::GetInstance().IsOpen()) {
      ShowGuiMessageBox(u"", text, MessageBoxButtons::kOk);
    } else {
      ShowOnTextConsole(text);
    }
  }

  // Where the window closed during the call, the text console is the screen again.
  static void ShowOnTextConsole(std::u16string_view text) {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = uefi::SystemTable().ConOut;
    if (!console) return;
    std::u16string lines;
    for (const char16_t c : text) {
      if (c == u'\n') lines += u'\r';
      lines += c;
    }
    lines += u"\r\n";
    IgnoreError(console->OutputString(console, lines.c_str()));
  }

  int depth_ = 0;
  LentScreen screen_;
  DriverConsoleWindow window_;
  std::optional<LentOutput> output_;
  std::optional<LentInput> input_;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* real_output_ = nullptr;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* real_input_ = nullptr;
};

}  // namespace

void BindDriverConsolePorts() { BindPort<engine::DriverConsolePort, LentConsoles>(); }

}  // namespace vorn::frontend
