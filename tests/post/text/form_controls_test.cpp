// The other questions and statements of a driver's form in the text setup: ordered lists, texts,
// actions and reset buttons, subtitles, and the help beside them.

#include "engine/variables/ports.h"
#include "platform/base/port.h"
#include "platform/protocols/order_variables.h"
#include "post/text/app/control_factory.h"
#include "post/text/app/line_controls.h"
#include "post/text/app/memo.h"
#include "post/text/app/ordered_list_control.h"
#include "tests/ports/idle_ports.h"
#include "tests/post/text/question_fixture.h"
#include "tools/forms/engine_variables.h"

namespace vorn::post {
namespace {

using namespace tools::forms;

struct Orders {
  uint8_t order[4];
  uint8_t flag;
  uint8_t level;
};
const Store<Orders> kOrders{
    {.name = u"Orders", .guid = "5B1E8C2D-7A43-4F96-A0D1-3C9E62B7F814"_guid}};

class FormControlsTest : public test::EngineTest {
 protected:
  FormControlsTest() {
    EXPECT_OK(AllocateScreenBuffers());
    SetScreenSize(kMaxScreenColumns, kMaxScreenRows);
  }

  test::TestDriver& Open(Items items, Bytes values) {
    test::TestDriver& driver = AddDriver(FormSetOf(std::move(items)));
    driver.buffers[u"Orders"] = std::move(values);
    OpenSetup();
    return driver;
  }

  static Bytes Stored(size_t offset, size_t size) {
    Bytes bytes(size);
    EXPECT_OK(engine::GetVariableValue(Control(u"Boot Priority").variable_index, offset, bytes));
    return bytes;
  }

  static std::u16string Row(size_t row) { return test::ScreenRowText(row); }

