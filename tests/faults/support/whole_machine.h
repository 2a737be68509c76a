// The reference board and setup as a user meets them, run from power-on again and again while the
// test breaks something between the runs: each run starts the board's drivers and the setup driver,
// goes through the POST, and either boots a loader or opens setup on DEL.
#pragma once

#include <map>
#include <string>

#include "tests/frontend/screens/loaders_on_board.h"

namespace vorn::test {

class WholeMachine : public LoadersOnBoard {
 protected:
  // With a POST timeout of zero, and two boot options whose loaders are on the SATA disk.
  WholeMachine();

  // From power-on until a loader has started, and which option it was first.
  std::optional<uint16_t> BootToALoader();
  // From power-on with DEL held, until setup's window is in front and has the focus.
  bool OpenSetup();
  // Switches off, leaving what was stored, and on again with the protocols withheld.
  void PowerOff();
  // From the next power-on, the machine lacks that protocol.
  void Withhold(const EFI_GUID& protocol) { withheld_.push_back(protocol); }
  void WithholdNothing() { withheld_.clear(); }

  // The store as it is now becomes the one that ResetStore brings back.
  void KeepStore() { kept_store_ = firmware.variables().all(); }
  void ResetStore();

  // Turns the first switch of the advanced tab over and asks F10's dialog to save and reset.
  // False when the switch was not found.
  bool ChangeASettingAndSave();
  // A box in front that says that the save failed.
  static bool SaveFailureShown();
  // Runs until the saved machine has reset, or a failure is shown; true when either happened.
  bool SaveEnded();
  // The names of the variables that one save wrote, in order, from a freshly opened setup. What
  // they then held is what LostWrites compares with.
  std::vector<std::u16string> WritesOfASave();
  // The names of those variables that do not hold what that save stored, or "".
  std::string LostWrites();

  // What is wrong with the boot options now, against those the test made: "" when nothing.
  std::string LostBootOptions();

  // The option numbers that the test made, each with its loader.
  static constexpr uint16_t kOptions[] = {1, 2};

 private:
  // A variable's value by its name alone; the event log's without its time stamp.
  Bytes StoredAs(std::u16string_view name);

  std::map<uint16_t, Bytes> options_;
  std::vector<EFI_GUID> withheld_;
  std::list<Variables::Stored> kept_store_;
  std::map<std::u16string, Bytes> saved_;
};

}  // namespace vorn::test
