#include "frontend/screens/message_box.h"

#include "engine/flow/ports.h"
#include "engine/flow/post_flow_protocol.h"
#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/session.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/uefi/services.h"
#include "post/core/graphics_screen.h"
#include "resources/strings/common.h"
#include "resources/strings/prompts.h"
#include "resources/strings/setup.h"
#include "toolkit/core/application.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;

// The boxes share one band across the middle of the screen.
constexpr Place kBand{0, 229, 1024, 350};
constexpr int32_t kTextLeft = 225;
constexpr int32_t kTextWidth = 600;
constexpr int32_t kButtonWidth = 130;
constexpr int32_t kButtonHeight = 35;
constexpr toolkit::Attribute kTakesFocus[] = {{toolkit::AttributeId::kFocusable, true}};

struct Corner {
  int32_t x;
  int32_t y;
};

constexpr LayoutRecord DialogScreen(ItemId id) {
  return {id, kNoItem, toolkit::FactoryType::kSlidingPage, kWholeScreen, theme::kDialogScreen};
}
constexpr LayoutRecord DialogBand(ItemId id, ItemId screen) {
  return {id, screen, toolkit::FactoryType::kPage, kBand, theme::kDialogBand};
}
constexpr int32_t kTitleHeight = 30;
constexpr LayoutRecord BoxTitle(ItemId id, ItemId band, Corner corner, int32_t width,
                                EFI_STRING_ID text = 0) {
  return {id,
          band,
          toolkit::FactoryType::kLabel,
          {corner.x, corner.y, width, kTitleHeight},
          theme::kHeading,
          text};
}

constexpr LayoutRecord BoxButton(ItemId id, ItemId parent, Corner corner,
                                 toolkit::AttributeList style, EFI_STRING_ID text) {
  return {id,
          parent,
          toolkit::FactoryType::kButton,
          {corner.x, corner.y, kButtonWidth, kButtonHeight},
          style,
          text,
          nullptr,
          kTakesFocus};
}

// Message box. A single button moves to where the pair's middle is.
enum : ItemId { kBoxScreen = 1, kBoxBand, kBoxTitle, kBoxText, kFirstButton, kSecondButton };
constexpr int32_t kFirstButtonX = 520;
constexpr int32_t kSecondButtonX = 660;
constexpr int32_t kSingleButtonX = 480;
constexpr int32_t kButtonY = 305;  // From the band's top.

constexpr LayoutRecord kMessageBoxLayout[] = {
    DialogScreen(kBoxScreen),
    DialogBand(kBoxBand, kBoxScreen),
    BoxTitle(kBoxTitle, kBoxBand, {kTextLeft, 10}, kTextWidth),
    {kBoxText, kBoxBand, kLabel, {kTextLeft, 50, kTextWidth, 240}, theme::kLabel},
    BoxButton(kFirstButton, kBoxBand, {kFirstButtonX, kButtonY}, theme::kPrimaryButton,
              strings::kOk),
    BoxButton(kSecondButton, kBoxBand, {kSecondButtonX, kButtonY}, theme::kButton,
              strings::kCancel),
};

struct ButtonTexts {
  EFI_STRING_ID accept;
  EFI_STRING_ID decline;
};

ButtonTexts TextsFor(MessageBoxButtons buttons) {
  if (buttons == MessageBoxButtons::kYesNo) return {strings::kYes, strings::kNo};
  return {strings::kOk, strings::kCancel};
}

// Selection list.
enum : ItemId {
  kListScreen = 1,
  kListBand,
  kListTitle,
  kListLegend,
  kListRule,
  kListEntries,
  kListOk,
  kListCancel,
  kFirstEntry,  // And those after it, one for each entry.
};
constexpr int32_t kListLeft = 256;
constexpr int32_t kListWidth = 512;
constexpr int32_t kListButtonY = 300;