  static TextAction Key(uint16_t scan_code, char16_t character = 0) {
    TextAction action;
    action.kind = InputKind::kKey;
    action.key.scan_code = scan_code;
    action.key.character = character;
    return action;
  }
};

const OrderedList kPriority{.prompt = "Boot Priority",
                            .storage = kOrders[&Orders::order],
                            .options = {{"Disk", 1}, {"Network", 2}, {"Stick", 3}}};

TEST_F(FormControlsTest, AnOrderedListShowsTheStoredOrderAndWritesItsMovesOnEsc) {
  Open({kPriority}, {3, 1, 2, 0, 0, 0});
  auto list = test::MakeQuestion<OrderedListControl>(u"Boot Priority", 20);
  list->SetPosition(2, 3);
  ASSERT_OK(list->Draw());
  EXPECT_EQ(list->Height(), 3u);
  EXPECT_NE(Row(3).find(u"[Stick]"), std::u16string::npos);
  EXPECT_NE(Row(4).find(u"[Disk]"), std::u16string::npos);
  EXPECT_NE(Row(5).find(u"[Network]"), std::u16string::npos);

  ASSERT_OK(list->HandleAction(Key(0, u'\r')));
  EXPECT_TRUE(list->PopupOpen());
  ASSERT_OK(list->HandleAction(Key(SCAN_UP)));  // The highlight goes round, as in every list.
  EXPECT_EQ(list->selected(), 2u);
  ASSERT_OK(list->HandleAction(Key(SCAN_DOWN)));
  EXPECT_EQ(list->selected(), 0u);
  ASSERT_OK(list->HandleAction(Key(0, u'+')));  // The first cannot go higher.
  EXPECT_EQ(list->selected(), 0u);
  ASSERT_OK(list->HandleAction(Key(0, u'-')));
  EXPECT_EQ(list->selected(), 1u);
  EXPECT_EQ(Stored(0, 4), (Bytes{3, 1, 2, 0}));  // Nothing is written while the list is open.
  ASSERT_OK(list->HandleAction(Key(SCAN_ESC)));
  EXPECT_FALSE(list->PopupOpen());
  EXPECT_EQ(Stored(0, 5), (Bytes{1, 3, 2, 0, 0}));
}

TEST_F(FormControlsTest, DraggingTheHighlightedOptionUpMovesItOnePlaceAnEvent) {
  constexpr uint32_t kButtonDown = 6;
  Open({kPriority}, {1, 2, 3, 0, 0, 0});
  auto list = test::MakeQuestion<OrderedListControl>(u"Boot Priority", 20);
  ASSERT_OK(list->HandleAction(Key(0, u'\r')));
  ASSERT_OK(list->HandleAction(Key(SCAN_DOWN)));
  ASSERT_OK(list->HandleAction(Key(SCAN_DOWN)));
  const CellRect box = list->popup_area();
  auto drag = [&](size_t row) { return test::ClickAt(*list, box.column + 2, row, kButtonDown); };
  ASSERT_OK(drag(box.row + 3));  // On "Stick": the drag starts.
  ASSERT_OK(drag(box.row + 2));
  EXPECT_EQ(list->selected(), 1u);
  ASSERT_OK(drag(box.row + 1));
  EXPECT_EQ(list->selected(), 0u);
  ASSERT_OK(list->HandleAction(Key(0, u'\r')));
  EXPECT_EQ(Stored(0, 4), (Bytes{3, 1, 2, 0}));
}

TEST_F(FormControlsTest, AStoredOrderLongerThanTheOptionsIsReadOnlyAsFarAsItsContainers) {
  // Two options in four places, the last two naming options that are not there.
  Open({OrderedList{.prompt = "Boot Priority",
                    .storage = kOrders[&Orders::order],
                    .options = {{"Disk", 1}, {"Network", 2}}}},
       {2, 9, 9, 9, 0, 0});
  auto list = test::MakeQuestion<OrderedListControl>(u"Boot Priority", 20);
  ASSERT_EQ(list->options().size(), 2u);
  EXPECT_EQ(list->options()[0].value, 2u);
  ASSERT_OK(list->HandleAction(Key(0, u'\r')));
  ASSERT_OK(list->HandleAction(Key(0, u'\r')));
  EXPECT_EQ(Stored(0, 4), (Bytes{2, 1, 0, 0}));
}

TEST_F(FormControlsTest, AListWhoseOptionsAreAllSuppressedShowsAndWritesNothing) {
  Open({OrderedList{
           .prompt = "Boot Priority",
           .storage = kOrders[&Orders::order],
           .options = {{.text = "Disk", .value = 1, .suppress_if = kOrders[&Orders::flag] == 0},
                       {.text = "Stick", .value = 2, .suppress_if = kOrders[&Orders::flag] == 0}}}},
       {2, 1, 0, 0, 0, 0});
  auto list = test::MakeQuestion<OrderedListControl>(u"Boot Priority", 20);
  list->SetPosition(2, 3);
  ASSERT_OK(list->Draw());
  EXPECT_TRUE(list->options().empty());
  EXPECT_EQ(Row(3).find(u"["), std::u16string::npos);
  EXPECT_EQ(list->HandleAction(Key(0, u'\r')), EFI_UNSUPPORTED);
  EXPECT_EQ(Stored(0, 4), (Bytes{2, 1, 0, 0}));
}

// The boot manager's orders take one option number for one place, as the boot pages' questions
// give them; it swaps the number with the one that held the place.
struct PlaceByPlace : test::IdleLoadOptions {
  Result<Bytes> SetBootOrderItem(uint16_t number, size_t offset) override {
    places.push_back(offset);
    OptionOrder order = ParseOptionOrder(engine::GetCachedVariable(VariableIndex::kBootOrder));
    const size_t place = offset / sizeof(uint16_t);
    if (place >= order.size()) return EFI_INVALID_PARAMETER;
    std::ranges::replace(order, number, order[place]);
    order[place] = number;
    return ToBytes(AsBytes(order));
  }
  std::vector<size_t> places;
};

TEST_F(FormControlsTest, AMoveInTheBootOrderIsSetPlaceByPlace) {
  auto& manager = BindPort<engine::LoadOptionsPort, PlaceByPlace>();
  firmware.variables().Put(kBootOrderVariable, Bytes{3, 0, 1, 0, 2, 0});
  VarStore boot_order = EngineVariable(VariableIndex::kBootOrder);
  boot_order.size = 3 * sizeof(uint16_t);
  Open({OrderedList{.prompt = "Boot Priority",
                    .storage = boot_order.At<uint16_t[3]>(0),
                    .options = {{"Disk", 1}, {"Network", 2}, {"Stick", 3}}}},
       {});
  auto list = test::MakeQuestion<OrderedListControl>(u"Boot Priority", 20);
  ASSERT_EQ(list->options()[0].value, 3u);
  ASSERT_OK(list->HandleAction(Key(0, u'\r')));
  ASSERT_OK(list->HandleAction(Key(0, u'-')));
  ASSERT_OK(list->HandleAction(Key(SCAN_ESC)));
  // Given the whole order at once, the manager would have put only its first number in place.
  EXPECT_EQ(manager.places, (std::vector<size_t>{0, 2, 4}));
  EXPECT_EQ(engine::GetCachedVariable(VariableIndex::kBootOrder), (Bytes{1, 0, 3, 0, 2, 0}));
}

TEST_F(FormControlsTest, LockedQuestionsRefuseEveryEdit) {
  Open({OrderedList{.prompt = "Boot Priority",
                    .storage = kOrders[&Orders::order],
                    .options = {{"Disk", 1}, {"Network", 2}},
                    .flags = kReadOnly},
        Action{.prompt = "Rescan", .flags = kInteractive | kReadOnly | kResetRequired}},
       {1, 2, 0, 0, 0, 0});
  auto list = test::MakeQuestion<OrderedListControl>(u"Boot Priority", 20);
  EXPECT_EQ(list->HandleAction(Key(0, u'\r')), EFI_UNSUPPORTED);
  EXPECT_FALSE(list->PopupOpen());

  auto action = test::MakeQuestion<ActionControl>(u"Rescan", 20);
  EXPECT_EQ(action->HandleAction(Key(0, u'\r')), EFI_UNSUPPORTED);
  EXPECT_FALSE(engine::Variables().defaults_loaded_flag);
}

TEST_F(FormControlsTest, AResetButtonLoadsItsDefaultsIntoTheCacheOnly) {
  test::TestDriver& driver = Open(
      {Checkbox{.prompt = "Flag", .storage = kOrders[&Orders::flag], .standard = 1},
       Numeric{.prompt = "Level", .storage = kOrders[&Orders::level], .maximum = 9, .standard = 4},
       ResetButton{.prompt = "Defaults"}},
      {0, 0, 0, 0, 0, 0});
  // Locked, it refuses as the questions do.
  auto locked_record = std::make_shared<engine::ControlInfo>(Control(u"Defaults"));
  locked_record->flags.Set(ControlFlag::kReadOnly);
  ResetButtonControl locked(locked_record);
  EXPECT_TRUE(locked.SetFocus(true));
  EXPECT_EQ(locked.HandleAction(Key(0, u'\r')), EFI_UNSUPPORTED);
  EXPECT_EQ(Value(u"Flag"), 0u);

  auto button = test::MakeQuestion<ResetButtonControl>(u"Defaults", 20);
  EXPECT_EQ(button->HandleAction(Key(0, u'x')), EFI_UNSUPPORTED);
  ASSERT_OK(button->HandleAction(Key(0, u'\r')));
  EXPECT_EQ(Value(u"Flag"), 1u);
  EXPECT_EQ(Value(u"Level"), 4u);
  EXPECT_EQ(driver.buffers[u"Orders"][4], 0);
}

TEST_F(FormControlsTest, AnActionRoutesAndMarksTheResetAndATextIsNeverFocused) {
  Open({Action{.prompt = "Rescan", .flags = kInteractive | kResetRequired},
        Label{.prompt = "Firmware", .value = "1.04"}},
       {});
  auto action = test::MakeQuestion<ActionControl>(u"Rescan", 20);
  ASSERT_OK(action->HandleAction(Key(0, u'\r')));
  EXPECT_TRUE(engine::Variables().defaults_loaded_flag);

  std::shared_ptr<const engine::ControlInfo> text;
  for (const auto& record : engine::LiveControls()) {
    if (record->type == ControlType::kText) text = record;
  }
  ASSERT_TRUE(text);
  TextControl label(text);
  EXPECT_FALSE(label.SetFocus(true));
  label.SetDimensions(60, 1);
  label.SetPosition(2, 7);
  ASSERT_OK(label.Draw());
  EXPECT_NE(Row(7).find(u"Firmware"), std::u16string::npos);
  EXPECT_NE(Row(7).find(u"1.04"), std::u16string::npos);
}

TEST_F(FormControlsTest, LongHelpScrollsLineByLineAndNoFurther) {
  std::string help;
  for (int line = 1; line <= 16; ++line) help += "Line " + std::to_string(line) + "\n";
  Open({Checkbox{.prompt = "Flag", .help = help, .storage = kOrders[&Orders::flag]}}, {});
  const engine::ControlInfo& flag = Control(u"Flag");
  Frame pane(kLargeScreenFrames[3], true);
  auto memo =
      std::make_unique<Memo>(flag.handle, flag.help_id, TextAttribute(EFI_BLUE, EFI_LIGHTGRAY));
  Memo& shown = *memo;
  EXPECT_EQ(shown.SetJustify(3), EFI_INVALID_PARAMETER);
  EXPECT_EQ(shown.justification(), TextAlignment::kLeft);
  pane.AddTextControl(std::move(memo));
  ASSERT_OK(pane.Draw());
  EXPECT_NE(Row(3).find(u"Line 1 "), std::u16string::npos);
  const size_t rows = shown.area().height;
  ASSERT_LT(rows, 16u);
  for (size_t i = 0; i < 16; ++i) ASSERT_OK(pane.HandleAction(Key(0, u'm')));
  EXPECT_EQ(shown.scroll_offset(), 16 - rows);
  EXPECT_NE(Row(3 + rows - 1).find(u"Line 16"), std::u16string::npos);
  ASSERT_OK(pane.HandleAction(Key(0, u'k')));
  EXPECT_EQ(shown.scroll_offset(), 16 - rows - 1);
}

}  // namespace
}  // namespace vorn::post
