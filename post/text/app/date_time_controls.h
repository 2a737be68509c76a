// The date and time questions of the text setup: "[Weekday MM/DD/YYYY]" and "[HH:MM:SS]" in the
// value column. Tab picks a field, digits are typed into it and '+' and '-' step it; the value goes
// to the clock, the wake-up time or the cache, as the question keeps it.
#pragma once

#include <optional>

#include "platform/uefi/abi/types.h"
#include "post/text/app/question_control.h"

namespace vorn::post {

class DateTimeControl : public QuestionControl {
 public:
  static constexpr size_t kFieldCount = 3;

  explicit DateTimeControl(std::shared_ptr<const engine::ControlInfo> record)
      : QuestionControl(std::move(record)) {}

  EFI_STATUS HandleAction(const TextAction& action) override;
  bool SetFocus(bool focus) override;
  // Typed digits or a step wait for their commit, and hold the refresh back meanwhile.
  bool PopupOpen() const override { return entry_.has_value(); }

  size_t field() const { return field_; }
  const std::optional<std::u16string>& entry() const { return entry_; }

 protected:
  // The value as the question keeps it; a failed read leaves `time` as it was.
  EFI_TIME Read() const;
  EFI_STATUS Store(const EFI_TIME& time) const;
  // The commit of typed digits: parsed into the field, stored, and told to the driver. The user is
  // told when they cannot be stored.
  void CommitDateTimeField();
  void DrawField(size_t column, size_t field, uint16_t value, size_t digits, uint8_t attribute,
                 uint8_t focused_attribute) const;

  virtual uint16_t FieldValue(const EFI_TIME& time, size_t field) const = 0;
  virtual void SetField(EFI_TIME& time, size_t field, uint16_t value) const = 0;
  virtual size_t FieldDigits(size_t field) const = 0;
  // '+' and '-'; the entry shows the field as it is afterwards.
  virtual void Step(bool up) = 0;

  std::u16string FieldText(uint16_t value, size_t digits) const;

  size_t field_ = 0;
  std::optional<std::u16string> entry_;

 private:
  EFI_STATUS Tick();
  void TypeDigit(char16_t digit);

  uint8_t refresh_countdown_ = record_->refresh_interval;
};

class DateControl : public DateTimeControl {
 public:
  using DateTimeControl::DateTimeControl;

  EFI_STATUS Draw() override;

 private:
  uint16_t FieldValue(const EFI_TIME& time, size_t field) const override;
  void SetField(EFI_TIME& time, size_t field, uint16_t value) const override;
  size_t FieldDigits(size_t field) const override;
  void Step(bool up) override;
};

class TimeControl : public DateTimeControl {
 public:
  using DateTimeControl::DateTimeControl;

  EFI_STATUS Draw() override;

 private:
  uint16_t FieldValue(const EFI_TIME& time, size_t field) const override;
  void SetField(EFI_TIME& time, size_t field, uint16_t value) const override;
  size_t FieldDigits(size_t /*field*/) const override { return 2; }
  void Step(bool up) override;
};

}  // namespace vorn::post
