// Links: engine_support
#include <map>

#include "engine/forms/ifr/form_set_header.h"
#include "engine/forms/ifr/parser.h"
#include "engine/forms/questions.h"
#include "engine/forms/table_builder.h"
#include "engine/variables/conditions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/setup_values.h"
#include "platform/base/byte_writer.h"
#include "platform/uefi/hii.h"
#include "tests/engine/support/sample_engine.h"
#include "tests/engine/support/sample_forms.h"
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tools/forms/compiler.h"

namespace vorn::test {
namespace {

using engine::PageInfo;

// Names resolve to nothing, and each form takes the next page id.
class QuietHost : public engine::ParserHost {
 public:
  Result<std::u16string> Text(EFI_STRING_ID) override { return EFI_NOT_FOUND; }
  Result<PageId> TakePageId(EFI_FORM_ID) override { return next_page_id_++; }
  bool IsShared(VariableIndex, const engine::VariableInfo&) override { return false; }
  void LimitReached(engine::TableLimit) override {}

 private:
  PageId next_page_id_ = 1;
};

bool IsWithin(ByteSpan inner, ByteSpan outer) {
  return inner.empty() || (inner.data() >= outer.data() &&
                           inner.data() + inner.size() <= outer.data() + outer.size());
}

// Whatever the REFs say, going from parent to parent ends at the root.
void CheckPageTree(const engine::PageList& pages) {
  std::map<PageId, PageId> parents;
  for (const auto& page : pages) parents.emplace(page->page_id, page->parent_page_id);
  for (const auto& page : pages) {
    PageId at = page->page_id;
    for (size_t steps = 0; at != kRootPage; ++steps) {
      VORN_ASSERT(steps <= pages.size() && parents.contains(at));
      at = parents[at];
    }
  }
}

void ParseAlone(ByteSpan input) {
  if (!engine::ReadFormSetHeader(input)) return;
  const auto package = std::make_shared<const Bytes>(ToBytes(input));
  QuietHost host;
  std::vector<engine::VariableInfo> variables;
  const EFI_HII_HANDLE handle = reinterpret_cast<EFI_HII_HANDLE>(uintptr_t{1});
  const auto pages = engine::ParseForms({handle, package}, variables, host);
  if (!pages) return;
  CheckPageTree(*pages);
  for (const auto& page : *pages) {
    for (const auto& control : page->controls) {
      VORN_ASSERT(IsWithin(control->opcode, *package) && IsWithin(control->condition, *package));
    }
  }
}

// The sample's GUID and strings, so that names and texts resolve as they would.
const tools::forms::CompiledFormSet& Sample() {
  static const tools::forms::CompiledFormSet sample = tools::forms::Compile(EveryKindOfItem());
  return sample;
}

const Bytes& SampleStrings() {
  static const Bytes strings = tools::forms::Translations().Packages(Sample().strings);
  return strings;
}

// Setup opens on the package, shows every control, and changes nothing that is stored.
void ShowInSetup(const Variables& variables, ByteSpan input) {
  constexpr size_t kLongestPackage = 0xFFFFFF;
  if (input.size() < sizeof(EFI_HII_PACKAGE_HEADER) || input.size() > kLongestPackage) return;
  Bytes forms = ToBytes(input);
  // The database only takes packages that fill their list; the engine checks the rest.
  const auto length = static_cast<uint32_t>(forms.size());
  std::copy_n(AsBytes(length).begin(), 3, forms.begin());
  // What the engine refuses at once, ParseAlone has seen.
  if (!engine::ReadFormSetHeader(forms)) return;
  const Bytes list = uefi::MakePackageList(
      Sample().guid, ByteWriter().Write(forms).Write(SampleStrings()).bytes());

  UseSampleSetupData();
  const auto before = NonVolatileVariables(variables);
  {
    const auto registered = uefi::PackageList::Register(list);
    if (!registered) return;
    if (!IsError(engine::OpenSetupValues())) {
      for (const auto& control : engine::LiveControls()) {
        engine::EvaluateControlCondition(*control);
        engine::GetOptionList(*control);
      }
    }
    engine::FreeSetupTables();
  }
  VORN_ASSERT(NonVolatileVariables(variables) == before);
}

}  // namespace

std::vector<Bytes> FuzzSeeds() {
  return {tools::forms::Compile(EveryKindOfItem()).package,
          tools::forms::Compile(PlainQuestions(60)).package};
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  ParseAlone(input);
  ShowInSetup(firmware->variables(), input);
}

}  // namespace vorn::test
