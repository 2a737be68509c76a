#include "frontend/menu/special_controls.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "engine/forms/ifr/opcode.h"
#include "engine/forms/questions.h"
#include "engine/forms/table_services.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/condition_question.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/ports.h"
#include "platform/base/global.h"
#include "post/boot/boot_entries.h"
#include "post/boot/option_lists.h"
#include "post/boot/order_questions.h"
#include "post/core/languages.h"
#include "post/health/driver_health.h"
#include "post/security/drive_security.h"
#include "resources/strings/special_lists.h"

namespace vorn::frontend {
namespace {

// The value compared with in the condition of a question that stands for a whole list.
constexpr uint16_t kEveryEntry = 0xFFFF;
// A count from a variable is outside input: a list longer than this is cut.
constexpr uint16_t kMostEntries = 256;
// What a driver is called with before its list is read, when its record asks for that.
constexpr EFI_QUESTION_ID kListRequest = 0xFFFE;
constexpr uint64_t kListRequestValue = static_cast<uint64_t>(-2);
// Where an order question's prompt takes the entry's number.
constexpr std::u16string_view kNumberMark = u"%d";

using engine::ConditionQuestion;

void PutWord(MutableByteSpan bytes, size_t at, uint16_t word) {
  bytes[at] = static_cast<uint8_t>(word);
  bytes[at + 1] = static_cast<uint8_t>(word >> 8);
}

// Where the compared value lies in the comparison opcode; nothing for a comparison of another kind.
std::optional<size_t> ComparedValueOffset(ByteSpan comparison) {
  const engine::Opcode opcode(comparison);
  if (opcode.Is(EFI_IFR_EQ_ID_VAL_OP)) return offsetof(EFI_IFR_EQ_ID_VAL, Value);
  if (opcode.Is(EFI_IFR_EQ_ID_VAL_LIST_OP) && opcode.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength > 0)
    return sizeof(EFI_IFR_EQ_ID_VAL_LIST);
  return std::nullopt;
}

// The IFR of one entry's copy: the conditions compare with the entry's index, and an order question
// edits the entry's own element.
struct EntryIfr {
  size_t condition_length;  // Up to the control's opcode.
  size_t compared_value;    // Offset of the compared value.
  Bytes bytes;
};

std::optional<EntryIfr> CopyIfr(const engine::ControlInfo& control,
                                const ConditionQuestion& special) {
  const engine::Opcode opcode(control.opcode);
  const engine::Opcode condition(control.condition);
  if (!opcode || !condition || !condition.IsBefore(opcode)) return std::nullopt;
  const std::optional<size_t> value_offset = ComparedValueOffset(special.opcode);
  if (!value_offset) return std::nullopt;
  const size_t condition_length = condition.DistanceTo(opcode);
  const engine::Opcode after = opcode.NextSibling();
  const size_t control_length = after ? opcode.DistanceTo(after) : opcode.length();
  // The comparison lies inside the condition, and both run to the end of the package.
  const size_t comparison = control.condition.size() - special.opcode.size();
  if (comparison + *value_offset + sizeof(uint16_t) > condition_length) return std::nullopt;

  EntryIfr ifr{condition_length, comparison + *value_offset, {}};
  ifr.bytes = ToBytes(control.condition.first(condition_length));
  const ByteSpan own = control.opcode.first(control_length);
  ifr.bytes.insert(ifr.bytes.end(), own.begin(), own.end());
  return ifr;
}

bool IsLanguageList(const ConditionQuestion& special) {
  return special.record->kind == SpecialKind::kLanguage;
}

// The whole list of languages is one question: the count's variable holds their codes.
uint16_t CountEntries(const ConditionQuestion& special) {
  if (IsLanguageList(special)) return 1;
  const Bytes count = engine::GetCachedVariable(special.variable_index);
  const uint16_t entries = count.size() >= 2 ? static_cast<uint16_t>(count[0] | count[1] << 8) : 0;
  return std::min(entries, kMostEntries);
}

// The prompt's "%d" becomes the entry's number; nothing else in it is read as a format.
std::u16string NumberedPrompt(std::u16string prompt, size_t number) {
  const size_t mark = prompt.find(kNumberMark);
  if (mark == std::u16string::npos) return prompt;
  std::u16string digits;
  for (size_t rest = number; digits.empty() || rest != 0; rest /= 10)
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rest % 10));
  return prompt.replace(mark, kNumberMark.size(), digits);
}

// An entry keeps its string from one build of its page to the next, where a new one for each would
// fill the driver's package with every visit.
struct EntryPrompt {
  EFI_HII_HANDLE handle;
  PageId page;
  EFI_STRING_ID list_prompt;
  uint16_t index;
  auto operator<=>(const EntryPrompt&) const = default;
};

struct EntryPrompts {
  std::map<EntryPrompt, EFI_STRING_ID> ids;
};