constexpr LayoutRecord kSelectionListLayout[] = {
    DialogScreen(kListScreen),
    DialogBand(kListBand, kListScreen),
    BoxTitle(kListTitle, kListBand, {kListLeft, 10}, kListWidth, strings::kSelectFileSystem),
    // Room for a legend of three lines, as the boot menu's.
    {kListLegend, kListBand, kLabel, {kListLeft, 40, kListWidth, 60}, theme::kSecondaryLabel},
    {kListRule, kListBand, kShape, {kListLeft, 104, kListWidth, 2}, theme::kSeparator},
    {kListEntries, kListBand, kVerticalList, {kListLeft, 112, kListWidth, 180}, theme::kList},
    BoxButton(kListOk, kListBand, {kListLeft + 240, kListButtonY}, theme::kButton, strings::kOk),
    BoxButton(kListCancel, kListBand, {kListLeft + 380, kListButtonY}, theme::kButton,
              strings::kCancel),
};

constexpr EFI_STRING_ID kNoText = 0xFFFF;

// Edit box.
enum : ItemId {
  kEditScreen = 1,
  kEditBand,
  kEditTitle,
  kEditPrompt,
  kEditField,
  kEditOk,
  kEditCancel
};
constexpr toolkit::Attribute kEditsInPlace[] = {{toolkit::AttributeId::kFocusable, true},
                                                {toolkit::AttributeId::kLiveCommit, true}};
constexpr LayoutRecord kEditBoxLayout[] = {
    DialogScreen(kEditScreen),
    DialogBand(kEditBand, kEditScreen),
    BoxTitle(kEditTitle, kEditBand, {kTextLeft, 10}, kTextWidth, strings::kEditBoxTitle),
    {kEditPrompt,
     kEditBand,
     kLabel,
     {kTextLeft, 60, kTextWidth, 20},
     theme::kLabel,
     strings::kEditBoxPrompt},
    {kEditField,
     kEditBand,
     kTextInput,
     {kTextLeft, 100, kTextWidth, 0},
     theme::kTextInput,
     0,
     nullptr,
     kEditsInPlace},
    BoxButton(kEditOk, kEditBand, {kFirstButtonX, kButtonY}, theme::kPrimaryButton, strings::kOk),
    BoxButton(kEditCancel, kEditBand, {kSecondButtonX, kButtonY}, theme::kButton, strings::kCancel),
};

// Progress box.
enum : ItemId { kProgressScreen = 1, kProgressBand, kProgressTitle, kProgressText, kPercent, kBar };
constexpr LayoutRecord kProgressLayout[] = {
    DialogScreen(kProgressScreen),
    DialogBand(kProgressBand, kProgressScreen),
    BoxTitle(kProgressTitle, kProgressBand, {kTextLeft, 25}, kTextWidth),
    {kProgressText, kProgressBand, kLabel, {kTextLeft, 75, kTextWidth, 80}, theme::kLabel},
    {kPercent, kProgressBand, kLabel, {300, 175, 400, 20}, theme::kLabel},
    {kBar, kProgressBand, kProgressBar, {300, 221, 400, 30}, theme::kProgressBar},
};

constexpr uint64_t kHighestShownPercent = 99;
constexpr uint64_t kComplete = 100;
constexpr unsigned kMostDots = 3;

struct ProgressBox {
  MenuTree tree;
  unsigned dots = 0;
};

std::u16string PackageText(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == kNoText) return {};
  return engine::HiiText(handle ? handle : engine::OwnStrings(), id);
}

bool IsSelectable(const PopupMenuItem& item) {
  return item.kind != PopupMenuItemKind::kShortcutOnly &&
         item.kind != PopupMenuItemKind::kClosingKey;
}

// An empty title keeps the list's own.
MenuTree BuildGuiSelectionListTree(std::u16string_view title, std::u16string_view legend,
                                   std::span<const std::u16string> entries) {
  MenuTree dialog = BuildMenuTree(kSelectionListLayout);
  if (!title.empty()) (*dialog)[kListTitle].SetText(title);
  (*dialog)[kListLegend].SetText(legend);
  MenuNode& list = (*dialog)[kListEntries];
  for (size_t index = 0; index < entries.size(); ++index) {
    const LayoutRecord record{kFirstEntry + static_cast<ItemId>(index),
                              kListEntries,
                              kButton,
                              {0, 0, kListWidth, 0},
                              theme::kRowButton};
    list.Add(record).SetText(entries[index]);
  }
  return dialog;
}

