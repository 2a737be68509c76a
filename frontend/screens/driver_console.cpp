#include "frontend/screens/driver_console.h"

#include <functional>
#include <optional>
#include <string>

#include "engine/variables/ports.h"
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

// Keeps what the driver writes; the real console's modes are only read.
class TranscriptOutput final : public EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
 public:
  TranscriptOutput(ConsoleTranscript& transcript, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& real)
      : transcript_(transcript), real_(real), mode_(*real.Mode) {
    Reset = uefi::Method<&TranscriptOutput::OnReset>;
    OutputString = uefi::Method<&TranscriptOutput::OnOutputString>;
    TestString = uefi::Method<&TranscriptOutput::OnTestString>;
    QueryMode = uefi::Method<&TranscriptOutput::OnQueryMode>;
    SetMode = uefi::Method<&TranscriptOutput::OnSetMode>;
    SetAttribute = uefi::Method<&TranscriptOutput::OnSetAttribute>;
    ClearScreen = uefi::Method<&TranscriptOutput::OnClearScreen>;
    SetCursorPosition = uefi::Method<&TranscriptOutput::OnSetCursorPosition>;
    EnableCursor = uefi::Method<&TranscriptOutput::OnEnableCursor>;
    Mode = &mode_;
  }

 private:
  EFI_STATUS OnReset(BOOLEAN /*extended*/) { return OnClearScreen(); }
  EFI_STATUS OnOutputString(const char16_t* text) {
    if (!text) return EFI_INVALID_PARAMETER;
    transcript_.Write(text);
    return EFI_SUCCESS;
  }
  EFI_STATUS OnTestString(const char16_t* /*text*/) { return EFI_SUCCESS; }
  EFI_STATUS OnQueryMode(size_t mode, size_t* columns, size_t* rows) {
    return real_.QueryMode(&real_, mode, columns, rows);
  }
  EFI_STATUS OnSetMode(size_t mode) {
    if (mode >= static_cast<size_t>(mode_.MaxMode)) return EFI_UNSUPPORTED;
    mode_.Mode = static_cast<int32_t>(mode);
    return OnClearScreen();
  }
  EFI_STATUS OnSetAttribute(size_t attribute) {
    mode_.Attribute = static_cast<int32_t>(attribute);
    return EFI_SUCCESS;
  }
  EFI_STATUS OnClearScreen() { return OnSetCursorPosition(0, 0); }
  EFI_STATUS OnSetCursorPosition(size_t column, size_t row) {
    transcript_.MoveTo(row);
    mode_.CursorColumn = static_cast<int32_t>(column);
    mode_.CursorRow = static_cast<int32_t>(row);
    return EFI_SUCCESS;
  }
  EFI_STATUS OnEnableCursor(BOOLEAN visible) {
    mode_.CursorVisible = visible;
    return EFI_SUCCESS;
  }

  ConsoleTranscript& transcript_;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& real_;
  EFI_SIMPLE_TEXT_OUTPUT_MODE mode_;
};

// Hands on the real console's keys, except where the driver waits for one after it has written:
// that is when the transcript is shown. Its key event is its own, so that a driver that waits on
// it before it reads is woken by the transcript too, and not only by a key pressed blind.
class TranscriptInput final : public EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
 public:
  TranscriptInput(const ConsoleTranscript& transcript, EFI_SIMPLE_TEXT_INPUT_PROTOCOL& real,
                  std::function<void()> show)
      : transcript_(transcript),
        real_(real),
        show_(std::move(show)),
        key_ready_(uefi::Event::OnWait([this] { SignalWhenReady(); }).ValueOr({})) {
    Reset = uefi::Method<&TranscriptInput::OnReset>;
    ReadKeyStroke = uefi::Method<&TranscriptInput::OnReadKeyStroke>;
    WaitForKey = key_ready_ ? key_ready_.handle() : real.WaitForKey;
  }

 private:
  EFI_STATUS OnReset(BOOLEAN extended) { return real_.Reset(&real_, extended); }
  EFI_STATUS OnReadKeyStroke(EFI_INPUT_KEY* key) {
    if (!key) return EFI_INVALID_PARAMETER;
    if (transcript_.empty()) return real_.ReadKeyStroke(&real_, key);
    show_();
    *key = {SCAN_NULL, CHAR_CARRIAGE_RETURN};
    return EFI_SUCCESS;
  }
  void SignalWhenReady() const {
    if (!transcript_.empty() || uefi::Boot().CheckEvent(real_.WaitForKey) == EFI_SUCCESS)
      key_ready_.Signal();
  }

  const ConsoleTranscript& transcript_;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL& real_;
  std::function<void()> show_;
  uefi::Event key_ready_;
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
    ShowTranscript();
  }

 private:
  // From inside the call: the real consoles serve the box, and the driver's come back after it,
  // each only where it stood before, so that a console installed during the call stays.
  void ShowWhileLent() {
    EFI_SYSTEM_TABLE& system = uefi::SystemTable();
    const bool output_stood = system.ConOut == &*output_;
    const bool input_stood = system.ConIn == &*input_;
    PutBack();
    ShowTranscript();
    if (output_stood) system.ConOut = &*output_;
    if (input_stood) system.ConIn = &*input_;
    SealSystemTable();
  }

  void Lend() {
    EFI_SYSTEM_TABLE& system = uefi::SystemTable();
    if (!system.ConOut || !system.ConOut->Mode || !system.ConIn) return;
    output_.emplace(transcript_, *system.ConOut);
    input_.emplace(transcript_, *system.ConIn, [this] { ShowWhileLent(); });
    real_output_ = system.ConOut;
    real_input_ = system.ConIn;
    system.ConOut = &*output_;
    system.ConIn = &*input_;
    SealSystemTable();
  }

  void GiveBack() {
    PutBack();
    output_.reset();
    input_.reset();
  }

  // Only where the lent ones still stand: a console installed since stays.
  void PutBack() {
    EFI_SYSTEM_TABLE& system = uefi::SystemTable();
    if (system.ConOut == &*output_) system.ConOut = real_output_;
    if (system.ConIn == &*input_) system.ConIn = real_input_;
    SealSystemTable();
  }

  void ShowTranscript() {
    if (transcript_.empty()) return;
    const std::u16string text = transcript_.Take();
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
  ConsoleTranscript transcript_;
  std::optional<TranscriptOutput> output_;
  std::optional<TranscriptInput> input_;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* real_output_ = nullptr;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* real_input_ = nullptr;
};

}  // namespace

void BindDriverConsolePorts() { BindPort<engine::DriverConsolePort, LentConsoles>(); }

}  // namespace vorn::frontend
