// The GPU Census page on the board: a row for each graphics slot, from the cards seated in it.
#include "frontend/screens/gpu_census.h"

#include <gmock/gmock.h>

#include "board/graphics_slots/graphics_slots.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/screens/setup_pages.h"
#include "platform/base/text.h"
#include "platform/protocols/board_forms.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/text/tooltip.h"

namespace vorn::test {
namespace {

using frontend::MenuNode;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr std::string_view kWarning = "This slot is not the best one for the cards installed.";

class GpuCensus : public SetupOnBoard {
 protected:
  void OpenWith(const board::GraphicsCards& cards) {
    firmware.variables().Put(board::kGraphicsCardsVariable, AsBytes(cards));
    EnterSetup();
    const frontend::PagePtr page = frontend::FindBoardPage(board_form::kGpuCensus);
    ASSERT_NE(page, nullptr);
    frontend::SelectPageById(page->page_id);
    Settle();
  }

  // The texts of each slot's row, in order.
  static std::vector<std::vector<std::string>> SlotTexts() {
    std::vector<std::vector<std::string>> slots;
    MenuNode* page = frontend::CurrentPageNode();
    if (!page) return slots;
    constexpr frontend::ItemId kSlotRow = frontend::gpu_census::kSlotRow;
    page->ForEachNode([&](MenuNode& node) {
      if (node.id() != kSlotRow || node.parent()->id() == kSlotRow) return;
      std::vector<std::string>& texts = slots.emplace_back();
      node.ForEachNode([&](MenuNode& part) {
        auto* item = dynamic_cast<frontend::FrontEndItem*>(&part.descriptor());
        if (!item) return;
        const toolkit::Value value = item->GetDescriptorValue();
        if (const auto* text = std::get_if<std::u16string>(&value); text && !text->empty())
          texts.push_back(Narrow(*text));
      });
    });
    return slots;
  }

  static std::string TooltipText() {
    const auto* tooltip = toolkit::ControllerAs<toolkit::CTooltip>(
        toolkit::CRenderManager::GetInstance().GetTooltipView());
    return tooltip && tooltip->view().IsVisible() ? Narrow(tooltip->GetText()) : "";
  }
};

TEST_F(GpuCensus, ACardInTheSecondSlotIsMisplacedAndItsButtonSaysWhereItBelongs) {
  OpenWith({0, 0x10DE, 0});
  const auto slots = SlotTexts();
  ASSERT_EQ(slots.size(), 3U);
  EXPECT_THAT(slots[0], ElementsAre("Slot: PCIEX16_1", "NO VGA Card"));
  EXPECT_THAT(slots[1], ElementsAre("Slot: PCIEX16_2", "Card: NVIDIA GPU",
                                    "Type: running at x8 Native", kWarning, "Which slot?"));
  EXPECT_THAT(slots[2], ElementsAre("Slot: PCIEX16_3", "NO VGA Card"));

  // The button is the only thing on the page, after the two settings, that takes the focus.
  EXPECT_EQ(TooltipText(), "");
  for (int step = 0; step < 6 && TooltipText().empty(); ++step) Press(ScanKey(SCAN_UP));
  EXPECT_EQ(TooltipText(), "Install the graphics card in PCIEX16_1 or PCIEX16_2 slot.");
  Settle();
  SaveScreenshot(firmware.display(), "gpu_census_misplaced");
}

TEST_F(GpuCensus, CardsWhereTheyBelongGetNoWarning) {
  OpenWith({0x1002, 0x10DE, 0});
  const auto slots = SlotTexts();
  ASSERT_EQ(slots.size(), 3U);
  EXPECT_THAT(slots[0],
              ElementsAre("Slot: PCIEX16_1", "Card: AMD GPU", "Type: running at x16 Native"));
  EXPECT_THAT(slots[1],
              ElementsAre("Slot: PCIEX16_2", "Card: NVIDIA GPU", "Type: running at x8 Native"));
  for (const auto& slot : slots) EXPECT_THAT(slot, Not(Contains(kWarning)));
}

TEST_F(GpuCensus, WithoutCardsEachSlotSaysSoAndOffersNoButton) {
  OpenWith({});
  const auto slots = SlotTexts();
  ASSERT_EQ(slots.size(), 3U);
  for (size_t i = 0; i < slots.size(); ++i)
    EXPECT_THAT(slots[i], ElementsAre("Slot: PCIEX16_" + std::to_string(i + 1), "NO VGA Card"));
}

// The page is made anew at each visit, so that its rows read the slots of the moment.
TEST_F(GpuCensus, EachVisitMakesTheSlotRowsAnew) {
  OpenWith({0x1002, 0, 0});
  constexpr frontend::ItemId kSlotRow = frontend::gpu_census::kSlotRow;
  const auto first_row = [] {
    MenuNode* page = frontend::CurrentPageNode();
    return page ? page->FindNodeById(kSlotRow) : nullptr;
  };
  const toolkit::Weak<MenuNode> earlier = first_row();
  ASSERT_TRUE(earlier);
  frontend::SelectPageById(frontend::FindBoardPage(board_form::kMain)->page_id);
  frontend::SelectPageById(frontend::FindBoardPage(board_form::kGpuCensus)->page_id);
  Settle();
  EXPECT_FALSE(earlier);
  ASSERT_TRUE(first_row());
  const auto slots = SlotTexts();
  ASSERT_EQ(slots.size(), 3U);
  EXPECT_THAT(slots[0],
              ElementsAre("Slot: PCIEX16_1", "Card: AMD GPU", "Type: running at x16 Native"));
}

}  // namespace
}  // namespace vorn::test
