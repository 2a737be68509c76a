// Tells what the setup driver left in the machine when its entry ran: from which file it came, what
// that file holds, and what it published.
#include <algorithm>

#include "board/common/board.h"
#include "platform/protocols/bgrt_invalidate.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_data.h"
#include "platform/uefi/abi/hii.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/protocol.h"
#include "resources/strings/common.h"
#include "tests/machine/guests/report.h"

namespace vorn::guest {
namespace {

bool IsSetupImage(EFI_HANDLE image) {
  const auto file = uefi::FirmwareFileOf(image);
  return file && file->name == board::kSetupDriverFile;
}

// The subtypes of the free-form sections of the driver's file, in order.
std::u16string FreeformSubtypes(const uefi::FirmwareFile& file) {
  std::u16string subtypes;
  for (size_t instance = 0;; ++instance) {
    const auto section = uefi::ReadSection(file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance);
    if (!section) return subtypes;
    if (const auto subtype = ByteReader(*section).Peek<EFI_GUID>()) {
      subtypes += WideSPrint(u"%s%G", subtypes.empty() ? u"" : u" ", *subtype);
    }
  }
}

void ReportImage() {
  const std::vector<EFI_HANDLE> images = uefi::HandlesWith<EFI_LOADED_IMAGE_PROTOCOL>();
  const auto setup = std::ranges::find_if(images, IsSetupImage);
  Report(u"dispatched from the volume: %d.", setup != images.end());
  if (setup != images.end()) {
    Report(u"free-form sections: %s.", FreeformSubtypes(*uefi::FirmwareFileOf(*setup)));
  }
}

// The driver's own package list is the one with its title in each of its languages.
void ReportStrings() {
  std::u16string languages;
  for (const EFI_HII_HANDLE list : uefi::ListPackageLists(EFI_HII_PACKAGE_STRINGS)) {
    const auto codes = uefi::LanguagesOf(list).ValueOr({});
    const bool is_own = !codes.empty() && std::ranges::all_of(codes, [list](const auto& code) {
      return uefi::ReadHiiString(list, strings::kSetupTitle, code).ValueOr({}) == u"Vorn Setup";
    });
    if (is_own) {
      for (const std::string& code : codes) languages += WideSPrint(u" %a", code.c_str());
    }
  }
  Report(u"own strings in:%s.", languages);
}

void ReportProtocols() {
  const std::vector<EFI_HANDLE> engine = uefi::HandlesWith<PostFlowProtocol>();
  const auto only_on_engine = [&engine](std::vector<EFI_HANDLE> handles) {
    return engine.size() == 1 && handles == engine;
  };
  Report(u"protocols: post flow %d, form browser %d, bgrt %d.", engine.size(),
         only_on_engine(uefi::HandlesWith<EFI_FORM_BROWSER2_PROTOCOL>()),
         only_on_engine(uefi::HandlesWith<BgrtInvalidateProtocol>()));
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE) {
  ReportImage();
  ReportStrings();
  ReportProtocols();
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
