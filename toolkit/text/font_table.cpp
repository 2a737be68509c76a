/*
 * Keeps the loaded typefaces in the order they were added and finds them by file; a reference from
 * Find outlasts a later Add, but not Clear.
 */
#include "toolkit/text/font_table.h"

#include "platform/base/global.h"

namespace vorn::toolkit {

EFI_STATUS FontTable::Add(const EFI_GUID& file, uefi::Buffer data) {
  auto typeface = TRY(graphics::Typeface::FromMemory(data));
  // Reached only when the data parsed, so a refused font leaves the table unchanged.
  entries_.push_back({file, std::move(data), std::move(typeface)});
  return EFI_SUCCESS;
}

graphics::Typeface& FontTable::Find(const std::optional<EFI_GUID>& file) const {
  for (const Entry& entry : entries_) {
    if (entry.file == file) return *entry.typeface;
  }
  return entries_.empty() ? graphics::Typeface::Default() : *entries_.front().typeface;
}

FontTable& GuiFontTable() { return Global<FontTable>(); }

}  // namespace vorn::toolkit