bool GivePrompt(engine::ControlInfo& copy, const std::u16string& text, uint16_t index) {
  auto& prompts = Global<EntryPrompts>().ids;
  const EntryPrompt key{copy.handle, copy.page_id, copy.prompt_id, index};
  const auto known = prompts.find(key);
  if (known != prompts.end()) {
    // A package that was registered again under the same handle no longer has it.
    if (!IsError(
            StatusOf(engine::SetHiiStringAllLanguages(copy.handle, known->second, text.c_str())))) {
      copy.prompt_id = known->second;
      return true;
    }
    prompts.erase(known);
  }
  const auto id = engine::SetHiiStringAllLanguages(copy.handle, 0, text.c_str());
  if (IsError(StatusOf(id))) return false;
  prompts.emplace(key, *id);
  copy.prompt_id = *id;
  return true;
}

// The n-th of the other drivers' form sets.
engine::PageInfo* DriverFormSet(size_t n) {
  size_t seen = 0;
  for (const auto& page : engine::LivePages()) {
    if (!page->flags.Has(PageFlag::kOtherDriver) || !IsFirstOfFormSet(*page)) continue;
    if (seen++ == n) return page.get();
  }
  return nullptr;
}

// The n-th legacy group that is shown.
const post::BootOption* LegacyGroup(size_t n) {
  for (const post::BootOption& option : post::BootOptions().options) {
    if (option.IsHidden() || !option.IsLegacyGroup()) continue;
    if (n-- == 0) return &option;
  }
  return nullptr;
}

EFI_STRING_ID LegacyGroupTitle(const post::BootOption& group) {
  using enum BbsDeviceType;
  switch (group.LegacyType()) {
    case kFloppy: return strings::kFloppiesPriorities;
    // USB sticks that emulate a disk come as hard disks, and are told apart by the description.
    case kHardDisk:
      return group.description == u"USB" ? strings::kUsbPriorities : strings::kHardDrivesPriorities;
    case kCdRom: return strings::kCdRomsPriorities;
    case kPcmcia: return strings::kPcmciaPriorities;
    case kUsb: return strings::kUsbPriorities;
    case kNetwork: return strings::kNetworkPriorities;
    case kBootEntryVector: return strings::kBootEntryVectorsPriorities;
  }
  return strings::kUnknownPriorities;
}

// The text of a link that stands for entry n. Nothing when there is no such entry.
std::optional<std::u16string> EntryLinkText(const ConditionQuestion& special, size_t n) {
  switch (special.record->kind) {
    case SpecialKind::kBootEntry: return post::GetBootEntryName(n);
    case SpecialKind::kLegacyGroup: {
      const post::BootOption* group = LegacyGroup(n);
      if (!group) return std::nullopt;
      return engine::OwnText(LegacyGroupTitle(*group));
    }
    case SpecialKind::kDriveSecurity: {
      const EFI_STRING_ID name = post::UpdateIDESecDev(n);
      const post::HddSecurityDevice* drive = post::GetHddSecurityDevice(n);
      if (name == 0 || !drive) return std::nullopt;
      return engine::HiiText(drive->strings, name);
    }
    case SpecialKind::kDriverHealth: return post::GetDriverHealthItemText(n);
    case SpecialKind::kDriverHealthController: {
      std::vector<post::DriverHealthNode>& nodes = post::DriverHealth().nodes;
      if (n >= nodes.size()) return std::nullopt;
      return post::GetControllerHealthText(nodes[n]);
    }
    default: return std::nullopt;
  }
}

bool MakeDriverFormsEntry(engine::ControlInfo& copy, uint16_t index) {
  engine::PageInfo* page = DriverFormSet(index);
  if (!page) return false;
  const auto title = engine::GetFormSetTitleAndHelp(page->handle);
  if (IsError(StatusOf(title))) return false;
  copy.destination_page_id = page->page_id;
  return GivePrompt(copy, engine::HiiText(page->handle, title->title), index);
}

// A link that stands for entry `index` is named after that entry. False for an entry that cannot
// be shown.
bool SetSpecialControlPrompt(engine::ControlInfo& copy, const ConditionQuestion& special,
                             uint16_t index) {
  if (special.record->kind == SpecialKind::kDriverForms) return MakeDriverFormsEntry(copy, index);
  const std::optional<std::u16string> text = EntryLinkText(special, index);
  // A list whose entries have no names of their own keeps the prompt that it has.
  if (!text) return special.record->kind == SpecialKind::kDriverCallback;
  return GivePrompt(copy, *text, index);
}

