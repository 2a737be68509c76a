#include "engine/variables/control_values.h"

#include <map>
#include <set>

#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/config_routing.h"
#include "engine/variables/refresh_hold.h"
#include "platform/base/byte_writer.h"
#include "platform/uefi/services.h"

namespace vorn::engine {
namespace {

// A link of another kind, which only ready-made controls can have.
constexpr auto kReadyMadeLink = ControlType{30};

// Their cached form is not their stored form, so only a whole save can write them.
constexpr IndexRange kConvertedVariables[] = {{1}, {7, 8}, {23}};

// EFI_QF_STORAGE_NORMAL means the question's variable.
uint8_t DateTimeStorage(const ControlInfo& control) {
  const Opcode opcode = control.opcode;
  return opcode ? opcode.As<EFI_IFR_DATE>().Flags & EFI_QF_STORAGE : EFI_QF_STORAGE_TIME;
}

EFI_STATUS GetCachedDateTime(const ControlInfo& control, EFI_TIME& time) {
  const size_t offset = GetQuestionOffset(control);
  if (control.type == ControlType::kDate) {
    const auto date = TRY(GetVariableValueAs<EFI_HII_DATE>(control.variable_index, offset));
    time.Year = date.Year;
    time.Month = date.Month;
    time.Day = date.Day;
    return EFI_SUCCESS;
  }
  const auto read = GetVariableValueAs<EFI_HII_TIME>(control.variable_index, offset);
  const EFI_HII_TIME value = read.ValueOr({});
  time.Hour = value.Hour;
  time.Minute = value.Minute;
  time.Second = value.Second;
  return read.status();
}

EFI_STATUS SetCachedDateTime(const ControlInfo& control, const EFI_TIME& time) {
  constexpr EFI_HII_DATE kLastDay{0, 12, 31};
  constexpr EFI_HII_TIME kLastSecond{23, 59, 59};

  EFI_TIME current{};
  // A date or time that cannot be read is checked as zero.
  IgnoreError(GetCachedDateTime(control, current));
  const auto field = [&](uint8_t EFI_TIME::* member, uint8_t maximum, uint8_t fallback) {
    if (time.*member <= maximum) return time.*member;
    return current.*member <= maximum ? current.*member : fallback;
  };
  const auto store = [&](const auto& value) {
    return SetVariableValue(control.variable_index, GetQuestionOffset(control), AsBytes(value));
  };
  if (control.type == ControlType::kDate) {
    return store(EFI_HII_DATE{time.Year, field(&EFI_TIME::Month, kLastDay.Month, 1),
                              field(&EFI_TIME::Day, kLastDay.Day, 1)});
  }
  return store(EFI_HII_TIME{field(&EFI_TIME::Hour, kLastSecond.Hour, 0),
                            field(&EFI_TIME::Minute, kLastSecond.Minute, 0),
                            field(&EFI_TIME::Second, kLastSecond.Second, 0)});
}

bool IsKeptByClock(const ControlInfo& control) {
  const bool is_date_time =
      control.type == ControlType::kDate || control.type == ControlType::kTime;
  return is_date_time && DateTimeStorage(control) != EFI_QF_STORAGE_NORMAL;
}

// The stored value in the form that the cache has it.
Result<Bytes> ReadAsCached(VariableIndex index) {
  VariableCache stored;
  stored.Replace(index, TRY(ReadVariableByIndex(index)));
  if (IsAmong(index, kConvertedVariables)) MarkDisabledEntries(stored);
  return ToBytes(stored[index]);
}

Result<Bytes> ReadStoredRange(VariableIndex index, size_t offset, size_t width) {
  const VariableInfo* variable = GetVariableInfo(index);
  if (!variable) return EFI_NOT_FOUND;
  if (IsRoutedVariable(index, *variable)) {
    if (offset + width > variable->size) return EFI_BAD_BUFFER_SIZE;
    Bytes value = TRY(ExtractVariableConfig(*variable, offset, width));
    value.resize(width);
    return value;
  }
  const auto stored = ReadAsCached(index);
  if (stored.status() == EFI_NOT_FOUND) return Bytes(width);
  TRY(stored.status());
  return ToBytes(TRY(ByteReader(*stored).Slice(offset, width)));
}

struct ValueRange {
  size_t offset;
  size_t width;
};

// The pages that one submit or discard has walked, so that links which lead round in a circle
// come to an end.
class VisitedPageList {
 public:
  bool IsPageVisited(PageId page) const { return pages_.contains(page); }
  void MarkPageVisited(PageId page) { pages_.insert(page); }

