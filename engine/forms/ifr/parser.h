// Turns one form set into pages, controls and variables. This folder touches neither the firmware
// nor any global, so the build makes the setup data's ready-made records with the same code.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"

namespace vorn::engine {

enum class TableLimit { kVariables, kControls };

class ParserHost {
 public:
  virtual ~ParserHost() = default;

  // A string of the form set's package list.
  virtual Result<std::u16string> Text(EFI_STRING_ID id) = 0;
  // Asked once for each form, in order.
  virtual Result<PageId> TakePageId(EFI_FORM_ID form_id) = 0;
  // Whether it is a UEFI variable, which all form sets that name it share.
  virtual bool IsShared(VariableIndex index, const VariableInfo& variable) = 0;
  // Parsing goes on all the same.
  virtual void LimitReached(TableLimit limit) = 0;
};

struct FormSetSource {
  EFI_HII_HANDLE handle;
  std::shared_ptr<const Bytes> package;  // One that ReadFormSetHeader has accepted.
};

using PageList = std::vector<std::shared_ptr<PageInfo>>;

// The form set's pages, linked to each other; the first has the root as its parent. Its varstores
// take over their records in `variables`, or are appended.
Result<PageList> ParseForms(const FormSetSource& source, std::vector<VariableInfo>& variables,
                            ParserHost& host);

// Appends the variable, and tells the host if that makes too many.
VariableIndex AppendVariableRecord(std::vector<VariableInfo>& variables, VariableInfo variable,
                                   ParserHost& host);

}  // namespace vorn::engine