// The index into the offered entries, or none when the box was left without a pick.
std::optional<size_t> RunGuiSelectionDialog(std::u16string_view title, std::u16string_view legend,
                                            std::span<const std::u16string> entries) {
  const MenuTree dialog = BuildGuiSelectionListTree(title, legend, entries);
  std::optional<size_t> picked;
  const auto& rows = (*dialog)[kListEntries].children();
  for (size_t index = 0; index < rows.size(); ++index) {
    rows[index]->item().on_commit = [&picked, index](const auto&) {
      picked = index;
      EndModal();
    };
  }
  // Ok only closes the list, as Cancel does.
  const auto close = [&picked](const auto&) {
    picked.reset();
    EndModal();
  };
  (*dialog)[kListOk].item().on_commit = close;
  (*dialog)[kListCancel].item().on_commit = close;
  dialog->is_popup = true;
  const MenuNode* first = dialog->FindNodeById(kFirstEntry);
  RunModalTree(*dialog, first ? &first->descriptor() : nullptr);
  return picked;
}

EFI_STATUS UpdateGuiProgressPopup(const char16_t* title, const char16_t* text,
                                  std::optional<uint64_t> percent) {
  ProgressBox& box = Session<ProgressBox>();
  if (!box.tree) box.tree = BuildMenuTree(kProgressLayout);
  MenuNode& tree = *box.tree;
  tree[kProgressTitle].SetText(TextOrEmpty(title));
  tree[kProgressText].SetText(TextOrEmpty(text));
  if (percent) {
    tree[kPercent].SetText(ProgressText(*percent, box.dots));
    if (*percent >= kComplete) box.dots = box.dots == kMostDots ? 0 : box.dots + 1;
    tree[kBar].SetValue(std::min(*percent, kComplete));
  } else {
    box.dots = 0;
    tree[kPercent].SetText(u"");
    tree[kBar].SetValue(uint64_t{0});
  }
  tree.is_popup = true;
  ShowMenuTree(&tree);
  ApplyTreeChanges(&tree);
  RunOneModalPass();
  return EFI_SUCCESS;
}

// Cancel: the caller's text stays as it was.
void CloseGuiEditBox(const toolkit::ControlEvent& /*event*/) { EndModal(); }

// The field commits whenever the focus leaves it, too; only a commit made in it, by Enter, ends
// the box.
void RunEditBox(MenuNode& dialog, std::span<char16_t> buffer) {
  MenuNode& field = dialog[kEditField];
  std::u16string typed(UpToTerminator(std::u16string_view(buffer.data(), buffer.size())));
  const auto gui_edit_box_ok = [&typed, buffer] {
    CopyTerminated(buffer, std::u16string_view(typed));
    EndModal();
  };
  field.SetData(toolkit::TextLimits{0, static_cast<uint16_t>(buffer.size() - 1)});
  field.SetText(typed);
  field.item().on_commit = [&](const toolkit::ControlEvent& event) {
    typed = TextOf(event);
    field.SetText(typed);
    if (toolkit::App().GetFocusedView() == field.view()) gui_edit_box_ok();
  };
  dialog[kEditOk].item().on_commit = [&gui_edit_box_ok](const auto&) { gui_edit_box_ok(); };
  dialog[kEditCancel].item().on_commit = CloseGuiEditBox;
  dialog.is_popup = true;
  RunModalTree(dialog, &field.descriptor());
}

// The pointer has nothing to do while work is under way.
void ShowPointer(bool shown) {
  if (toolkit::CView* cursor = toolkit::CRenderManager::GetInstance().GetCursorView())
    cursor->SetVisible(shown);
}

EFI_STATUS Succeed(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t) { return EFI_SUCCESS; }
EFI_STATUS SucceedToo() { return EFI_SUCCESS; }

void StoreAnswer(BoxAnswer answer, uint8_t* out) {
  if (out) *out = static_cast<uint8_t>(answer);
}

}  // namespace

