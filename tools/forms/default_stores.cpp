#include "tools/forms/default_stores.h"

#include "engine/forms/ifr/accessors.h"
#include "engine/forms/ifr/parser.h"
#include "engine/variables/storage_route.h"
#include "platform/base/byte_writer.h"
#include "tools/common/tool.h"

namespace vorn::tools::forms {
namespace {

using engine::ControlInfo;

// The defaults are read with the engine's own parser, so that the two cannot disagree.
class DefaultsReader : engine::ParserHost {
 public:
  explicit DefaultsReader(const CompiledFormSet& form_set) : form_set_(form_set) {
    const auto package = std::make_shared<const Bytes>(form_set.package);
    auto pages = engine::ParseForms({nullptr, package}, variables_, *this);
    if (!pages) throw ToolError("too many forms");
    pages_ = *std::move(pages);
  }

  Bytes Image(Bytes ControlInfo::* which) const {
    std::vector<Bytes> values;
    std::vector<NvarVariable> variables;
    for (const VarStore& store : form_set_.var_stores) {
      if (!IsKeptByDriver(store)) continue;
      values.push_back(ValueOf(store, which));
      variables.push_back({{std::u16string(store.name), store.guid}, values.back()});
    }
    return MakeNvarImage(variables);
  }

 private:
  static bool IsKeptByDriver(const VarStore& store) {
    const VariableIndex index = store.index.value_or(VariableIndex::kFirstFree);
    return store.kind == StoreKind::kBuffer &&
           engine::IsRoutedVariable(index, {.flags = store.flags});
  }

  Bytes ValueOf(const VarStore& store, Bytes ControlInfo::* which) const {
    Bytes value(store.size);
    for (const auto& page : pages_) {
      for (const auto& control : page->controls) {
        if (((*control).*which).empty()) continue;
        const engine::VariableInfo& variable = variables_.at(ToUnderlying(control->variable_index));
        if (variable.guid != store.guid || variable.name != store.name) continue;
        const size_t offset = engine::GetQuestionHeader(control->opcode).VarStoreInfo;
        if (IsError(WriteAt(value, offset, (*control).*which))) {
          throw ToolError("a question lies outside " + ToUtf8(store.name));
        }
      }
    }
    return value;
  }

  Result<std::u16string> Text(EFI_STRING_ID id) override {
    if (!form_set_.strings.contains(id)) return EFI_NOT_FOUND;
    return form_set_.strings.at(id);
  }
  Result<PageId> TakePageId(EFI_FORM_ID) override { return ++last_page_id_; }
  bool IsShared(VariableIndex, const engine::VariableInfo&) override { return true; }
  void LimitReached(engine::TableLimit) override {}

  const CompiledFormSet& form_set_;
  std::vector<engine::VariableInfo> variables_;
  engine::PageList pages_;
  PageId last_page_id_ = kRootPage;
};

}  // namespace

Bytes MakeNvarImage(std::span<const NvarVariable> variables) {
  ByteWriter image;
  for (const auto& [name, data] : variables) {
    ByteWriter body;
    body.Write(name.vendor).WriteUcs2String(name.name).Write(data);
    const size_t size = sizeof(NvarRecord) + body.size();
    if (size >= NvarRecord::kNoSize) throw ToolError(ToUtf8(name.name) + " is too large");
    image.Write(NvarRecord{NvarRecord::kSignature,
                           static_cast<uint16_t>(size),
                           Size24::Of(NvarRecord::kNoNext),
                           {NvarFlag::kValid, NvarFlag::kStoredGuid}});
    image.Write(body.bytes());
  }
  return image.Take();
}

DefaultStores MakeDefaultStores(const CompiledFormSet& form_set) {
  const DefaultsReader reader(form_set);
  return {reader.Image(&ControlInfo::standard_default),
          reader.Image(&ControlInfo::manufacturing_default)};
}

}  // namespace vorn::tools::forms
