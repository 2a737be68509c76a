#include "toolkit/controls/attribute.h"

#include "toolkit/core/shared_state.h"

namespace vorn::toolkit {
namespace {

Attribute Scaled(const Attribute& attribute) {
  switch (TypeOf(attribute.Id())) {
    case AttributeType::kLengthX: return {attribute.Id(), ScaledX(attribute.AsInt())};
    case AttributeType::kLengthY: return {attribute.Id(), ScaledY(attribute.AsInt())};
    default: return attribute;
  }
}

}  // namespace

std::vector<Attribute> ScaleAttributes(std::initializer_list<AttributeList> lists) {
  std::vector<Attribute> scaled;
  for (const AttributeList list : lists) {
    std::transform(list.begin(), list.end(), std::back_inserter(scaled), Scaled);
  }
  return scaled;
}

}  // namespace vorn::toolkit
