#include "frontend/screens/lent_console.h"

#include <algorithm>
#include <utility>

#include "platform/uefi/event.h"

namespace vorn::frontend {
namespace {

// The lines, corners and shades that a text box is drawn with.
constexpr char16_t kFirstFrameCharacter = u'\u2500';
constexpr char16_t kLastFrameCharacter = u'\u259F';

constexpr uint8_t kAttributeBits = 0x7F;

bool IsFrame(char16_t c) { return c >= kFirstFrameCharacter && c <= kLastFrameCharacter; }

std::u16string_view Trimmed(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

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

LentOutput::LentOutput(LentScreen& screen, std::function<void()> changed)
    : screen_(screen), changed_(std::move(changed)) {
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

void LentOutput::Attach(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& real) {
  real_ = uefi::TextOutput(&real);
  mode_ = *real.Mode;
}

// The screen is shown only between changes, never half made.
template <typename Work>
EFI_STATUS LentOutput::Change(Work work) {
  EFI_STATUS status = EFI_SUCCESS;
  {
    const ScopedValue busy(busy_, true);
    status = work();
  }
  if (!IsError(status)) changed_();
  return status;
}

EFI_STATUS LentOutput::OnReset(BOOLEAN /*extended*/) { return OnClearScreen(); }

EFI_STATUS LentOutput::OnOutputString(const char16_t* text) {
  if (!text) return EFI_INVALID_PARAMETER;
  return Change([&] {
    screen_.transcript.Write(text);
    Grid().Write(text, Attribute());
    FollowCursor();
    return EFI_SUCCESS;
  });
}

EFI_STATUS LentOutput::OnTestString(const char16_t* /*text*/) { return EFI_SUCCESS; }

EFI_STATUS LentOutput::OnQueryMode(size_t mode, size_t* columns, size_t* rows) {
  const Result<uefi::TextModeSize> size = real_.QueryMode(mode);
  if (!size) return size.status();
  if (columns) *columns = size->columns;
  if (rows) *rows = size->rows;
  return EFI_SUCCESS;
}

EFI_STATUS LentOutput::OnSetMode(size_t mode) {
  return Change([&] {
    if (mode >= static_cast<size_t>(mode_.MaxMode)) return EFI_UNSUPPORTED;
    const Result<uefi::TextModeSize> size = real_.QueryMode(mode);
    if (!size) return EFI_UNSUPPORTED;
    mode_.Mode = static_cast<int32_t>(mode);
    screen_.grid.Resize(size->columns, size->rows, Attribute());
    return Clear();
  });
}

EFI_STATUS LentOutput::OnSetAttribute(size_t attribute) {
  if (attribute > kAttributeBits) return EFI_UNSUPPORTED;
  mode_.Attribute = static_cast<int32_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS LentOutput::OnClearScreen() {
  return Change([&] { return Clear(); });
}

EFI_STATUS LentOutput::OnSetCursorPosition(size_t column, size_t row) {
  return Change([&] {
    if (!Grid().MoveCursor(column, row)) return EFI_UNSUPPORTED;
    screen_.transcript.MoveTo(row);
    FollowCursor();
    return EFI_SUCCESS;
  });
}

EFI_STATUS LentOutput::OnEnableCursor(BOOLEAN visible) {
  return Change([&] {
    mode_.CursorVisible = visible;
    Grid().ShowCursor(visible);
    return EFI_SUCCESS;
  });
}

EFI_STATUS LentOutput::Clear() {
  screen_.transcript.MoveTo(0);
  Grid().Clear(Attribute());
  FollowCursor();
  return EFI_SUCCESS;
}

uint8_t LentOutput::Attribute() const {
  return static_cast<uint8_t>(mode_.Attribute & kAttributeBits);
}

// Made at the first use, in the console's present mode, as blank as a cleared screen.
ConsoleGrid& LentOutput::Grid() {
  ConsoleGrid& grid = screen_.grid;
  if (grid.columns() != 0) return grid;
  const Result<uefi::TextModeSize> size = real_.QueryMode(static_cast<size_t>(mode_.Mode));
  if (!size) return grid;
  grid.Resize(size->columns, size->rows, Attribute());
  grid.ShowCursor(mode_.CursorVisible);
  return grid;
}

void LentOutput::FollowCursor() {
  mode_.CursorColumn = static_cast<int32_t>(screen_.grid.cursor_column());
  mode_.CursorRow = static_cast<int32_t>(screen_.grid.cursor_row());
}

KeyWaiting::KeyWaiting(std::function<void()> waiting)
    : waiting_(std::move(waiting)),
      key_ready_(uefi::Event::OnWait([this] { SignalWhenReady(); }).ValueOr({})) {}

EFI_EVENT KeyWaiting::Lend(EFI_EVENT real) {
  real_ = real;
  empty_reads_ = 0;
  return key_ready_ ? key_ready_.handle() : real;
}

void KeyWaiting::AfterRead(EFI_STATUS status) {
  empty_reads_ = status == EFI_NOT_READY ? empty_reads_ + 1 : 0;
  if (empty_reads_ >= kReadsThatWait) waiting_();
}

void KeyWaiting::SignalWhenReady() const {
  waiting_();
  if (uefi::CheckEvent(real_)) key_ready_.Signal();
}

EFI_STATUS LentInput::OnReadKeyStroke(EFI_INPUT_KEY* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  const Result<EFI_INPUT_KEY> read = real_.ReadKey();
  if (read) *key = *read;
  keys_.AfterRead(read.status());
  return read.status();
}

LentInputEx::LentInputEx(std::function<void()> waiting) : keys_(std::move(waiting)) {
  Reset = uefi::Method<&LentInputEx::OnReset>;
  ReadKeyStrokeEx = uefi::Method<&LentInputEx::OnReadKeyStrokeEx>;
  SetState = uefi::Method<&LentInputEx::OnSetState>;
  RegisterKeyNotify = uefi::Method<&LentInputEx::OnRegisterKeyNotify>;
  UnregisterKeyNotify = uefi::Method<&LentInputEx::OnUnregisterKeyNotify>;
}

void LentInputEx::Attach(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL& real) {
  Detach();
  real_ = uefi::TextInputEx(&real);
  WaitForKeyEx = keys_.Lend(real_.WaitEvent());
}

void LentInputEx::Detach() {
  if (!real_) return;
  for (void* notification : std::exchange(notifications_, {})) {
    // A notification the console no longer knows is withdrawn already.
    IgnoreError(real_.UnregisterKeyNotify(notification));
  }
  real_ = {};
}

EFI_STATUS LentInputEx::OnReset(BOOLEAN extended) {
  return real_ ? real_.Reset(extended) : EFI_DEVICE_ERROR;
}

EFI_STATUS LentInputEx::OnReadKeyStrokeEx(EFI_KEY_DATA* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  if (!real_) return EFI_NOT_READY;
  const Result<EFI_KEY_DATA> read = real_.ReadKey();
  if (read) *key = *read;
  keys_.AfterRead(read.status());
  return read.status();
}

EFI_STATUS LentInputEx::OnSetState(uint8_t* toggles) {
  if (!real_) return EFI_DEVICE_ERROR;
  if (!toggles) return EFI_INVALID_PARAMETER;
  return real_.SetState(*toggles);
}

EFI_STATUS LentInputEx::OnRegisterKeyNotify(EFI_KEY_DATA* key, KeyNotify function, void** handle) {
  if (!real_) return EFI_UNSUPPORTED;
  if (!key || !function || !handle) return EFI_INVALID_PARAMETER;
  *handle = TRY(real_.RegisterKeyNotify(*key, function));
  notifications_.push_back(*handle);
  return EFI_SUCCESS;
}

EFI_STATUS LentInputEx::OnUnregisterKeyNotify(void* handle) {
  if (!real_ || std::ranges::find(notifications_, handle) == notifications_.end())
    return EFI_INVALID_PARAMETER;
  std::erase(notifications_, handle);
  return real_.UnregisterKeyNotify(handle);
}

}  // namespace vorn::frontend
