// Runs a fuzzer as an ordinary, repeatable test: its seeds, a few hundred damaged copies of them,
// and the inputs that once found a fault.
#include <random>

#include "tests/fuzz/fuzzer.h"
#include "tests/ports/idle_ports.h"
#include "tools/common/tool.h"

namespace vorn::test {
namespace {

constexpr size_t kDamagedCopies = 400;

Bytes Damaged(Bytes input, std::mt19937& random) {
  if (input.empty()) return input;
  if (random() % 4 == 0) return ToBytes(ByteSpan(input).first(random() % input.size()));
  for (auto changes = 1 + random() % 3; changes > 0; --changes) {
    const uint8_t values[] = {0x00, 0xFF, static_cast<uint8_t>(random())};
    input[random() % input.size()] = values[random() % std::size(values)];
  }
  return input;
}

// An input that brings up a machine releases the globals when it is done, the bindings with them.
void RunOne(ByteSpan input) {
  BindIdlePorts();
  FuzzOne(input);
}

void Replay(const tools::Arguments& arguments) {
  BindIdlePorts();  // Seeds may be made by running the code under test.
  const std::vector<Bytes> seeds = FuzzSeeds();
  if (seeds.empty()) throw tools::ToolError("a fuzzer needs at least one seed");
  for (const Bytes& seed : seeds) RunOne(seed);

  std::mt19937 random;
  for (size_t i = 0; i < kDamagedCopies; ++i) RunOne(Damaged(seeds[i % seeds.size()], random));

  if (!std::filesystem::exists(arguments.at(0))) return;
  for (const auto& file : std::filesystem::directory_iterator(arguments.at(0))) {
    RunOne(tools::ReadFile(file));
  }
}

}  // namespace
}  // namespace vorn::test

int main(int argc, char** argv) { return vorn::tools::RunTool(argc, argv, vorn::test::Replay); }