// The options of a drop-down that stands for entry `index`.
bool MakeChoiceEntry(engine::ControlInfo& copy, const ConditionQuestion& special, size_t index) {
  switch (copy.variable_index) {
    case VariableIndex::kBootOrder: return !IsError(post::BuildBootOrderOptions(copy, index));
    case VariableIndex::kDriverOrder: return !IsError(post::BuildDriverOrderOptions(copy, index));
    case VariableIndex::kDeleteBootOption:
    case VariableIndex::kDeleteDriverOption: return !IsError(post::BuildDeleteOptions(copy));
    default: break;
  }
  if (IsLanguageList(special))
    return !post::Languages().empty() && !IsError(post::BuildLanguageOptions(copy));
  if (special.record->kind == SpecialKind::kLegacyGroup)
    return !IsError(post::BuildLegacyOrderOptions(copy, index));
  return false;
}

// The boot and driver lists leave out what the user is not to see.
struct EntrySkip {
  bool hidden;
  bool disabled;
};

EntrySkip SkipOf(const engine::ControlInfo& control, const ConditionQuestion& special,
                 size_t index) {
  EntrySkip skip{false, false};
  const bool deletes = IsDeleteQuestion(control);
  const bool is_one_of = control.type == ControlType::kOneOf;
  switch (special.variable_index) {
    case VariableIndex::kBootManager:
    case VariableIndex::kDriverManager: {
      const post::OptionList& list = special.variable_index == VariableIndex::kBootManager
                                         ? post::BootOptions()
                                         : post::DriverOptions();
      skip.hidden = !deletes && index < list.options.size() && list.options[index].IsHidden();
      skip.disabled = !is_one_of && special.variable_index == VariableIndex::kBootManager &&
                      post::IsBootEntryDisabled(index);
      break;
    }
    case VariableIndex::kBootNowCount: {
      const auto entry = post::FindBootEntry(index);
      skip.hidden = !deletes && entry && entry->option->IsHidden();
      skip.disabled = !is_one_of && post::IsBootEntryDisabled(index);
      break;
    }
    default: break;
  }
  return skip;
}

// Null for an entry that cannot be shown.
ControlPtr MakeEntry(const engine::ControlInfo& control, const ConditionQuestion& special,
                     const EntryIfr& ifr, uint16_t index, uint16_t compared) {
  auto copy = std::make_shared<engine::ControlInfo>(control);
  Bytes bytes = ifr.bytes;
  PutWord(bytes, ifr.compared_value, compared);
  const bool is_one_of = control.type == ControlType::kOneOf;
  if (is_one_of) {
    // Each entry's drop-down edits its own element of the list.
    constexpr size_t kStorageOffset =
        offsetof(EFI_IFR_QUESTION, Question) + offsetof(EFI_IFR_QUESTION_HEADER, VarStoreInfo);
    PutWord(bytes, ifr.condition_length + kStorageOffset,
            static_cast<uint16_t>(compared * sizeof(uint16_t)));
  }
  const auto package = std::make_shared<const Bytes>(std::move(bytes));
  copy->condition = ByteSpan(*package);
  copy->opcode = ByteSpan(*package).subspan(ifr.condition_length);
  copy->package = package;

  if (is_one_of) {
    // A prompt without a number keeps its own string, and with it its other languages.
    const std::u16string prompt = GetControlPrompt(control);
    if (prompt.find(kNumberMark) != std::u16string::npos &&
        !GivePrompt(*copy, NumberedPrompt(prompt, compared + 1u), index))
      return nullptr;
    return MakeChoiceEntry(*copy, special, index) ? copy : nullptr;
  }
  if (control.type == ControlType::kRef)
    return SetSpecialControlPrompt(*copy, special, index) ? copy : nullptr;
  return nullptr;
}

}  // namespace

bool IsFirstOfFormSet(const engine::PageInfo& page) {
  for (const auto& other : engine::LivePages()) {
    if (other->handle == page.handle && other->form_set_index == page.form_set_index)
      return other.get() == &page;
  }
  return false;
}

bool IsDeleteQuestion(const engine::ControlInfo& control) {
  return control.variable_index == VariableIndex::kDeleteBootOption ||
         control.variable_index == VariableIndex::kDeleteDriverOption;
}

bool IsListControl(const engine::ControlInfo& control) {
  return engine::GetConditionCompareValue(control) == kEveryEntry;
}

