#include "platform/uefi/hii_config.h"

#include "platform/base/text.h"
#include "platform/uefi/pool.h"

namespace vorn::uefi {
namespace {

// The answer that the firmware allocated, taken over and copied out.
std::u16string TakeAnswer(char16_t* results) {
  const PoolPtr<char16_t> answer(results);
  return std::u16string(TextOrEmpty(answer.get()));
}

Result<std::u16string> Extract(EFI_HII_CONFIG_ACCESS_PROTOCOL& driver, const char16_t* request) {
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  TRY(driver.ExtractConfig(&driver, request, &progress, &results));
  return TakeAnswer(results);
}

}  // namespace

Result<std::u16string> ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL& driver,
                                     const std::u16string& request) {
  return Extract(driver, request.c_str());
}

Result<std::u16string> ExtractAllConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL& driver) {
  return Extract(driver, nullptr);
}

Result<std::u16string> ExtractConfig(EFI_HII_CONFIG_ROUTING_PROTOCOL& routing,
                                     const std::u16string& request) {
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  TRY(routing.ExtractConfig(&routing, request.c_str(), &progress, &results));
  return TakeAnswer(results);
}

EFI_STATUS RouteConfig(EFI_HII_CONFIG_ROUTING_PROTOCOL& routing,
                       const std::u16string& configuration) {
  const char16_t* progress = nullptr;
  return routing.RouteConfig(&routing, configuration.c_str(), &progress);
}

Result<std::u16string> BlockToConfig(EFI_HII_CONFIG_ROUTING_PROTOCOL& routing,
                                     const std::u16string& request, ByteSpan block) {
  const char16_t* progress = nullptr;
  char16_t* response = nullptr;
  TRY(routing.BlockToConfig(&routing, request.c_str(), block.data(), block.size(), &response,
                            &progress));
  return TakeAnswer(response);
}

Result<EFI_BROWSER_ACTION_REQUEST> CallBack(EFI_HII_CONFIG_ACCESS_PROTOCOL& driver,
                                            const DriverCallback& call) {
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  TRY(driver.Callback(&driver, call.action, call.question_id, call.type, call.value, &request));
  return request;
}

EFI_STATUS SendToBrowser(EFI_FORM_BROWSER2_PROTOCOL& browser, const EFI_GUID& vendor,
                         const char16_t* name, std::u16string configuration) {
  size_t size = (configuration.size() + 1) * sizeof(char16_t);
  return browser.BrowserCallback(&browser, &size, configuration.data(), false, &vendor, name);
}

}  // namespace vorn::uefi