BoxAnswer ShowGuiMessageBox(std::u16string_view title, std::u16string_view text,
                            MessageBoxButtons buttons) {
  const MenuTree dialog = BuildMenuTree(kMessageBoxLayout);
  BoxAnswer answer = BoxAnswer::kDeclined;
  MenuNode& first = (*dialog)[kFirstButton];
  (*dialog)[kBoxTitle].SetText(title);
  (*dialog)[kBoxText].SetText(text);
  const ButtonTexts texts = TextsFor(buttons);
  first.SetStringId(texts.accept);
  first.item().on_commit = [&answer](const auto&) {
    answer = BoxAnswer::kAccepted;
    EndModal();
  };
  if (buttons == MessageBoxButtons::kOk) {
    first.SetPlace({kSingleButtonX, kButtonY, kButtonWidth, kButtonHeight});
    (*dialog)[kBoxBand].RemoveChildNode((*dialog)[kSecondButton]);
  } else {
    MenuNode& second = (*dialog)[kSecondButton];
    second.SetStringId(texts.decline);
    second.item().on_commit = [](const auto&) { EndModal(); };
  }
  dialog->is_popup = true;
  RunModalTree(*dialog, &first.descriptor());
  return answer;
}

BoxAnswer ShowGuiMessageBox(const engine::ConfirmPrompt& prompt, MessageBoxButtons buttons) {
  return ShowGuiMessageBox(prompt.Title(), prompt.Message(), buttons);
}

namespace {

// The graphics mode that setup's window was drawn for, while the boxes are lent to it.
struct LentBoxes {
  std::optional<uint32_t> window_mode;
};

std::optional<uint32_t> CurrentGraphicsMode() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = post::LocateGraphicsOutput();
  if (!graphics || !graphics->Mode) return std::nullopt;
  return graphics->Mode->Mode;
}

// A program that setup started (a loader, a tool) may have put the screen in a mode of its own,
// where setup's window does not fit. Its box is then the text console's, in the mode in use, and
// what it covered is put back when it closes, as the program drew it.
EFI_STATUS ShowBoxOverAnotherProgram(const char16_t* title, const char16_t* text,
                                     MessageBoxType type, uint8_t* answer) {
  const auto pixels = post::CaptureScreen();
  const EFI_STATUS status =
      Port<engine::TextPopupsPort>().ShowMessageBox(title, text, type, answer);
  if (pixels) post::PutScreenBack(*pixels);
  return status;
}

}  // namespace

EFI_STATUS ShowGuiMessageBoxWithStrings(const char16_t* title, const char16_t* text,
                                        MessageBoxType type, uint8_t* answer) {
  const std::optional<uint32_t> window_mode = Global<LentBoxes>().window_mode;
  if (window_mode && CurrentGraphicsMode() != window_mode)
    return ShowBoxOverAnotherProgram(title, text, type, answer);
  StoreAnswer(ShowGuiMessageBox(TextOrEmpty(title), TextOrEmpty(text), ButtonsOf(type)), answer);
  return EFI_SUCCESS;
}

EFI_STATUS ShowGuiMessageBoxWithText(EFI_STRING_ID title_id, const char16_t* text,
                                     MessageBoxType type, uint8_t* answer) {
  StoreAnswer(ShowGuiMessageBox(engine::OwnText(title_id), TextOrEmpty(text), ButtonsOf(type)),
              answer);
  return EFI_SUCCESS;
}

EFI_STATUS ShowGuiMessageBoxById(EFI_STRING_ID title_id, EFI_STRING_ID text_id, MessageBoxType type,
                                 uint8_t* answer) {
  StoreAnswer(ShowGuiMessageBox(engine::ConfirmPrompt{title_id, text_id}, ButtonsOf(type)), answer);
  return EFI_SUCCESS;
}

ListBoxInfo OrderSelectionEntries(std::span<PopupMenuItem> items) {
  ListBoxInfo entries;
  for (PopupMenuItem& item : items) {
    if (item.string_id == PopupMenuItem::kInvisible) item.kind = PopupMenuItemKind::kShortcutOnly;
  }
  for (const bool selectable : {true, false}) {
    for (size_t index = 0; index < items.size(); ++index) {
      if (IsSelectable(items[index]) != selectable) continue;
      entries.offered.push_back({items[index].string_id, static_cast<uint16_t>(index)});
      if (!selectable) ++entries.unselectable_count;
    }
  }
  return entries;
}

