#include "post/boot/order_questions.h"

#include <map>

#include "engine/forms/ifr/accessors.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/byte_writer.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/uefi/hii.h"
#include "post/boot/boot_entries.h"
#include "post/boot/option_lists.h"
#include "post/core/languages.h"
#include "post/text/added_strings.h"
#include "resources/strings/common.h"
#include "resources/strings/special_lists.h"

namespace vorn::post {
namespace {

using engine::ControlInfo;
using engine::kNoString;

// The strings that name one list's options in the package of that list's question.
struct OptionStrings {
  EFI_HII_HANDLE package = nullptr;
  std::vector<EFI_STRING_ID> ids;  // By list position.
};

// A string that a list question adds to a package for its own use: the name of the "Disabled"
// option, the delete question's placeholder, or the language question's prompt and help made ours.
struct AddedFor {
  EFI_HII_HANDLE package;
  EFI_HII_HANDLE source;  // With `id`: the string that it stands for.
  EFI_STRING_ID id;
  auto operator<=>(const AddedFor&) const = default;
};

struct KnownStrings {
  OptionStrings boot;
  OptionStrings driver;
  // A list is made again each time its page is shown: it names its options with the strings of
  // the last time, which keeps the package from growing and an unchanged list's IFR the same.
  std::map<AddedFor, EFI_STRING_ID> added;
};

struct KeptString {
  EFI_STRING_ID id;
  bool rewritten;  // Its texts were written now, the same in every language.
};

// The string for `what`: the one added for it before, as it is while it reads as the text does in
// the current language; else that one or a new one, with the text in every language.
KeptString KeepString(const AddedFor& what, const std::u16string& text) {
  EFI_STRING_ID& id = Global<KnownStrings>().added[what];
  if (id != kNoString) {
    const auto current = engine::GetHiiString(what.package, id);
    if (current && *current == text) return {id, false};
    if (current) {
      id = engine::SetHiiStringAllLanguages(what.package, id, text.c_str()).ValueOr(kNoString);
      if (id != kNoString) return {id, true};
    }
  }
  id = AddStringToAllLanguages(what.package, text);
  return {id, true};
}

// One of our own texts, in the package.
EFI_STRING_ID KeepOwnText(EFI_HII_HANDLE package, EFI_STRING_ID own) {
  return KeepString({package, engine::EngineHiiHandle(), own}, engine::OwnText(own)).id;
}

// The inside of a question's scope.
class OptionWriter {
 public:
  void Add(EFI_STRING_ID name, uint16_t value, bool is_default = false) {
    constexpr uint8_t kLength = sizeof(EFI_IFR_ONE_OF_OPTION) + sizeof(value);
    const auto flags =
        static_cast<uint8_t>(EFI_IFR_TYPE_NUM_SIZE_16 | (is_default ? EFI_IFR_OPTION_DEFAULT : 0));
    out_.Write(EFI_IFR_ONE_OF_OPTION{
        {EFI_IFR_ONE_OF_OPTION_OP, kLength}, name, flags, EFI_IFR_TYPE_NUM_SIZE_16});
    out_.Write(value);
  }

  void AddDisabled(EFI_HII_HANDLE package, uint16_t marker) {
    Add(KeepOwnText(package, strings::kDisabledOption), marker);
  }

  // Gives the control's new question opcode.
  Result<MutableByteSpan> GiveTo(ControlInfo& control) {
    out_.Write(EFI_IFR_OP_HEADER{EFI_IFR_END_OP, sizeof(EFI_IFR_OP_HEADER)});
    const MutableByteSpan question = TRY(engine::CloneControlOpcodes(control, out_.bytes()));
    control.help_id = engine::GetHelpToken(control.opcode);
    return question;
  }

