// HII configuration strings: the requests for a driver's settings, and the answers to them.
#pragma once

#include <string>

#include "platform/uefi/device_path.h"

namespace vorn::uefi {

// "GUID=...&NAME=...&PATH=...", which begins every request and answer: the GUID's bytes and the
// path's in memory order, the name four digits a character, all in lower case.
using ConfigHeader = std::u16string;

ConfigHeader BuildConfigHeader(const EFI_GUID& guid, std::u16string_view name,
                               const DevicePath& path);
// Whether the header of a request or a configuration names that variable, on whatever path.
bool IsConfigFor(std::u16string_view text, const EFI_GUID& guid, std::u16string_view name);
// Adds "&OFFSET=...&WIDTH=..." to the request.
void AppendOffsetWidth(std::u16string& request, size_t offset, size_t width);

// The first value of an answer, cut or padded with zeros to `width`. EFI_NOT_FOUND when the answer
// lacks a keyword or the value.
Result<Bytes> ParseBlockValue(std::u16string_view answer, size_t width);
// Up to eight bytes are a number. More are a text, which may turn out longer than `width`.
Result<Bytes> ParseNameValue(std::u16string_view answer, std::u16string_view name, size_t width);

// A copy of `value` with every OFFSET, WIDTH and VALUE block of the string applied to it. The
// header may be left out.
Result<Bytes> ImportVariableConfig(ByteSpan value, std::u16string_view configuration);

}  // namespace vorn::uefi
