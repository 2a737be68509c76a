// The setup variables' values while setup runs. Controls read and write byte ranges of them here;
// nothing but the language reaches storage before the save.
#pragma once

#include <optional>

#include "engine/variables/variable_storage.h"

namespace vorn::engine {

// One value for each setup variable. An empty one means that the variable has none.
class VariableCache {
 public:
  // Valid until the cache is next changed.
  ByteSpan operator[](VariableIndex index) const;
  void Replace(VariableIndex index, Bytes value);
  // The value itself, for code that edits it in place. Loads an empty entry from storage first.
  MutableByteSpan Live(VariableIndex index);
  // The same without loading: empty where the cache holds no value.
  MutableByteSpan Held(VariableIndex index);

  // Loads an empty entry from storage first. Bytes beyond the value read as zero.
  EFI_STATUS Read(VariableIndex index, size_t offset, MutableByteSpan out);
  // Grows the value with zeros as far as needed. Converts nothing and tells nobody.
  EFI_STATUS Write(VariableIndex index, size_t offset, ByteSpan data);

  // Takes the stored value, if there is one.
  void RefreshCacheEntry(VariableIndex index);
  // A value, or bytes of one, just read from storage or just stored: storage is known to hold them.
  void TakeStored(VariableIndex index, Bytes value);
  EFI_STATUS TakeStored(VariableIndex index, size_t offset, ByteSpan data);
  // Whether the value differs from what storage held when it was last read. A value that was
  // never read counts as changed.
  bool ChangedSinceRead(VariableIndex index) const;

 private:
  Bytes& Entry(VariableIndex index);

  std::vector<Bytes> values_;
  // Storage's value as the entry last met it, so that a save need not hand a driver back what it
  // already has: some drivers act on every submission.
  std::vector<std::optional<Bytes>> read_;
};

struct VariableState {
  VariableCache cache;  // What the controls edit.
  VariableCache std_defaults_cache;
  VariableCache mfg_defaults_cache;
  bool has_cache = false;

  bool values_changed_flag = false;   // Since the boot pages last cleared it.
  bool defaults_loaded_flag = false;  // Also: leaving setup resets the machine.
  bool changes_saved_flag = false;
  Bytes setup_start_language;  // The code, as at the start of setup or at the last save.
};

VariableState& Variables();

// Builds the cache afresh from storage. A variable that is not stored takes its default, if any.
EFI_STATUS InitVariableCache(const VariableCache* defaults = nullptr);
// The same, but only when there is no cache.
EFI_STATUS EnsureVariableCache();
// Every variable as stored. The live cache stays as it is.
VariableCache CreateVariableCache();
void FreeVariableSnapshot();
void FreeVariableCache();

enum class ValueSource { kCurrent, kDefaults };

// The language reads as its 16-bit index in the language list.
EFI_STATUS GetVariableValue(VariableIndex index, size_t offset, MutableByteSpan out,
                            ValueSource source = ValueSource::kCurrent);

// The same from another cache, such as a snapshot of this one.
EFI_STATUS GetVariableValueFrom(VariableCache& cache, VariableIndex index, size_t offset,
                                MutableByteSpan out);

template <PlainData T>
Result<T> GetVariableValueAs(VariableIndex index, size_t offset = 0) {
  T value{};
  TRY(GetVariableValue(index, offset, AsWritableBytes(value)));
  return value;
}

// A user's change: runs ValueChangedHook and sets `values_changed_flag`, unless the variable is the
// engine's own business. The language takes an index and is stored at once. In the three orders a
// 16-bit value is the option chosen for that place, and the others move to make room for it.
EFI_STATUS SetVariableValue(VariableIndex index, size_t offset, ByteSpan value);
// The same without storing the language, the hook or the flag.
EFI_STATUS SetVariableValueQuiet(VariableIndex index, size_t offset, ByteSpan value);

// These give an empty value when there is none. The second falls back on storage.
Bytes GetCachedVariable(VariableIndex index);
Bytes GetVariableByIndex(VariableIndex index);

void RefreshCachedVariable(VariableIndex index);

// The variable whose first word tells the board that defaults were loaded before a save.
std::optional<VariableIndex> FindDefaultsLoadedVariable();

}  // namespace vorn::engine
