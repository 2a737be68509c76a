// The fonts of the graphical setup. The front end fills the table from the firmware volume.
#pragma once

#include <optional>
#include <vector>

#include "graphics/typeface.h"
#include "platform/uefi/abi/types.h"
#include "platform/uefi/pool.h"

namespace vorn::toolkit {

// The fonts' files, in the order in which they are read. A board need not have them all.
inline constexpr EFI_GUID kRegularFont = "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid;
inline constexpr EFI_GUID kSecondFont = "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid;
inline constexpr EFI_GUID kThirdFont = "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid;
inline constexpr EFI_GUID kGuiFontFiles[] = {kRegularFont, kSecondFont, kThirdFont};

class FontTable {
 public:
  // Data that is no font is refused.
  EFI_STATUS Add(const EFI_GUID& file, uefi::Buffer data);
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

  // The font from that file, else the first, else the embedded one.
  graphics::Typeface& Find(const std::optional<EFI_GUID>& file = std::nullopt) const;

 private:
  struct Entry {
    EFI_GUID file;
    uefi::Buffer data;
    std::unique_ptr<graphics::Typeface> typeface;
  };

  std::vector<Entry> entries_;
};

FontTable& GuiFontTable();

}  // namespace vorn::toolkit