EFI_STATUS ShowGuiSelectionList(EFI_HII_HANDLE handle, EFI_STRING_ID title_id,
                                EFI_STRING_ID legend_id, PopupMenuItem* items, uint16_t count,
                                uint16_t* selected) {
  if (!items || !selected) return EFI_INVALID_PARAMETER;
  const ListBoxInfo entries = OrderSelectionEntries({items, count});
  const size_t selectable = entries.offered.size() - entries.unselectable_count;
  if (selectable == 0) {
    ShowGuiMessageBox(engine::OwnText(strings::kErrorTitle), engine::OwnText(strings::kNoValidFile),
                      MessageBoxButtons::kOk);
    return EFI_UNSUPPORTED;
  }
  std::vector<std::u16string> texts;
  texts.reserve(selectable);
  for (size_t index = 0; index < selectable; ++index)
    texts.push_back(PackageText(handle, entries.offered[index].string_id));
  const std::optional<size_t> picked =
      RunGuiSelectionDialog(PackageText(handle, title_id), PackageText(handle, legend_id), texts);
  if (!picked) return EFI_UNSUPPORTED;
  *selected = entries.offered[*picked].caller_index;
  return EFI_SUCCESS;
}

void ShowGuiEditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title_id, EFI_STRING_ID prompt_id,
                    char16_t* buffer, size_t size) {
  constexpr size_t kMostCharacters = UINT16_MAX;
  if (!buffer || size == 0 || size > kMostCharacters) return;
  const MenuTree dialog = BuildMenuTree(kEditBoxLayout);
  if (handle) {
    (*dialog)[kEditTitle].SetText(PackageText(handle, title_id));
    (*dialog)[kEditPrompt].SetText(PackageText(handle, prompt_id));
  }
  RunEditBox(*dialog, {buffer, size + 1});
}

std::u16string ProgressText(uint64_t percent, unsigned dots) {
  std::u16string text = engine::OwnText(strings::kProgressPrefix);
  text += Widen(std::to_string(std::min(percent, kHighestShownPercent)));
  text += u'%';
  if (percent >= kComplete) text.append(std::min(dots, kMostDots), u'.');
  return text;
}

EFI_STATUS ShowGuiProgressBox(TextBoxOperation operation, const char16_t* title,
                              const char16_t* text, const char16_t*, uint64_t progress, void** box,
                              MessageBoxHotKey*) {
  if (!uefi::SystemTable().ConOut) return EFI_NOT_READY;
  switch (operation) {
    case TextBoxOperation::kCreate:
      ShowPointer(false);
      return UpdateGuiProgressPopup(title, text, std::nullopt);
    case TextBoxOperation::kUpdate:
      if (!box) return EFI_UNSUPPORTED;
      return UpdateGuiProgressPopup(title, text, progress);
    case TextBoxOperation::kClose:
      Session<ProgressBox>().dots = 0;
      ShowPointer(true);
      ShowCurrentTree();
      return EFI_SUCCESS;
  }
  return EFI_SUCCESS;
}

PostFlowLoan::PostFlowLoan() : saved_(engine::PostFlowInterface()) {
  Global<LentBoxes>().window_mode = CurrentGraphicsMode();
  PostFlowProtocol& flow = engine::PostFlowInterface();
  flow.DisplayPostMessageBox = ShowGuiMessageBoxWithStrings;
  flow.InitPostProgressBar = Succeed;
  flow.UpdatePostProgressBar = SucceedToo;
  flow.DisplayPostPopupMenu = ShowGuiSelectionList;
  flow.DisplayPostTextBox = ShowGuiProgressBox;
}

PostFlowLoan::~PostFlowLoan() {
  Global<LentBoxes>().window_mode.reset();
  PostFlowProtocol& flow = engine::PostFlowInterface();
  flow.DisplayPostMessageBox = saved_.DisplayPostMessageBox;
  flow.InitPostProgressBar = saved_.InitPostProgressBar;
  flow.UpdatePostProgressBar = saved_.UpdatePostProgressBar;
  flow.DisplayPostPopupMenu = saved_.DisplayPostPopupMenu;
  flow.DisplayPostTextBox = saved_.DisplayPostTextBox;
}

}  // namespace vorn::frontend
