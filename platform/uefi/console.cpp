#include "platform/uefi/console.h"

#include <algorithm>

#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::uefi {

TextOutput TextOutput::Console() { return TextOutput(SystemTable().ConOut); }

void TextOutput::Reset() const {
  VORN_ASSERT(console_);
  IgnoreError(console_->Reset(console_, false));  // Best effort, as above.
}

void TextOutput::Write(const char16_t* text) const {
  VORN_ASSERT(console_);
  IgnoreError(console_->OutputString(console_, text));  // As above.
}

void TextOutput::SetAttribute(size_t attribute) const {
  VORN_ASSERT(console_);
  IgnoreError(console_->SetAttribute(console_, attribute));  // As above.
}

void TextOutput::SetCursorPosition(size_t column, size_t row) const {
  VORN_ASSERT(console_);
  IgnoreError(console_->SetCursorPosition(console_, column, row));  // As above.
}

void TextOutput::EnableCursor(bool visible) const {
  VORN_ASSERT(console_);
  IgnoreError(console_->EnableCursor(console_, visible));  // As above.
}

void TextOutput::Clear() const {
  VORN_ASSERT(console_);
  IgnoreError(console_->ClearScreen(console_));  // As above.
}

EFI_STATUS TextOutput::SetMode(size_t mode) const {
  VORN_ASSERT(console_);
  return console_->SetMode(console_, mode);
}

Result<TextModeSize> TextOutput::QueryMode(size_t mode) const {
  VORN_ASSERT(console_);
  TextModeSize size;
  TRY(console_->QueryMode(console_, mode, &size.columns, &size.rows));
  return size;
}

size_t TextOutput::CurrentMode() const {
  VORN_ASSERT(console_ && console_->Mode);
  return static_cast<size_t>(console_->Mode->Mode);
}

size_t TextOutput::ModeCount() const {
  VORN_ASSERT(console_ && console_->Mode);
  return static_cast<size_t>(std::max(console_->Mode->MaxMode, 0));
}

bool TextOutput::CursorVisible() const {
  VORN_ASSERT(console_);
  return console_->Mode && console_->Mode->CursorVisible;
}

TextInput TextInput::Console() { return TextInput(SystemTable().ConIn); }

void TextInput::Reset(bool thorough) const {
  VORN_ASSERT(input_);
  IgnoreError(input_->Reset(input_, thorough));  // Best effort, as in the header.
}

EFI_STATUS TextInput::TryReset(bool thorough) const {
  VORN_ASSERT(input_);
  return input_->Reset(input_, thorough);
}

Result<EFI_INPUT_KEY> TextInput::ReadKey() const {
  VORN_ASSERT(input_);
  EFI_INPUT_KEY key{};
  TRY(input_->ReadKeyStroke(input_, &key));
  return key;
}

EFI_EVENT TextInput::WaitEvent() const {
  VORN_ASSERT(input_);
  return input_->WaitForKey;
}

TextInputEx TextInputEx::On(EFI_HANDLE handle) {
  return TextInputEx(ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(handle));
}

EFI_STATUS TextInputEx::Reset(bool thorough) const {
  VORN_ASSERT(input_);
  return input_->Reset(input_, thorough);
}

Result<EFI_KEY_DATA> TextInputEx::ReadKey() const {
  VORN_ASSERT(input_);
  EFI_KEY_DATA data{};
  TRY(input_->ReadKeyStrokeEx(input_, &data));
  return data;
}

EFI_EVENT TextInputEx::WaitEvent() const {
  VORN_ASSERT(input_);
  return input_->WaitForKeyEx;
}

EFI_STATUS TextInputEx::SetState(uint8_t toggles) const {
  VORN_ASSERT(input_);
  return input_->SetState(input_, &toggles);
}

Result<void*> TextInputEx::RegisterKeyNotify(const EFI_KEY_DATA& key, KeyNotify notify) const {
  VORN_ASSERT(input_ && notify);
  EFI_KEY_DATA wanted = key;
  void* handle = nullptr;
  TRY(input_->RegisterKeyNotify(input_, &wanted, notify, &handle));
  return handle;
}

EFI_STATUS TextInputEx::UnregisterKeyNotify(void* handle) const {
  VORN_ASSERT(input_);
  return input_->UnregisterKeyNotify(input_, handle);
}

}  // namespace vorn::uefi
