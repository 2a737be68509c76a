#include "engine/variables/variable_cache.h"

#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "engine/forms/tables.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/config_routing.h"
#include "engine/variables/ports.h"
#include "engine/variables/refresh_hold.h"
#include "platform/base/byte_writer.h"
#include "platform/base/text.h"

namespace vorn::engine {
namespace {

constexpr uint32_t kDefaultsLoadedVarStoreId = 0xF017;

// Counters and the like, which the engine keeps for its own forms. A change of one is no edit.
constexpr IndexRange kPrivateVariables[] = {{4}, {9, 15}, {17, 20}, {22}, {24, 30}};

// The values as last read from storage, which spare a second reading once setup is over.
struct VariableSnapshot {
  VariableCache values;
  size_t count = 0;
};

uint16_t FirstWord(ByteSpan value) {
  const size_t width = std::min(value.size(), sizeof(uint16_t));
  return static_cast<uint16_t>(ByteReader(value).ReadUnsigned(width).ValueOr(0));
}

uint16_t MapLanguageToIndex(ByteSpan stored) {
  const std::vector<std::string> codes = Port<LanguageListPort>().LanguageCodes();
  const auto match = std::ranges::find(codes, AsciiFromBytes(stored));
  return static_cast<uint16_t>(match == codes.end() ? 0 : match - codes.begin());
}

Result<Bytes> LanguageCodeAt(size_t position) {
  const std::vector<std::string> codes = Port<LanguageListPort>().LanguageCodes();
  if (position >= codes.size()) return EFI_INVALID_PARAMETER;
  return ByteWriter().WriteAsciiString(codes[position]).Take();
}

// Nothing for a value that goes into the cache as it is.
std::optional<Result<Bytes>> ConvertVariableValue(VariableIndex index, size_t offset,
                                                  ByteSpan value) {
  if (index == VariableIndex::kLanguage) return LanguageCodeAt(FirstWord(value));
  if (value.size() > sizeof(uint16_t)) return std::nullopt;
  LoadOptionsPort& options = Port<LoadOptionsPort>();
  switch (index) {
    case VariableIndex::kBootOrder: return options.SetBootOrderItem(FirstWord(value), offset);
    case VariableIndex::kDriverOrder: return options.SetDriverOrderItem(FirstWord(value), offset);
    case VariableIndex::kLegacyDevOrder:
      return options.SetLegacyOrderItem(FirstWord(value), offset);
    default: return std::nullopt;
  }
}

}  // namespace

ByteSpan VariableCache::operator[](VariableIndex index) const {
  return ToUnderlying(index) < values_.size() ? values_[ToUnderlying(index)] : ByteSpan();
}

Bytes& VariableCache::Entry(VariableIndex index) {
  if (ToUnderlying(index) >= values_.size()) {
    values_.resize(ToUnderlying(index) + 1);
    read_.resize(values_.size());
  }
  return values_[ToUnderlying(index)];
}

MutableByteSpan VariableCache::Held(VariableIndex index) {
  return ToUnderlying(index) < values_.size() ? MutableByteSpan(values_[ToUnderlying(index)])
                                              : MutableByteSpan();
}

MutableByteSpan VariableCache::Live(VariableIndex index) {
  if ((*this)[index].empty()) RefreshCacheEntry(index);
  return Entry(index);
}

void VariableCache::Replace(VariableIndex index, Bytes value) {
  const RefreshHold hold;
  Entry(index) = std::move(value);
}

EFI_STATUS VariableCache::Read(VariableIndex index, size_t offset, MutableByteSpan out) {
  if (!GetVariableInfo(index) || out.empty()) return EFI_INVALID_PARAMETER;
  const RefreshHold hold;
  if ((*this)[index].empty()) RefreshCacheEntry(index);
  const ByteSpan value = (*this)[index];
  const bool starts_as_zero = GetVariableInfo(index)->flags.Has(VariableFlag::kEngineHeld);
  if (value.empty() && !starts_as_zero) return EFI_INVALID_PARAMETER;

  const ByteSpan rest = value.subspan(std::min(offset, value.size()));
  std::ranges::fill(out, 0);
  return WriteAt(out, 0, rest.first(std::min(rest.size(), out.size())));
}

EFI_STATUS VariableCache::Write(VariableIndex index, size_t offset, ByteSpan data) {
  if (!GetVariableInfo(index) || data.empty()) return EFI_INVALID_PARAMETER;
  const RefreshHold hold;
  Bytes& value = Entry(index);
  value.resize(std::max(value.size(), offset + data.size()));
  return WriteAt(value, offset, data);
}

void VariableCache::RefreshCacheEntry(VariableIndex index) {
  if (auto stored = ReadVariableByIndex(index)) TakeStored(index, *std::move(stored));
}

void VariableCache::TakeStored(VariableIndex index, Bytes value) {
  const RefreshHold hold;
  Entry(index) = value;
  read_[ToUnderlying(index)] = std::move(value);
}

EFI_STATUS VariableCache::TakeStored(VariableIndex index, size_t offset, ByteSpan data) {
  TRY(Write(index, offset, data));
  std::optional<Bytes>& read = read_[ToUnderlying(index)];
  // Bytes never read stay unknown: they still count as changed.
  if (!read || offset + data.size() > read->size()) return EFI_SUCCESS;
  return WriteAt(*read, offset, data);
}

bool VariableCache::ChangedSinceRead(VariableIndex index) const {
  const size_t at = ToUnderlying(index);
  return at >= read_.size() || !read_[at] || !std::ranges::equal(*read_[at], (*this)[index]);
}

VariableState& Variables() { return Global<VariableState>(); }

VariableCache CreateVariableCache() {
  VariableSnapshot& snapshot = Global<VariableSnapshot>();
  const size_t count = Tables().variables.size();
  if (snapshot.count != count || Flow().post_flow_state() <= PostFlowState::kInSetup) {
    snapshot = {{}, count};
    for (const VariableIndex index : AllVariables()) snapshot.values.RefreshCacheEntry(index);
  } else {
    snapshot.values.RefreshCacheEntry(VariableIndex::kDynamicPageCount);
  }
  return snapshot.values;
}

EFI_STATUS InitVariableCache(const VariableCache* defaults) {
  const RefreshHold hold;
  if (Variables().has_cache) FreeVariableSnapshot();
  FreeVariableCache();
  ForgetAnsweredNames();
  if (Tables().variables.empty()) return EFI_NOT_FOUND;

  // A driver that is asked for its values may already call back.
  Variables().has_cache = true;
  VariableCache cache = CreateVariableCache();
  for (const VariableIndex index : AllVariables()) {
    if (defaults && cache[index].empty()) cache.Replace(index, ToBytes((*defaults)[index]));
  }
  MarkDisabledEntries(cache);
  Variables().cache = std::move(cache);
  return EFI_SUCCESS;
}

EFI_STATUS EnsureVariableCache() {
  return Variables().has_cache ? EFI_SUCCESS : InitVariableCache();
}

void FreeVariableSnapshot() { Global<VariableSnapshot>() = {}; }

void FreeVariableCache() {
  const RefreshHold hold;
  Variables().cache = {};
  Variables().has_cache = false;
}

EFI_STATUS GetVariableValue(VariableIndex index, size_t offset, MutableByteSpan out,
                            ValueSource source) {
  VariableState& state = Variables();
  const bool current = source == ValueSource::kCurrent && state.has_cache;
  return GetVariableValueFrom(current ? state.cache : state.std_defaults_cache, index, offset, out);
}

EFI_STATUS GetVariableValueFrom(VariableCache& cache, VariableIndex index, size_t offset,
                                MutableByteSpan out) {
  const RefreshHold hold;
  TRY(cache.Read(index, offset, out));
  if (index != VariableIndex::kLanguage) return EFI_SUCCESS;

  const uint16_t position = MapLanguageToIndex(cache[index]);
  std::ranges::fill(out, 0);
  return WriteAt(out, 0, AsBytes(position).first(std::min(out.size(), sizeof(position))));
}

EFI_STATUS SetVariableValueQuiet(VariableIndex index, size_t offset, ByteSpan value) {
  if (!GetVariableInfo(index) || value.empty()) return EFI_INVALID_PARAMETER;
  TRY(EnsureVariableCache());
  auto whole = ConvertVariableValue(index, offset, value);
  if (!whole) return Variables().cache.Write(index, offset, value);
  Variables().cache.Replace(index, TRY(*std::move(whole)));
  return EFI_SUCCESS;
}

EFI_STATUS SetVariableValue(VariableIndex index, size_t offset, ByteSpan value) {
  EFI_STATUS status = SetVariableValueQuiet(index, offset, value);
  if (index == VariableIndex::kLanguage && !IsError(status)) {
    Port<TextApplicationPort>().RequestRedraw();
    status = WriteVariableByIndex(index, GetCachedVariable(index));
  }
  if (!IsAmong(index, kPrivateVariables)) {
    RunHook(ValueChangedHook);
    Variables().values_changed_flag = true;
  }
  return status;
}

Bytes GetCachedVariable(VariableIndex index) {
  const RefreshHold hold;
  return ToBytes(Variables().cache[index]);
}

Bytes GetVariableByIndex(VariableIndex index) {
  Bytes cached = GetCachedVariable(index);
  return cached.empty() ? ReadVariableByIndex(index).ValueOr({}) : cached;
}

void RefreshCachedVariable(VariableIndex index) {
  if (!IsError(EnsureVariableCache())) Variables().cache.RefreshCacheEntry(index);
}

std::optional<VariableIndex> FindDefaultsLoadedVariable() {
  for (const VariableIndex index : AllVariables()) {
    if (GetVariableInfo(index)->var_store_id == kDefaultsLoadedVarStoreId) return index;
  }
  return std::nullopt;
}

}  // namespace vorn::engine
