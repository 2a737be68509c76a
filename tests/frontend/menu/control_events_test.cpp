// What the control events do on an engine of their own: where a link leads when its driver is
// asked first, and what the clock dialog's fields are held to before the clock is set.
#include "frontend/menu/control_events.h"

#include <gmock/gmock.h>

#include "frontend/menu/engine_commit.h"
#include "frontend/menu/menu_node.h"
#include "frontend/menu/ports.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/ports/idle_ports.h"

namespace vorn::frontend {
namespace {

using namespace tools::forms;

struct Pages : test::IdlePages {
  void ShowSetupPage(PageId page) override { shown.push_back(page); }

  std::vector<PageId> shown;
};

class Links : public test::EngineTest {
 protected:
  Pages& pages = BindPort<PagesPort, Pages>();
};

// A driver that is asked about its link and refuses keeps the user on the link's own page; one
// that agrees, or does not answer for it, lets the link open its page.
TEST_F(Links, AnInteractiveLinkOpensItsPageUnlessItsDriverRefuses) {
  constexpr EFI_QUESTION_ID kLink = 0x1234;
  test::TestDriver& driver = AddDriver(FormSet{
      .guid = "6B1F0E2A-48C7-4D35-A9E1-2F7C5D8B3A60"_guid,
      .title = "Driver",
      .forms = {
          Form{
              1, "First", {Ref{.prompt = "Onward", .id = kLink, .form = 2, .flags = kInteractive}}},
          Form{2, "Second", {Subtitle{"There"}}}}});
  OpenSetup();
  const engine::ControlInfo& link = Control(u"Onward");
  EngineItem prompt(EngineItem::Role::kPrompt, std::make_shared<engine::ControlInfo>(link));
  const struct {
    EFI_STATUS answer;
    PageId opened;
  } cases[] = {
      {EFI_SUCCESS, link.destination_page_id},
      {EFI_UNSUPPORTED, link.destination_page_id},
      {EFI_ACCESS_DENIED, link.page_id},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<uint64_t>(c.answer));
    driver.on_call = [&](const test::DriverCall& call) {
      return call.question_id == kLink ? c.answer : EFI_SUCCESS;
    };
    pages.shown.clear();
    CommitControlEvent(prompt, {toolkit::EventCode::kCommitted});
    EXPECT_THAT(pages.shown, testing::ElementsAre(c.opened));
  }
  EXPECT_NE(link.destination_page_id, link.page_id);
}

// A locked link is shown greyed and is passed over by the focus; an open one takes it.
TEST_F(Links, ALockedLinkNeitherTakesTheFocusNorLooksAsIfItActed) {
  AddDriver(FormSetOf({Ref{.prompt = "Open", .form = 1},
                       Ref{.prompt = "Locked", .form = 1, .flags = kReadOnly},
                       Action{.prompt = "Locked action", .flags = kInteractive | kReadOnly}}));
  OpenSetup();
  MenuNode page({1, kNoItem, toolkit::FactoryType::kVerticalList});
  const auto prompt_of = [&](std::u16string_view prompt) -> MenuItemDescriptor& {
    auto item = std::make_shared<EngineItem>(
        EngineItem::Role::kPrompt, std::make_shared<engine::ControlInfo>(Control(prompt)));
    return page.Add({2, kNoItem, toolkit::FactoryType::kButton}, item).descriptor();
  };
  MenuItemDescriptor& open = prompt_of(u"Open");
  EXPECT_TRUE(open.IsFocusable());
  EXPECT_EQ(open.GetDescriptorCondition(), toolkit::ControlState::kNormal);
  for (const std::u16string_view locked : {u"Locked", u"Locked action"}) {
    MenuItemDescriptor& prompt = prompt_of(locked);
    EXPECT_FALSE(prompt.IsFocusable());
    EXPECT_EQ(prompt.GetDescriptorCondition(), toolkit::ControlState::kGreyed);
  }
}

struct Limit {
  const char* name;
  EFI_TIME edited;
  EFI_TIME kept;
};

constexpr EFI_TIME Time(uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 12,
                        uint8_t minute = 30, uint8_t second = 15) {
  return {
      .Year = year, .Month = month, .Day = day, .Hour = hour, .Minute = minute, .Second = second};
}

TEST(LimitEditedTime, KeepsWhatTheClockCanHoldAndCutsTheRest) {
  const Limit limits[] = {
      {"as it is", Time(2024, 6, 15), Time(2024, 6, 15)},
      {"year after the last", Time(2100, 6, 15), Time(2097, 6, 15)},
      {"year before the first", Time(1990, 6, 15), Time(1998, 6, 15)},
      {"day 31, then February", Time(2023, 2, 31), Time(2023, 2, 28)},
      {"day 31, then February of a leap year", Time(2024, 2, 31), Time(2024, 2, 29)},
      {"29 February, then a common year", Time(2025, 2, 29), Time(2025, 2, 28)},
      {"29 February, then a year past the last", Time(2100, 2, 29), Time(2097, 2, 28)},
      {"month 13 and day 0", Time(2024, 13, 0), Time(2024, 12, 1)},
      {"month 0", Time(2024, 0, 31), Time(2024, 1, 31)},
      {"hour 24, minute and second 60", Time(2024, 6, 15, 24, 60, 60), Time(2024, 6, 15, 0, 0, 0)},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.name);
    EFI_TIME time = limit.edited;
    LimitEditedTime(time);
    EXPECT_EQ(time.Year, limit.kept.Year);
    EXPECT_EQ(time.Month, limit.kept.Month);
    EXPECT_EQ(time.Day, limit.kept.Day);
    EXPECT_EQ(time.Hour, limit.kept.Hour);
    EXPECT_EQ(time.Minute, limit.kept.Minute);
    EXPECT_EQ(time.Second, limit.kept.Second);
  }
}

}  // namespace
}  // namespace vorn::frontend
