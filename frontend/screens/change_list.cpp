#include "frontend/screens/change_list.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/forms/ifr/opcode.h"
#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/condition_question.h"
#include "engine/variables/conditions.h"
#include "engine/variables/control_values.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/menu/special_controls.h"
#include "platform/base/bytes.h"
#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/protocols/board_forms.h"
#include "toolkit/editors/option_tags.h"

namespace vorn::frontend {
namespace {

using vorn::ControlType;

// The board's second form set, whose settings are listed too.
constexpr EFI_GUID kBoardToolsFormSetGuid = "B04535E3-3004-4946-9EB7-149428983053"_guid;
// The board's readouts, tools and lists, whose values are not settings.
constexpr std::array<EFI_FORM_ID, 11> kUnlistedForms{10076, 10005, 10075, 10355, 10039, 10025,
                                                     10022, 10023, 10024, 10259, 10275};
constexpr uint16_t kNotSpecial = 0xFFFE;
constexpr size_t kNumberBlock = sizeof(uint64_t);

// Taken once per boot: a second entry into setup still lists what changed since the first.
struct EntrySnapshot {
  std::optional<engine::VariableCache> values;
};

// What the save hands on is listed: the board's settings and every other driver's.
bool IsListedPage(const engine::PageInfo& page) {
  if (!page.handle || page.form_id == 0) return false;
  const auto& sets = engine::Tables().form_set_guid_list;
  if (page.form_set_index >= sets.size()) return true;
  const EFI_GUID& guid = sets[page.form_set_index].guid;
  if (guid != kBoardFormSetGuid && guid != kBoardToolsFormSetGuid) return true;
  return std::ranges::find(kUnlistedForms, page.form_id) == kUnlistedForms.end();
}

bool IsShownSetting(const engine::ControlInfo& control) {
  switch (control.type) {
    case ControlType::kOneOf:
    case ControlType::kCheckbox:
    case ControlType::kNumeric:
    case ControlType::kString: break;
    default: return false;
  }
  if (control.condition.empty()) return true;
  const engine::ConditionCode code = engine::EvaluateControlCondition(control);
  return code == engine::ConditionCode::kNone || code == engine::ConditionCode::kGrayedOut;
}

bool IsListedControl(const engine::ControlInfo& control) {
  return IsShownSetting(control) && engine::GetConditionCompareValue(control) == kNotSpecial;
}

// A list question stands for a drop-down for each place of an order, the boot order among them,
// and each place is listed as the page shows it. Commands and the delete questions are no settings.
std::vector<ControlPtr> ListedRowsOf(const ControlPtr& control) {
  if (IsListedControl(*control)) return {control};
  if (control->type != ControlType::kOneOf || !IsListControl(*control)) return {};
  std::vector<ControlPtr> rows = ExpandSpecialControl(*control);
  std::erase_if(rows, [](const ControlPtr& row) { return !IsShownSetting(*row); });
  return rows;
}

// Bytes beyond the value read as zero; a failed read gives all zeros.
Bytes ReadValue(engine::VariableCache& cache, const engine::ControlInfo& control, size_t size) {
  Bytes value(std::max(size, kNumberBlock), 0);
  const size_t width = engine::GetControlStorageWidth(control);
  if (IsError(engine::GetVariableValueFrom(
          cache, control.variable_index, engine::GetQuestionOffset(control),
          MutableByteSpan(value).first(std::min(width, value.size())))))
    std::ranges::fill(value, 0);
  return value;
}

Bytes ReadCurrent(const engine::ControlInfo& control, size_t size) {
  return ReadValue(engine::Variables().cache, control, size);
}

uint64_t AsNumber(const Bytes& value) {
  uint64_t number = 0;
  std::copy_n(value.begin(), kNumberBlock, reinterpret_cast<uint8_t*>(&number));
  return number;
}

// A value that no option has counts as the first option's.
size_t GetOneOfValueIndex(const engine::OptionList& list, uint64_t value) {
  const auto option = std::ranges::find(list.options, value, &engine::Option::value);
  return option == list.options.end() ? 0 : static_cast<size_t>(option - list.options.begin());
}

// As the drop-down shows it: without the text console's colour codes, of a tagged option only the
// text that the tag says, and without the blanks that some names end in.
std::u16string PlainOptionText(std::u16string_view option) {
  const auto tag = toolkit::ReadColorTag(option);
  std::u16string text = StripColorEscapes(tag && !tag->text.empty() ? tag->text : option);
  text.erase(std::min(text.find_last_not_of(u' ') + 1, text.size()));
  return text;
}

std::u16string OptionText(const engine::OptionList& list, uint64_t value) {
  return PlainOptionText(
      engine::HiiText(list.handle, list.options[GetOneOfValueIndex(list, value)].string_id));
}

struct ValuePair {
  std::u16string before;
  std::u16string now;
};

ValuePair ValueTexts(engine::VariableCache& entry, const engine::ControlInfo& control) {
  const size_t width = engine::GetControlStorageWidth(control);
  switch (control.type) {
    case ControlType::kNumeric: {
      const uint8_t display = engine::Opcode(control.opcode).As<EFI_IFR_NUMERIC>().Flags;
      return {FormatNumberText(AsNumber(ReadValue(entry, control, width)), width, display),
              FormatNumberText(AsNumber(ReadCurrent(control, width)), width, display)};
    }
    case ControlType::kString: {
      const size_t block = width / sizeof(char16_t) * sizeof(char16_t) + sizeof(char16_t);
      return {Ucs2FromBytes(ReadValue(entry, control, block)),
              Ucs2FromBytes(ReadCurrent(control, block))};
    }
    default: {
      const engine::OptionList list = engine::GetOptionList(control);
      if (list.options.empty()) return {};
      return {OptionText(list, AsNumber(ReadValue(entry, control, width))),
              OptionText(list, AsNumber(ReadCurrent(control, width)))};
    }
  }
}

void TrimLeadingBlanks(std::u16string& text) {
  text.erase(0, std::min(text.find_first_not_of(u' '), text.size()));
}

std::u16string TrimmedPrompt(const engine::ControlInfo& control) {
  std::u16string prompt = GetControlPrompt(control);
  const size_t last = prompt.find_last_not_of(u' ');
  prompt.erase(last == std::u16string::npos ? 0 : last + 1);
  TrimLeadingBlanks(prompt);
  return prompt;
}

bool IsLineInChangeList(const std::vector<std::u16string>& lines, const std::u16string& line) {
  return std::ranges::find(lines, line) != lines.end();
}

}  // namespace

void TakeSetupEntryValues() {
  std::optional<engine::VariableCache>& values = Global<EntrySnapshot>().values;
  if (!values) values = engine::Variables().cache;
}

engine::VariableCache& SetupEntryValues() {
  std::optional<engine::VariableCache>& values = Global<EntrySnapshot>().values;
  if (!values) values.emplace();
  return *values;
}

std::u16string FormatNumberText(uint64_t value, size_t width, uint8_t display) {
  const size_t bits = std::min(width, kNumberBlock) * kBitsPerByte;
  if (bits != 0 && bits < kNumberBlock * kBitsPerByte) value &= (uint64_t{1} << bits) - 1;
  switch (display & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_UINT_HEX: return ValueToDigits(value, 16);
    case EFI_IFR_DISPLAY_INT_DEC: {
      if (bits == 0) return ValueToDigits(value);
      const uint64_t sign = uint64_t{1} << (bits - 1);
      if ((value & sign) == 0) return ValueToDigits(value);
      // Two's complement within the width: the magnitude is the distance to 2^bits.
      const uint64_t magnitude = (~value + 1) & (sign | (sign - 1));
      return u"-" + ValueToDigits(magnitude);
    }
    default: return ValueToDigits(value);
  }
}

std::vector<std::u16string> BuildChangeList(engine::VariableCache& entry) {
  std::vector<std::u16string> lines;
  for (const auto& page : engine::LivePages()) {
    if (!IsListedPage(*page)) continue;
    for (const auto& control : page->controls) {
      if (!control) continue;
      for (const ControlPtr& row : ListedRowsOf(control)) {
        const ValuePair values = ValueTexts(entry, *row);
        if (values.before == values.now) continue;
        std::u16string line =
            WideSPrint(u"%s [%s]->[%s]", TrimmedPrompt(*row), StripColorEscapes(values.before),
                       StripColorEscapes(values.now));
        if (!IsLineInChangeList(lines, line)) lines.push_back(std::move(line));
      }
    }
  }
  return lines;
}

bool IsListedSetting(const engine::ControlInfo& control) { return IsListedControl(control); }

std::u16string SettingPrompt(const engine::ControlInfo& control) { return TrimmedPrompt(control); }

std::u16string CurrentValueText(const engine::ControlInfo& control) {
  return ValueTexts(SetupEntryValues(), control).now;
}

Bytes FormatEventLog(const EFI_TIME& stamp, const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> texts{WideSPrint(u"[%02d/%02d/%02d %02d:%02d:%02d]", stamp.Year,
                                               stamp.Month, stamp.Day, stamp.Hour, stamp.Minute,
                                               stamp.Second)};
  texts.insert(texts.end(), lines.begin(), lines.end());
  Bytes log;
  for (const std::u16string& text : texts) {
    for (const char16_t c : text) {
      log.push_back(static_cast<uint8_t>(c));
      log.push_back(static_cast<uint8_t>(c >> kBitsPerByte));
    }
    log.insert(log.end(), sizeof(char16_t), 0);
  }
  return log;
}

std::vector<std::u16string> ParseEventLog(ByteSpan log) {
  std::vector<std::u16string> texts;
  std::u16string text;
  for (size_t at = 0; at + 1 < log.size(); at += sizeof(char16_t)) {
    const auto c = static_cast<char16_t>(log[at] | log[at + 1] << kBitsPerByte);
    if (c != 0) {
      text.push_back(c);
      continue;
    }
    if (!text.empty()) texts.push_back(std::move(text));
    text.clear();
  }
  if (!text.empty()) texts.push_back(std::move(text));
  return texts;
}

}  // namespace vorn::frontend
