#include "post/text/app/screen_layout.h"

#include "post/text/text_screen.h"

namespace vorn::post {
namespace {

constexpr size_t kSmallPromptColumn = 24;
constexpr size_t kLargePromptColumn = 37;

size_t prompt_column_width = kSmallPromptColumn;

}  // namespace

size_t PromptColumnWidth() { return prompt_column_width; }

void ApplyScreenLayout() {
  prompt_column_width =
      ScreenColumns() >= kMaxScreenColumns ? kLargePromptColumn : kSmallPromptColumn;
}

EFI_STATUS SetupScreenLayout() {
  const EFI_STATUS status = SetTextMode();
  ApplyScreenLayout();
  return status;
}

}  // namespace vorn::post
