// Form sets for the fuzzers and benchmarks: one that uses every kind of item the engine knows, and
// plain ones of any size.
#pragma once

#include "tools/forms/forms.h"

namespace vorn::test {

// Every question, statement, condition, check and default that the engine reads, on three forms
// and a form map that lead to each other.
tools::forms::FormSet EveryKindOfItem();

// `questions` numeric questions, 50 to a form, each form reached from the first.
tools::forms::FormSet PlainQuestions(size_t questions);

}  // namespace vorn::test
