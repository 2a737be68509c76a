#include "tools/forms/compiler.h"

#include "platform/base/text.h"
#include "platform/protocols/ifr_extensions.h"
#include "platform/uefi/hii.h"
#include "tools/common/tool.h"
#include "tools/forms/emitter.h"

namespace vorn::tools::forms {
namespace {

void EmitVarStore(Emitter& out, const VarStore& store) {
  const Bytes name = ByteWriter().WriteAsciiString(Narrow(store.name)).Take();
  switch (store.kind) {
    case StoreKind::kBuffer:
      out.Opcode(EFI_IFR_VARSTORE_OP, EFI_IFR_VARSTORE{{}, store.guid, store.id, store.size}, name);
      break;
    case StoreKind::kEfiVariable:
      out.Opcode(EFI_IFR_VARSTORE_EFI_OP,
                 EFI_IFR_VARSTORE_EFI{{}, store.id, store.guid, store.attributes, store.size},
                 name);
      break;
    case StoreKind::kNameValue:
      out.Opcode(EFI_IFR_VARSTORE_NAME_VALUE_OP,
                 EFI_IFR_VARSTORE_NAME_VALUE{{}, store.id, store.guid});
      break;
  }
}

void EmitFormSet(Emitter& out, const FormSet& form_set, const std::vector<VarStore>& stores) {
  out.Open(EFI_IFR_FORM_SET_OP,
           EFI_IFR_FORM_SET{.Guid = form_set.guid,
                            .FormSetTitle = out.StringId(form_set.title),
                            .Help = out.StringId(form_set.help),
                            .Flags = static_cast<uint8_t>(form_set.class_guids.size())},
           AsBytes(form_set.class_guids));
  for (const auto& [kind, value] : {std::pair{IfrExtension::Kind::kClass, form_set.form_class},
                                    std::pair{IfrExtension::Kind::kSubclass, form_set.subclass}}) {
    out.Opcode(EFI_IFR_GUID_OP, IfrExtension{{}, IfrExtension::kGuid, kind, value});
  }
  for (const auto id : {EFI_HII_DEFAULT_CLASS_STANDARD, EFI_HII_DEFAULT_CLASS_MANUFACTURING}) {
    out.Opcode(EFI_IFR_DEFAULTSTORE_OP, EFI_IFR_DEFAULTSTORE{.DefaultId = id});
  }
  for (const VarStore& store : stores) EmitVarStore(out, store);
  out.Close(form_set.forms);
}

}  // namespace

FieldKey KeyOf(const Field& field) {
  if (!field.store) throw ToolError("a question without a varstore can only be named by its id");
  return {field.store->guid, std::u16string(field.store->name), field.offset, field.size,
          field.name};
}

Bytes CompiledFormSet::PackageList(const Translations& translations) const {
  return uefi::MakePackageList(
      guid, ByteWriter().Write(package).Write(translations.Packages(strings)).bytes());
}

EFI_QUESTION_ID CompiledFormSet::QuestionId(const Field& field) const {
  const auto question = questions.find(KeyOf(field));
  if (question == questions.end()) throw ToolError("no question has that field");
  return question->second;
}

EFI_STRING_ID CompiledFormSet::StringId(std::string_view english) const {
  const std::u16string wanted = FromUtf8(english);
  for (const auto& [id, text] : strings) {
    if (text == wanted) return id;
  }
  throw ToolError("no such text: " + std::string(english));
}

CompiledFormSet Compile(const FormSet& form_set) {
  CompiledFormSet result{.guid = form_set.guid};
  Emitter out(result);
  for (const VarStore& store : form_set.var_stores) out.VarStoreId(store);
  EmitFormSet(out, form_set, {});
  out.BeginSecondPass();
  EmitFormSet(out, form_set, result.var_stores);
  result.package = uefi::MakePackage(EFI_HII_PACKAGE_FORMS, out.TakeOpcodes());
  return result;
}

}  // namespace vorn::tools::forms
