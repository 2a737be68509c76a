// Where questions keep their values:
//
//   struct Fans { uint8_t profile; uint16_t limit[4]; };
//   inline const Store<Fans> kFans{{.name = u"Fans", .guid = kFanGuid}};
//   kFans[&Fans::profile]    kFans[&Fans::limit][2]    kFans.At<uint8_t>(offsetof(Fans, profile))
#pragma once

#include <optional>
#include <string>

#include "platform/base/bytes.h"
#include "platform/protocols/setup_data.h"
#include "platform/uefi/abi/ifr.h"
#include "platform/uefi/variable.h"

namespace vorn::tools::forms {

enum class StoreKind {
  kBuffer,  // Kept by the form set's driver, unless its index is one of a UEFI variable.
  kEfiVariable,
  kNameValue,
};

// Makes the questions under `SuppressIf{field == v, ...}` special, for any field of any varstore
// with this GUID. With v = kEveryEntry they get a row for each entry that the field counts.
struct Special {
  SpecialKind kind{};
  Flags<SpecialFlag> flags;
  std::u16string paths;
};

inline constexpr uint16_t kEveryEntry = 0xFFFF;

struct Field;

struct VarStore {
  template <typename T>
  Field At(size_t offset) const;
  // One value of a name/value varstore.
  template <typename T>
  Field Named(std::string value_name) const;

  bool IsSameAs(const VarStore& other) const { return guid == other.guid && name == other.name; }

  std::u16string_view name;  // None for a name/value varstore.
  EFI_GUID guid{};
  StoreKind kind = StoreKind::kBuffer;
  uint16_t size = 0;
  uint32_t attributes = uefi::kPersistentRunTime;
  EFI_VARSTORE_ID id = 0;  // Any that is free, if 0.

  // These reach the engine through the setup data only.
  std::optional<VariableIndex> index;  // The next from kFirstFree on, if none.
  Flags<VariableFlag> flags;
  std::optional<Special> special;
};

// The bytes of one question. In an expression it stands for that question; if no form asks it,
// the form set gets a hidden one.
struct Field {
  // An element of an array.
  Field operator[](size_t element) const;

  std::optional<VarStore> store;
  size_t offset = 0;
  size_t size = 1;
  size_t element_size = 1;
  std::string name;
};

// For a question without a varstore.
template <typename T>
Field Unstored() {
  return {.size = sizeof(T), .element_size = sizeof(std::remove_extent_t<T>)};
}

template <typename T>
Field VarStore::At(size_t offset) const {
  return {*this, offset, sizeof(T), sizeof(std::remove_extent_t<T>)};
}

template <typename T>
Field VarStore::Named(std::string value_name) const {
  Field field = At<T>(0);
  field.name = std::move(value_name);
  return field;
}

// A varstore with the layout of T.
template <PlainData T>
struct Store : VarStore {
  explicit Store(VarStore store) : VarStore(std::move(store)) { size = sizeof(T); }

  template <typename Member, std::same_as<T> Record>
  Field operator[](Member Record::* member) const {
    const T sample{};
    const auto* start = reinterpret_cast<const uint8_t*>(&(sample.*member));
    return At<Member>(start - reinterpret_cast<const uint8_t*>(&sample));
  }

  Field Whole() const { return At<T>(0); }
};

}  // namespace vorn::tools::forms
