// Makes the images of the StdDefaults and MfgDefaults variables.
#pragma once

#include "platform/protocols/default_stores.h"
#include "tools/forms/compiler.h"

namespace vorn::tools::forms {

Bytes MakeNvarImage(std::span<const NvarVariable> variables);

struct DefaultStores {
  Bytes standard;
  Bytes manufacturing;
};

// Each holds the buffer varstores that the form set's driver keeps, whole: the questions' defaults,
// and zeros elsewhere.
DefaultStores MakeDefaultStores(const CompiledFormSet& form_set);

}  // namespace vorn::tools::forms