std::vector<ControlPtr> ExpandSpecialControl(const engine::ControlInfo& control) {
  const std::optional<ConditionQuestion> special = engine::FindConditionQuestion(control);
  if (!special || special->compare_value != kEveryEntry) return {};
  const std::optional<EntryIfr> ifr = CopyIfr(control, *special);
  if (!ifr) return {};
  // Some drivers fill in their list only when they are asked for it.
  if (special->record->flags.Has(SpecialFlag::kRefreshFirst))
    IgnoreError(engine::CallDriverCallbackChanged(control.handle, kListRequest, kListRequestValue));
  if (special->variable_index == VariableIndex::kCallbackList)
    engine::RefreshCachedVariable(VariableIndex::kCallbackList);

  std::vector<ControlPtr> entries;
  const uint16_t count = CountEntries(*special);
  // Hidden options take no place in the orders, so the later entries edit the earlier elements.
  const bool numbers_shown = control.type == ControlType::kOneOf &&
                             (special->variable_index == VariableIndex::kBootManager ||
                              special->variable_index == VariableIndex::kDriverManager);
  uint16_t hidden = 0;
  for (uint16_t index = 0; index < count; ++index) {
    const EntrySkip skip = SkipOf(control, *special, index);
    if (skip.hidden) ++hidden;
    if (skip.hidden || skip.disabled) continue;
    const auto compared = static_cast<uint16_t>(numbers_shown ? index - hidden : index);
    if (ControlPtr entry = MakeEntry(control, *special, *ifr, index, compared))
      entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<ControlPtr> PrepareControlRows(const ControlPtr& control) {
  if (IsListControl(*control)) return ExpandSpecialControl(*control);
  if (!IsDeleteQuestion(*control)) return {control};
  auto copy = std::make_shared<engine::ControlInfo>(*control);
  if (IsError(post::BuildDeleteOptions(*copy))) return {};
  // With nothing to delete but the placeholder, there is no row.
  if (engine::GetOptionList(*copy).options.size() <= 1) return {};
  return {copy};
}

namespace {

bool SameBytes(ByteSpan one, ByteSpan other) { return std::ranges::equal(one, other); }

bool SameDefaults(const engine::ControlInfo& one, const engine::ControlInfo& other) {
  return one.manufacturing_default == other.manufacturing_default &&
         one.standard_default == other.standard_default &&
         std::ranges::equal(one.id_defaults, other.id_defaults, [](const auto& a, const auto& b) {
           return a.id == b.id && a.value == b.value;
         });
}

bool SameControl(const engine::ControlInfo& one, const engine::ControlInfo& other) {
  if (&one == &other) return true;
  return one.handle == other.handle && one.type == other.type && one.flags == other.flags &&
         one.access == other.access && one.refresh_interval == other.refresh_interval &&
         one.variable_index == other.variable_index && one.question_id == other.question_id &&
         one.prompt_id == other.prompt_id && one.help_id == other.help_id &&
         one.device_path_id == other.device_path_id && one.page_id == other.page_id &&
         one.destination_page_id == other.destination_page_id &&
         one.ref_question_id == other.ref_question_id && one.key == other.key &&
         one.skipped_opcode_count == other.skipped_opcode_count &&
         SameBytes(one.opcode, other.opcode) && SameBytes(one.condition, other.condition) &&
         SameDefaults(one, other);
}

}  // namespace

bool SameRows(std::span<const ControlPtr> before, std::span<const ControlPtr> now) {
  return std::ranges::equal(before, now, [](const ControlPtr& one, const ControlPtr& other) {
    return SameControl(*one, *other);
  });
}

bool RunControlSpecialAction(const engine::ControlInfo& control) {
  const std::optional<ConditionQuestion> special = engine::FindConditionQuestion(control);
  if (!special || special->compare_value == kEveryEntry) return false;
  const ConditionVariableRecord& record = *special->record;
  if (!record.flags.Has(SpecialFlag::kCommand)) {
    const bool launches = record.flags.Has(SpecialFlag::kLaunchVolumeFile) ||
                          record.flags.Has(SpecialFlag::kLaunchPath);
    return launches && Port<PagesPort>().LaunchFile(record);
  }
  const uint16_t entry = special->compare_value;
  switch (record.kind) {
    case SpecialKind::kBootEntry: Port<PagesPort>().BootEntry(entry); return true;
    case SpecialKind::kExitAction: Port<PagesPort>().RunExitAction(entry); return true;
    case SpecialKind::kDriverCallback:
      IgnoreError(engine::CallDriverCallbackChanged(control.handle, entry, entry));
      return false;
    case SpecialKind::kLegacyGroup:
      post::SelectLegacyGroup(entry);
      if (const post::BootOption* group = post::CurrentLegacyGroup()) {
        const auto devices = static_cast<uint16_t>(group->legacy_devices.size());
        IgnoreError(
            engine::SetVariableValueQuiet(VariableIndex::kLegacyDeviceCount, 0, AsBytes(devices)));
      }
      return false;
    case SpecialKind::kDriveSecurity:
      post::UpdateIDESecDev(entry);
      post::RefreshHddSecurityStatus();
      return false;
    case SpecialKind::kDriverHealth:
      IgnoreError(post::CountDriverHealthControllers(entry));
      return false;
    case SpecialKind::kDriverHealthController: {
      engine::ControlInfo copy = control;
      post::ProcessDriverHealthItem(copy, entry);
      return false;
    }
    default: return false;
  }
}

}  // namespace vorn::frontend
