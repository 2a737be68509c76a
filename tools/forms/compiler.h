// Turns a form set into its HII packages.
#pragma once

#include <tuple>

#include "tools/forms/forms.h"

namespace vorn::tools::forms {

// Two fields with the same key hold the same question.
using FieldKey = std::tuple<EFI_GUID, std::u16string, size_t, size_t, std::string>;
FieldKey KeyOf(const Field& field);

struct CompiledFormSet {
  // The opcodes at these offsets of the package. An inner range comes before the one around it.
  struct RestrictedRange {
    size_t begin;
    size_t end;
    UserAccess access;
  };

  // The forms and the strings, ready for the HII database, under the form set's GUID.
  Bytes PackageList(const Translations& translations = {}) const;

  // The ids that were handed out. It is an error to ask for what the form set lacks.
  EFI_QUESTION_ID QuestionId(const Field& field) const;
  EFI_STRING_ID StringId(std::string_view english) const;

  EFI_GUID guid{};
  Bytes package;
  StringTable strings;
  std::vector<VarStore> var_stores;
  std::map<FieldKey, EFI_QUESTION_ID> questions;
  std::vector<RestrictedRange> restricted;
};

CompiledFormSet Compile(const FormSet& form_set);

}  // namespace vorn::tools::forms
