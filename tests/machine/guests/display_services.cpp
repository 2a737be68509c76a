// Uses the setup driver's boxes, menu and edit lines as another driver would, and reports each
// answer. Between the steps it waits for a key, so that the test can look at the screen first.
#include <algorithm>
#include <vector>

#include "platform/protocols/post_flow.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "resources/strings/common.h"
#include "resources/strings/prompts.h"
#include "tests/machine/guests/report.h"

namespace vorn::guest {
namespace {

// With a separator at every fifth place, 4, 9 and so on up to 39, the 40 items are 32 titles and 8
// separators, the last item among them.
constexpr size_t kMenuLength = 40;
constexpr size_t kSeparatorEvery = 5;
// In characters without the terminator, for which the buffers have one more.
constexpr uint8_t kFieldLength = 8;

// The driver's own package list is the one with its title.
EFI_HII_HANDLE DriverStrings() {
  const auto lists = uefi::ListPackageLists(EFI_HII_PACKAGE_STRINGS);
  const auto own = std::ranges::find_if(lists, [](const EFI_HII_HANDLE list) {
    // A list whose languages or title cannot be read counts as having none, and the search goes
    // on. The text must be compared because string ids are numbered anew in each package list, so
    // the same id can mean another text elsewhere.
    const auto codes = uefi::LanguagesOf(list).ValueOr({});
    return !codes.empty() &&
           uefi::ReadHiiString(list, strings::kSetupTitle, codes.front()).ValueOr({}) ==
               u"Vorn Setup";
  });
  return own == lists.end() ? nullptr : *own;
}

// Reads the key after the wait, since a key left in the input would end the next wait at once.
void WaitForKey() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL& input = *uefi::SystemTable().ConIn;
  size_t index = 0;
  EFI_INPUT_KEY key{};
  if (!IsError(uefi::Boot().WaitForEvent(1, &input.WaitForKey, &index))) {
    (void)input.ReadKeyStroke(&input, &key);  // The key only says that the test has looked.
  }
}

void ShowBoxes(PostFlowProtocol& post) {
  for (int round = 1; round <= 2; ++round) {
    // Set anew in each round, so that a box that gives no answer is not reported with the answer
    // of the round before.
    uint8_t answer = kNoButtonChosen;
    const EFI_STATUS status = post.DisplayPostMessageBox(
        u"Question", u"Keep the new clock?", BoxType(MessageBoxButtons::kYesNo), &answer);
    Report(u"box %d: %r, answer %d.", round, status, answer);
  }
}

// Takes one box through its life: created, set to 50, looked at, closed. The calls share the
// handle, which the first one fills in. The update is left out when the creation fails, so the
// first report then tells why; the close is tried in either case, and its report tells whether the
// handle is still set afterwards.
void ShowProgress(PostFlowProtocol& post) {
  void* box = nullptr;
  MessageBoxHotKey pressed;
  EFI_STATUS status = post.DisplayPostTextBox(TextBoxOperation::kCreate, u"Copying",
                                              u"Copying the image", nullptr, 0, &box, &pressed);
  if (!IsError(status)) {
    status = post.DisplayPostTextBox(TextBoxOperation::kUpdate, nullptr, nullptr, nullptr, 50, &box,
                                     &pressed);
  }
  Report(u"progress: %r.", status);
  WaitForKey();
  status = post.DisplayPostTextBox(TextBoxOperation::kClose, nullptr, nullptr, nullptr, 0, &box,
                                   &pressed);
  Report(u"progress closed: %r, handle kept %d.", status, box != nullptr);
}

void ShowMenu(PostFlowProtocol& post) {
  std::vector<PopupMenuItem> items(kMenuLength);
  for (size_t i = 0; i < items.size(); ++i) {
    const bool separator = i % kSeparatorEvery == kSeparatorEvery - 1;
    items[i].string_id = separator ? PopupMenuItem::kSeparator : strings::kSetupTitle;
  }
  uint16_t selected = 0;
  // Goes out before the call, as nothing more is reported until the menu returns. The test can
  // take it as the sign to send its keys.
  Report(u"menu open.");
  const EFI_STATUS status =
      post.DisplayPostPopupMenu(nullptr, 0, 0, items.data(), items.size(), &selected);
  Report(u"menu: %r, chosen %d.", status, selected);
}

// Offers a field for digits and a masked one. Both buffers start as empty strings, so they can be
// printed even when the call fails without writing to them. The masked text is reported in the
// clear, so that the test can compare it with what it typed.
void ShowEditLines(PostFlowProtocol& post, EFI_HII_HANDLE strings) {
  char16_t digits[kFieldLength + 1] = {};
  char16_t secret[kFieldLength + 1] = {};
  PopupEditItem fields[] = {
      {.prompt_id = strings::kErrorTitle,
       .max_length = kFieldLength,
       .filter = PopupEditFilter::kDigits,
       .text = digits},
      {.prompt_id = strings::kWarningTitle,
       .max_length = kFieldLength,
       .masked = true,
       .text = secret},
  };
  Report(u"edit open.");
  const EFI_STATUS status =
      post.DisplayPostPopupEdit(strings, strings::kEnterPasswordTitle, fields, 2, nullptr);
  Report(u"edit: %r, digits \"%s\", secret \"%s\".", status, digits, secret);
}

}  // namespace

// Runs the steps in a fixed order, which is also the order of the reports. Only a missing protocol
// makes it return; after the last step it stalls for good.
EFI_STATUS Main(EFI_HANDLE) {
  PostFlowProtocol* post = uefi::Locate<PostFlowProtocol>();
  if (!post) {
    Report(u"no post flow.");
    return EFI_NOT_FOUND;
  }
  ShowBoxes(*post);
  ShowProgress(*post);
  ShowMenu(*post);
  ShowEditLines(*post, DriverStrings());
  Report(u"done.");
  for (;;) uefi::Stall(std::chrono::seconds(1));
}

}  // namespace vorn::guest
