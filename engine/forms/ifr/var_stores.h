// Gives the varstores and questions of one form set their setup variables. A form set that is
// parsed again finds the ones it had before, and with them its values.
#pragma once

#include <map>

#include "engine/forms/ifr/opcode.h"
#include "engine/forms/ifr/parser.h"

namespace vorn::engine {

// The value of one question without a varstore. It has its form set's GUID, and its question's id
// as `name_id`.
bool IsPrivateValue(const VariableInfo& variable);

class VarStores {
 public:
  VarStores(EFI_HII_HANDLE handle, const EFI_GUID& form_set, std::vector<VariableInfo>& variables,
            ParserHost& host);

  void AddVarStore(Opcode opcode);

  // For a question whose defaults have been read.
  VariableIndex FindVarStoreVariable(const ControlInfo& question);

 private:
  VariableInfo& At(VariableIndex index) { return variables_[ToUnderlying(index)]; }
  bool IsOursOrFree(const VariableInfo& record) const;
  bool MayTake(VariableIndex index, const VariableInfo& declared);
  VariableIndex NamedValue(VariableIndex store, EFI_STRING_ID name_id, uint16_t size);
  VariableIndex PrivateValue(EFI_QUESTION_ID question_id, uint16_t size);

  const EFI_HII_HANDLE handle_;
  const EFI_GUID form_set_;
  std::vector<VariableInfo>& variables_;
  ParserHost& host_;
  std::map<EFI_VARSTORE_ID, VariableIndex> stores_;
  std::map<std::pair<EFI_GUID, std::u16string>, VariableIndex> named_values_;
  std::multimap<EFI_QUESTION_ID, VariableIndex> unclaimed_private_values_;
};

}  // namespace vorn::engine