 private:
  ByteWriter out_;
};

EFI_STRING_ID NameOption(OptionStrings& known, EFI_HII_HANDLE package, size_t position,
                         const std::u16string& name) {
  if (package != known.package) return AddStringToAllLanguages(package, name);
  if (known.ids.size() <= position) known.ids.resize(position + 1, kNoString);
  EFI_STRING_ID& id = known.ids[position];

  if (id != kNoString && !engine::Variables().values_changed_flag) {
    if (const auto text = engine::GetHiiString(package, id)) {
      if (*text != name)
        id = engine::SetHiiStringAllLanguages(package, id, name.c_str()).ValueOr(id);
      return id;
    }
  }
  id = AddStringToAllLanguages(package, name);
  return id;
}

EFI_STATUS BuildListOptions(ControlInfo& control, size_t selected, const OptionList& list,
                            OptionStrings& known,
                            EFI_STRING_ID (*string_id)(EFI_HII_HANDLE, size_t)) {
  if (known.package != control.handle) known = {.package = control.handle};
  OptionWriter writer;
  for (size_t position = 0; position < list.options.size(); ++position) {
    const BootOption& option = list.options[position];
    if (option.IsHidden()) continue;
    writer.Add(string_id(control.handle, position), option.number, position == selected);
  }
  writer.AddDisabled(control.handle, list.disabled_marker);
  return writer.GiveTo(control).status();
}

}  // namespace

EFI_STATUS BuildBootOrderOptions(ControlInfo& control, size_t selected) {
  return BuildListOptions(control, selected, BootOptions(), Global<KnownStrings>().boot,
                          GetBootOptionStringId);
}

EFI_STATUS BuildDriverOrderOptions(ControlInfo& control, size_t selected) {
  return BuildListOptions(control, selected, DriverOptions(), Global<KnownStrings>().driver,
                          GetDriverOptionStringId);
}

EFI_STATUS BuildLegacyOrderOptions(ControlInfo& control, size_t selected) {
  const BootOption* group = CurrentLegacyGroup();
  if (!group) return EFI_NOT_FOUND;
  OptionWriter writer;
  for (size_t position = 0; const LegacyDevice& device : group->legacy_devices) {
    writer.Add(AddStringToAllLanguages(control.handle, device.name), device.bbs_index,
               position++ == selected);
  }
  writer.AddDisabled(control.handle, BootOptions().disabled_marker);
  const MutableByteSpan opcode = TRY(writer.GiveTo(control));

  auto question = TRY(ByteReader(opcode).Read<EFI_IFR_QUESTION>());
  if (question.Header.OpCode != EFI_IFR_ONE_OF_OP) return EFI_SUCCESS;
  question.Question.VarStoreInfo += group->legacy_group_offset + sizeof(LegacyGroupHeader);
  return WriteAt(opcode, 0, AsBytes(question));
}

EFI_STATUS BuildLanguageOptions(ControlInfo& control) {
  const EFI_HII_HANDLE own = engine::EngineHiiHandle();
  OptionWriter writer;
  for (uint16_t index = 0; LanguageInfo & language : Languages()) {
    // A language's name reads the same in every language; it is written again only if it changed.
    const auto shown = language.name_id == kNoString ? Result<std::u16string>(EFI_NOT_FOUND)
                                                     : engine::GetHiiString(own, language.name_id);
    if (!shown || *shown != language.name) {
      language.name_id =
          engine::SetHiiStringAllLanguages(own, language.name_id, language.name.c_str())
              .ValueOr(language.name_id);
    }
    writer.Add(language.name_id, index++);
  }
  const MutableByteSpan opcode = TRY(writer.GiveTo(control));

  // The options' strings are ours, so the question's own have to become ours as well, each of
  // our languages reading as the driver's string reads in it.
  const auto adopt = [&](EFI_STRING_ID id) {
    const auto [adopted, rewritten] =
        KeepString({own, control.handle, id}, engine::HiiText(control.handle, id));
    if (adopted == engine::kNoString || !rewritten) return adopted;
    for (const std::string& language : uefi::LanguagesOf(own).ValueOr({})) {
      if (const auto text = engine::GetHiiString(control.handle, id, language))
        // That language then shows the text in the first language.
        IgnoreError(engine::SetHiiString(own, adopted, language, text->c_str()));
    }
    return adopted;
  };
  auto question = TRY(ByteReader(opcode).Read<EFI_IFR_QUESTION>());
  control.prompt_id = adopt(question.Question.Header.Prompt);
  control.help_id = adopt(control.help_id);
  control.handle = own;
  question.Question.Header = {control.prompt_id, control.help_id};
  return WriteAt(opcode, 0, AsBytes(question));
}

EFI_STATUS BuildDeleteOptions(ControlInfo& control) {
  const bool drivers = control.variable_index == VariableIndex::kDeleteDriverOption;
  const OptionList& list = drivers ? DriverOptions() : BootOptions();
  OptionWriter writer;
  // Its value is never read: the placeholder is told apart by its place.
  writer.Add(KeepOwnText(control.handle, strings::kDeletePlaceholder), 0, true);
  for (size_t position = 0; position < list.options.size(); ++position) {
    const BootOption& option = list.options[position];
    if (option.IsHidden() || option.IsLegacyGroup()) continue;
    writer.Add(drivers ? GetDriverOptionStringId(control.handle, position)
                       : GetBootOptionStringId(control.handle, position),
               option.number);
  }
  return writer.GiveTo(control).status();
}

EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE package, size_t position) {
  if (position >= BootOptions().options.size()) return kNoString;
  return NameOption(Global<KnownStrings>().boot, package, position,
                    GetBootOptionName(BootOptions().options[position]));
}

EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE package, size_t position) {
  if (position >= DriverOptions().options.size()) return kNoString;
  return NameOption(Global<KnownStrings>().driver, package, position,
                    ShownOnOneLine(DriverOptions().options[position].description));
}

}  // namespace vorn::post
