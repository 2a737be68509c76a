// How the time to build the tables grows with the number of questions: it should be about linear.
// Links: engine_support
#include "engine/forms/table_builder.h"
#include "tests/bench/bench.h"
#include "tests/engine/support/sample_engine.h"
#include "tests/engine/support/sample_forms.h"
#include "tests/engine/support/test_driver.h"
#include "tests/ports/idle_ports.h"

namespace vorn::test {
namespace {

constexpr int kRuns = 5;
constexpr size_t kFewQuestions = 1000;
constexpr size_t kManyQuestions = 10000;
constexpr double kMostGrowth = 12;

double SecondsToBuild(size_t questions) {
  const TestDriver driver(PlainQuestions(questions));
  const double seconds =
      BestSeconds(kRuns, [] { VORN_ASSERT(!IsError(engine::BuildSetupTables())); });
  engine::FreeSetupTables();
  return seconds;
}

void Measure() {
  BindIdlePorts();
  const SampleEngine machine;
  const double few = SecondsToBuild(kFewQuestions);
  const double many = SecondsToBuild(kManyQuestions);
  ReportFigure("tables for 10,000 questions, against 1,000", many / few, kMostGrowth);
}

}  // namespace
}  // namespace vorn::test

int main() { vorn::test::Measure(); }
