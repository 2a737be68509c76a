// What a question's header and scope say about it: flags, refresh and defaults.
#pragma once

#include "engine/forms/ifr/opcode.h"
#include "engine/forms/ifr/parser.h"

namespace vorn::engine {

// The control has its opcode and its condition already.
void ReadQuestionInfo(ControlInfo& control, const PageInfo& page, ParserHost& host);

// GetQuestionWidth, but also for an ordered list and a REF.
size_t GetFullValueWidth(Opcode question);

}  // namespace vorn::engine
