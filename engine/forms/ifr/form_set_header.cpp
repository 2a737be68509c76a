#include "engine/forms/ifr/form_set_header.h"

#include <algorithm>

#include "platform/protocols/ifr_extensions.h"

namespace vorn::engine {
namespace {

bool IsWellFormed(Opcode first) {
  constexpr size_t kShortestFormMap = sizeof(EFI_IFR_FORM_MAP) + sizeof(EFI_IFR_FORM_MAP_METHOD);
  size_t depth = 0;
  for (Opcode opcode = first; opcode; opcode = opcode.Next()) {
    if (opcode.Is(EFI_IFR_FORM_MAP_OP) && opcode.length() < kShortestFormMap) return false;
    if (opcode.Is(EFI_IFR_END_OP)) {
      if (depth == 0 || opcode.opens_scope()) return false;
      --depth;
    } else if (opcode.opens_scope()) {
      ++depth;
    }
    if (opcode.length() == opcode.ifr().size()) return depth == 0;
  }
  return false;
}

std::optional<uint16_t> ReadExtension(Opcode opcode, IfrExtension::Kind kind) {
  if (!opcode.Is(EFI_IFR_GUID_OP) || opcode.length() < sizeof(IfrExtension)) return std::nullopt;
  const auto extension = opcode.As<IfrExtension>();
  if (extension.guid != IfrExtension::kGuid || extension.kind != kind) return std::nullopt;
  return uint16_t{extension.value};
}

void ReadFormSetClass(Opcode form_set, FormSetGuidRecord& identity) {
  for (const Opcode opcode : form_set.Scope()) {
    if (const auto form_class = ReadExtension(opcode, IfrExtension::Kind::kClass)) {
      identity.form_class = *form_class;
    } else if (const auto subclass = ReadExtension(opcode, IfrExtension::Kind::kSubclass)) {
      identity.subclass = *subclass;
      return;
    }
  }
}

}  // namespace

bool FormSetHeader::HasForm(EFI_FORM_ID id) const {
  return std::ranges::binary_search(form_ids, id);
}

Opcode FirstOpcode(ByteSpan package) {
  return ByteReader(package).From(sizeof(EFI_HII_PACKAGE_HEADER)).ValueOr({});
}

Result<FormSetHeader> ReadFormSetHeader(ByteSpan package) {
  const auto package_header = ByteReader(package).Peek<EFI_HII_PACKAGE_HEADER>().ValueOr({});
  const Opcode form_set = FirstOpcode(package);
  if (package_header.Type != EFI_HII_PACKAGE_FORMS || !form_set.Is(EFI_IFR_FORM_SET_OP)) {
    return EFI_UNSUPPORTED;
  }
  if (package_header.Length.value() != package.size() || !IsWellFormed(form_set)) {
    return EFI_INVALID_PARAMETER;
  }

  const auto fields = form_set.As<EFI_IFR_FORM_SET>();
  FormSetHeader header{
      .identity = {fields.Guid},
      .class_guid = form_set.After<EFI_IFR_FORM_SET>().Read<EFI_GUID>().ValueOr({}),
      .title = fields.FormSetTitle,
      .help = fields.Help,
  };
  ReadFormSetClass(form_set, header.identity);
  for (const Opcode opcode : form_set.Scope()) {
    if (opcode.Is(EFI_IFR_FORM_OP, EFI_IFR_FORM_MAP_OP)) {
      header.form_ids.push_back(EFI_FORM_ID{opcode.As<EFI_IFR_FORM>().FormId});
    }
  }
  std::ranges::sort(header.form_ids);
  return header;
}

}  // namespace vorn::engine