 private:
  std::set<PageId> pages_;
};

// The bytes of the questions on a page and on all that it leads to, by variable.
std::map<VariableIndex, std::vector<ValueRange>> RangesReachedFrom(PageId first) {
  std::map<VariableIndex, std::vector<ValueRange>> ranges;
  VisitedPageList visited;
  visited.MarkPageVisited(first);
  for (std::vector<PageId> waiting{first}; !waiting.empty();) {
    const auto page = GetPageInfo(waiting.back());
    waiting.pop_back();
    if (!page || !page->handle) continue;
    for (const auto& control : page->controls) {
      if (control->opcode.empty() || IsKeptByClock(*control)) continue;
      if (control->type == ControlType::kRef || control->type == kReadyMadeLink) {
        const PageId destination = control->destination_page_id;
        if (visited.IsPageVisited(destination)) continue;
        visited.MarkPageVisited(destination);
        waiting.push_back(destination);
      } else if (const size_t width = GetControlStorageWidth(*control)) {
        ranges[control->variable_index].push_back({GetQuestionOffset(*control), width});
      }
    }
  }
  std::erase_if(ranges, [](const auto& entry) {
    const VariableInfo* variable = GetVariableInfo(entry.first);
    return !variable || variable->flags.Has(VariableFlag::kEngineHeld);
  });
  return ranges;
}

EFI_STATUS SubmitRanges(VariableIndex index, std::span<const ValueRange> ranges) {
  Bytes stored = TRY(ReadVariableByIndex(index));
  FirstError error;
  for (const auto [offset, width] : ranges) {
    Bytes cached(width);
    const EFI_STATUS read = GetVariableValue(index, offset, cached);
    error.Note(IsError(read) ? read : WriteAt(stored, offset, cached));
  }
  const EFI_STATUS status = StoreVariable(index, stored);
  error.Note(status);
  if (IsError(status)) return error.status();
  // The page's bytes are the driver's now; the cache's others may still be changes to come.
  for (const auto [offset, width] : ranges) {
    const auto submitted = ByteReader(stored).Slice(offset, width);
    // The submitted range was just read from the same entry, so it fits.
    if (submitted) IgnoreError(Variables().cache.TakeStored(index, offset, *submitted));
  }
  return error.status();
}

EFI_STATUS DiscardRanges(VariableIndex index, std::span<const ValueRange> ranges) {
  const Bytes stored = TRY(ReadAsCached(index));
  if (Variables().cache[index].empty()) Variables().cache.TakeStored(index, stored);
  FirstError error;
  for (const auto [offset, width] : ranges) {
    const auto value = ByteReader(stored).Slice(offset, width);
    error.Note(value ? Variables().cache.TakeStored(index, offset, *value) : value.status());
  }
  return error.status();
}

}  // namespace

uint16_t GetControlValueWidth(const ControlInfo& control) {
  const Opcode opcode = control.opcode;
  switch (control.type) {
    case ControlType::kText: return sizeof(EFI_STRING_ID);
    case ControlType::kDate: return sizeof(EFI_HII_DATE);
    case ControlType::kTime: return sizeof(EFI_HII_TIME);
    case ControlType::kOneOf:
    case ControlType::kCheckbox:
    case ControlType::kNumeric:
    case ControlType::kPassword:
    case ControlType::kString: return static_cast<uint16_t>(GetQuestionWidth(opcode));
    case ControlType::kOrderedList: return opcode.As<EFI_IFR_ORDERED_LIST>().MaxContainers;
    default: return 0;
  }
}

size_t GetControlStorageWidth(const ControlInfo& control) {
  const Opcode opcode = control.opcode;
  if (!opcode.Is(EFI_IFR_ORDERED_LIST_OP)) return GetQuestionWidth(opcode);
  return GetOptionValueSize(control) * opcode.As<EFI_IFR_ORDERED_LIST>().MaxContainers;
}

bool IsPasswordVariableControl(const ControlInfo& control) {
  return control.variable_index == VariableIndex::kPasswords ||
         control.variable_index == VariableIndex::kDriveSecurity;
}

EFI_STATUS GetDateTimeValue(const ControlInfo& control, EFI_TIME& time) {
  switch (DateTimeStorage(control)) {
    case EFI_QF_STORAGE_NORMAL: return GetCachedDateTime(control, time);
    case EFI_QF_STORAGE_TIME: time = TRY(uefi::GetTime()); return EFI_SUCCESS;
    case EFI_QF_STORAGE_WAKEUP: time = TRY(uefi::GetWakeupTime()); return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS SetDateTimeValue(const ControlInfo& control, const EFI_TIME& time) {
  switch (DateTimeStorage(control)) {
    case EFI_QF_STORAGE_NORMAL: return SetCachedDateTime(control, time);
    case EFI_QF_STORAGE_TIME: return uefi::SetTime(time);
    case EFI_QF_STORAGE_WAKEUP: return uefi::SetWakeupTime(time);
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS ReloadControlValue(const ControlInfo& control) {
  if (IsKeptByClock(control)) return EFI_SUCCESS;
  size_t width = GetControlStorageWidth(control);
  if (control.type == ControlType::kOrderedList) {
    width = std::min(width, GetOptionValueSize(control) * CollectOneOfOptions(control).size());
  }
  if (width == 0 || GetControlValueWidth(control) == 0) return EFI_UNSUPPORTED;

  const RefreshHold hold;
  const size_t offset = GetQuestionOffset(control);
  const auto stored = ReadStoredRange(control.variable_index, offset, width);
  if (!stored) return EFI_SUCCESS;

  Bytes cached(width);
  // An entry that cannot be read compares as zeros, which only takes the stored value.
  IgnoreError(Variables().cache.Read(control.variable_index, offset, cached));
  if (cached != *stored)
    return Variables().cache.TakeStored(control.variable_index, offset, *stored);
  if (control.flags.Has(ControlFlag::kInteractive)) {
    // The stored value is kept whatever the driver says to RETRIEVE.
    IgnoreError(CallControlCallback(control, EngineAction::kRetrieve));
  }
  return EFI_SUCCESS;
}

Result<size_t> FindControlByQuestionId(PageId page_id, EFI_QUESTION_ID question_id) {
  const auto page = GetPageInfo(page_id);
  for (size_t i = 0; page && i < page->controls.size(); ++i) {
    const Opcode opcode = page->controls[i]->opcode;
    if (opcode && GetQuestionHeader(opcode).QuestionId == question_id) return i;
  }
  return EFI_NOT_FOUND;
}

Result<std::shared_ptr<ControlInfo>> GetPageControl(PageId page_id, size_t position) {
  if (Tables().pages.empty()) return EFI_NOT_READY;
  const auto page = GetPageInfo(page_id);
  if (!page || !page->handle) return EFI_NOT_FOUND;
  if (position >= page->controls.size()) return EFI_INVALID_PARAMETER;
  return page->controls[position];
}

size_t GetPageControlCount(PageId page_id) {
  const auto page = GetPageInfo(page_id);
  return page ? page->controls.size() : 0;
}

std::vector<std::shared_ptr<PageInfo>> LivePages() {
  std::vector<std::shared_ptr<PageInfo>> pages = Tables().pages;
  std::erase_if(pages, [](const auto& page) { return !page->handle; });
  return pages;
}

std::vector<std::shared_ptr<ControlInfo>> LiveControls() {
  std::vector<std::shared_ptr<ControlInfo>> controls;
  for (const auto& page : LivePages()) {
    controls.insert(controls.end(), page->controls.begin(), page->controls.end());
  }
  return controls;
}

Result<MutableByteSpan> CloneControlOpcodes(ControlInfo& control, ByteSpan scope) {
  const Opcode question = control.opcode;
  const Opcode condition = control.condition;
  if (!question) return EFI_INVALID_PARAMETER;
  const size_t offset = condition.IsBefore(question) ? condition.DistanceTo(question) : 0;

  ByteWriter ifr;
  ifr.Write(control.condition.first(offset)).Write(question.bytes()).Write(scope);
  const auto copy = std::make_shared<Bytes>(ifr.Take());
  const RefreshHold hold;
  control.condition = offset ? ByteSpan(*copy) : ByteSpan();
  control.opcode = ByteSpan(*copy).subspan(offset);
  control.package = copy;
  return MutableByteSpan(*copy).subspan(offset, question.length());
}

EFI_STATUS SubmitPageValues(PageId page) {
  const RefreshHold hold;
  FirstError error;
  for (const auto& [index, ranges] : RangesReachedFrom(page)) {
    if (!IsAmong(index, kConvertedVariables)) error.Note(SubmitRanges(index, ranges));
  }
  return error.status();
}

EFI_STATUS DiscardPageValues(PageId page) {
  const RefreshHold hold;
  FirstError error;
  for (const auto& [index, ranges] : RangesReachedFrom(page)) {
    error.Note(DiscardRanges(index, ranges));
  }
  return error.status();
}

}  // namespace vorn::engine
