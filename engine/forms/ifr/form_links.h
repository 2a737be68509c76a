// Where the REFs of a form set lead, and the tree of pages that follows from that.
#pragma once

#include "engine/forms/ifr/parser.h"

namespace vorn::engine {

// Sets each REF's destination within the form set, and each page's parent: the page that holds the
// last REF to it, or else the first page. No page ends up as its own ancestor.
void LinkForms(const PageList& pages, const EFI_GUID& form_set);

}  // namespace vorn::engine
