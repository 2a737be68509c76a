// Attribute lists: how a screen's layout and the theme describe a control.
//
//   using enum AttributeId;
//   constexpr Attribute kOkButton[] = {{kX, 24}, {kY, 300}, {kTextColor, theme::kAccent}};
//   button.ApplyAttributes(ScaleAttributes({theme::kButton, kOkButton}));
//
// A value of the wrong type for its id stops the compilation of a constexpr table.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/base/assert.h"
#include "platform/uefi/abi/types.h"
#include "toolkit/controls/attribute_id.h"

struct FanCurveSet;

namespace vorn::toolkit {

// What a curve chart draws.
struct ChartMode {
  bool shows_fan_curve = false;  // Or else its samples.
  uint16_t full_scale = 0;       // The sample that reaches the top.
};

class Attribute {
 public:
  constexpr Attribute() : number_(0) {}

  template <typename Number>
    requires std::integral<Number> || std::is_enum_v<Number>
  constexpr Attribute(AttributeId id, Number number)
      : id_(id), number_(static_cast<int32_t>(number)) {
    VORN_ASSERT(TypeOf(id) <= AttributeType::kLengthY);
  }
  constexpr Attribute(AttributeId id, const EFI_GUID& guid) : id_(id), guid_(guid) {
    VORN_ASSERT(TypeOf(id) == AttributeType::kGuid);
  }
  // The control copies the curves when the list is applied.
  constexpr Attribute(AttributeId id, const FanCurveSet* curves) : id_(id), curves_(curves) {
    VORN_ASSERT(TypeOf(id) == AttributeType::kFanCurves);
  }
  constexpr Attribute(AttributeId id, ChartMode mode) : id_(id), chart_mode_(mode) {
    VORN_ASSERT(TypeOf(id) == AttributeType::kChartMode);
  }

  constexpr AttributeId Id() const { return id_; }

  // The id says which of these may be asked for.
  constexpr int32_t AsInt() const { return number_; }
  constexpr bool AsFlag() const { return number_ != 0; }
  constexpr uint32_t AsColor() const { return static_cast<uint32_t>(number_); }
  constexpr uint16_t AsImageId() const { return static_cast<uint16_t>(number_); }
  template <typename Enum>
  constexpr Enum As() const {
    return static_cast<Enum>(number_);
  }
  constexpr const EFI_GUID& AsGuid() const { return guid_; }
  constexpr const FanCurveSet* AsFanCurves() const { return curves_; }
  constexpr ChartMode AsChartMode() const { return chart_mode_; }

 private:
  AttributeId id_{};
  union {
    int32_t number_;
    EFI_GUID guid_;
    const FanCurveSet* curves_;
    ChartMode chart_mode_;
  };
};

// Applied in order, so a later attribute wins over an earlier one of the same id.
using AttributeList = std::span<const Attribute>;

// The lists one after the other, with their lengths turned from the pixels of a 1024x768 screen
// into those of the real one.
std::vector<Attribute> ScaleAttributes(std::initializer_list<AttributeList> lists);

// The attribute of that id that wins, or null.
constexpr const Attribute* FindAttribute(AttributeList list, AttributeId id) {
  const auto found = std::find_if(list.rbegin(), list.rend(),
                                  [id](const Attribute& each) { return each.Id() == id; });
  return found == list.rend() ? nullptr : &*found;
}

// A constant list: `Attributes({{kX, 8}, {kY, 8}})`.
template <size_t N>
constexpr std::array<Attribute, N> Attributes(const Attribute (&list)[N]) {
  return std::to_array(list);
}

// Constant lists one behind the other: `Extend(theme::kLabel, {{kX, 8}, {kY, 8}})`.
template <size_t... N>
constexpr std::array<Attribute, (N + ...)> Extend(const std::array<Attribute, N>&... lists) {
  std::array<Attribute, (N + ...)> joined;
  auto end = joined.begin();
  ((end = std::copy(lists.begin(), lists.end(), end)), ...);
  return joined;
}

template <size_t N, size_t M>
constexpr std::array<Attribute, N + M> Extend(const std::array<Attribute, N>& base,
                                              const Attribute (&more)[M]) {
  return Extend(base, Attributes(more));
}

constexpr std::array<Attribute, 4> Bounds(int32_t x, int32_t y, int32_t width, int32_t height) {
  using enum AttributeId;
  return Attributes({{kX, x}, {kY, y}, {kWidth, width}, {kHeight, height}});
}

}  // namespace vorn::toolkit
