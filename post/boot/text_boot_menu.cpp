#include "post/boot/text_boot_menu.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/flow/ports.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "post/boot/boot_entries.h"
#include "post/core/graphics_screen.h"
#include "post/text/text_drawing.h"
#include "post/text/text_input.h"

namespace vorn::post {
namespace {

// The menu's place on the screen, in cells.
constexpr CellRect kTitleBox{17, 7, 35, 3};
constexpr size_t kTitleColumn = 30;
constexpr size_t kListColumn = 20;
constexpr size_t kFirstRow = 10;
constexpr size_t kListBoxRow = 9;
constexpr size_t kMarkerColumn = 50;
constexpr size_t kMostRows = 8;
constexpr size_t kRowBlank = 43;
constexpr size_t kLongestName = 28;
constexpr size_t kShortenedTo = 25;
// The two boxes share a line; these join it to their sides.
constexpr size_t kLeftJointColumn = 17;
constexpr size_t kRightJointColumn = 51;
constexpr char16_t kLeftJoint = u'\u251C';
constexpr char16_t kRightJoint = u'\u2524';
constexpr char16_t kMoreAbove = u'\u25B2';
constexpr char16_t kMoreBelow = u'\u25BC';
constexpr char16_t kTitle[] = u"BBS MENU";
constexpr uint8_t kNormal = TextAttribute(EFI_LIGHTGRAY, EFI_BLACK);
constexpr uint8_t kBright = TextAttribute(EFI_WHITE, EFI_BLACK);

struct MenuRow {
  std::u16string name;
  uint16_t entry;  // In the boot-now list.
};

class TextBootMenu {
 public:
  explicit TextBootMenu(std::vector<MenuRow> rows)
      : rows_(std::move(rows)), visible_(std::min(rows_.size(), kMostRows)) {}

  // The entry chosen, or none for Esc.
  std::optional<uint16_t> Run() {
    Draw();
    ResetKeyboard();
    for (;;) {
      KeyRecord key;
      if (IsError(WaitForKey(key))) return std::nullopt;
      if (key.scan_code == SCAN_ESC) return std::nullopt;
      if (key.character == CHAR_CARRIAGE_RETURN) return rows_[current_].entry;
      if (key.scan_code == SCAN_UP) MoveUp();
      if (key.scan_code == SCAN_DOWN) MoveDown();
    }
  }

 private:
  size_t Top() const { return current_ - highlight_; }

  void MoveUp() {
    if (current_ == 0) return;
    --current_;
    if (highlight_ > 0) --highlight_;
    Draw();
  }

  void MoveDown() {
    if (current_ + 1 >= rows_.size()) return;
    ++current_;
    if (highlight_ + 1 < visible_) ++highlight_;
    Draw();
  }

  void Draw() const {
    DrawStringAt(kTitleColumn, kTitleBox.row + 1, kTitle, kBright);
    DrawBox(kTitleBox);
    const CellRect list{kTitleBox.column, kListBoxRow, kTitleBox.width, visible_ + 2};
    for (size_t row = 0; row < visible_; ++row) {
      const size_t screen_row = kFirstRow + row;
      DrawStringAt(kListColumn, screen_row, std::u16string(kRowBlank, u' '), kNormal);
      DrawStringAt(kListColumn, screen_row, rows_[Top() + row].name,
                   row == highlight_ ? kBright : kNormal);
    }
    DrawBox(list);
    if (ScreenRows() > kListBoxRow) {
      DrawStringAt(kLeftJointColumn, kListBoxRow, std::u16string(1, kLeftJoint), kKeepAttribute);
      DrawStringAt(kRightJointColumn, kListBoxRow, std::u16string(1, kRightJoint), kKeepAttribute);
    }
    if (rows_.size() > kMostRows) {
      const size_t last_row = kFirstRow + visible_ - 1;
      DrawStringAt(kMarkerColumn, kFirstRow, std::u16string(1, Top() > 0 ? kMoreAbove : u' '),
                   kNormal);
      DrawStringAt(kMarkerColumn, last_row,
                   std::u16string(1, Top() + visible_ < rows_.size() ? kMoreBelow : u' '), kNormal);
    }
    MarkRowsDirty(kTitleBox.row, kListBoxRow + visible_ + 1);
    FlushScreen();
  }

  std::vector<MenuRow> rows_;
  size_t visible_;
  size_t current_ = 0;
  size_t highlight_ = 0;
};

std::vector<MenuRow> ListedRows() {
  std::vector<MenuRow> rows;
  const std::vector<BootNowEntry>& entries = BootNow().entries;
  for (size_t index = 0; index < entries.size(); ++index) {
    if (!entries[index].name) continue;
    rows.push_back({ShortenBootName(*entries[index].name), static_cast<uint16_t>(index)});
  }
  return rows;
}

}  // namespace

std::u16string ShortenBootName(std::u16string_view name) {
  if (name.size() <= kLongestName) return std::u16string(name);
  return std::u16string(name.substr(0, kShortenedTo)) + u"...";
}

void ShowTextBootMenu() {
  if (!uefi::TextOutput::Console()) return;
  // The menu is drawn in whatever mode the console keeps.
  IgnoreError(SetTextMode());
  ClearGraphicsScreen();
  ClearScreen();
  std::vector<MenuRow> rows = ListedRows();
  BootNowList& list = BootNow();
  const std::optional<uint16_t> chosen =
      rows.empty() ? std::nullopt : TextBootMenu(std::move(rows)).Run();
  list.selected = chosen;
  if (!chosen) engine::RunHook(engine::BeforeBootHook);
}

}  // namespace vorn::post
