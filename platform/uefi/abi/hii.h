// The human interface infrastructure: packages, strings, fonts, configuration and the browser.
#pragma once

#include "platform/uefi/abi/console.h"
#include "platform/uefi/abi/device_path.h"
#include "platform/uefi/abi/firmware_volume.h"

enum EFI_HII_PACKAGE_TYPE : uint8_t {
  EFI_HII_PACKAGE_TYPE_ALL = 0x00,
  EFI_HII_PACKAGE_TYPE_GUID = 0x01,
  EFI_HII_PACKAGE_FORMS = 0x02,
  EFI_HII_PACKAGE_STRINGS = 0x04,
  EFI_HII_PACKAGE_FONTS = 0x05,
  EFI_HII_PACKAGE_IMAGES = 0x06,
  EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07,
  EFI_HII_PACKAGE_DEVICE_PATH = 0x08,
  EFI_HII_PACKAGE_END = 0xDF,
};

struct [[gnu::packed]] EFI_HII_PACKAGE_HEADER {
  Size24 Length;
  EFI_HII_PACKAGE_TYPE Type;
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

struct [[gnu::packed]] EFI_HII_PACKAGE_LIST_HEADER {
  // An image's own package list is found on its handle under this GUID.
  static constexpr EFI_GUID kGuid = "6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC"_guid;

  EFI_GUID PackageListGuid;
  uint32_t PackageLength;
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

// The interface that an image's handle carries is its package list itself.
using EFI_HII_PACKAGE_LIST_PROTOCOL = EFI_HII_PACKAGE_LIST_HEADER;

// The language code follows, then the string blocks.
struct [[gnu::packed]] EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint32_t HdrSize;
  uint32_t StringInfoOffset;
  char16_t LanguageWindow[16];
  EFI_STRING_ID LanguageName;
};
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 46);

enum EFI_HII_STRING_BLOCK_TYPE : uint8_t {
  EFI_HII_SIBT_END = 0x00,
  EFI_HII_SIBT_STRING_UCS2 = 0x14,
  EFI_HII_SIBT_SKIP2 = 0x21,
};

inline constexpr size_t EFI_GLYPH_WIDTH = 8;
inline constexpr size_t EFI_GLYPH_HEIGHT = 19;

enum EFI_HII_DATABASE_NOTIFY_TYPE : size_t {
  EFI_HII_DATABASE_NOTIFY_NEW_PACK = 0x01,
  EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 0x02,
  EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 0x04,
  EFI_HII_DATABASE_NOTIFY_ADD_PACK = 0x08,
};

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS (*)(EFI_HII_PACKAGE_TYPE PackageType,
                                               const EFI_GUID* PackageGuid,
                                               const EFI_HII_PACKAGE_HEADER* Package,
                                               EFI_HII_HANDLE Handle,
                                               EFI_HII_DATABASE_NOTIFY_TYPE NotifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "EF9FC172-A1B2-4693-B327-6D32FC416042"_guid;
  using Self = EFI_HII_DATABASE_PROTOCOL;

  EFI_STATUS (*NewPackageList)(Self* This, const EFI_HII_PACKAGE_LIST_HEADER* PackageList,
                               EFI_HANDLE DriverHandle, EFI_HII_HANDLE* Handle);
  EFI_STATUS (*RemovePackageList)(Self* This, EFI_HII_HANDLE Handle);
  EFI_STATUS (*UpdatePackageList)(Self* This, EFI_HII_HANDLE Handle,
                                  const EFI_HII_PACKAGE_LIST_HEADER* PackageList);
  EFI_STATUS (*ListPackageLists)(Self* This, EFI_HII_PACKAGE_TYPE PackageType,
                                 const EFI_GUID* PackageGuid, size_t* HandleBufferLength,
                                 EFI_HII_HANDLE* Handle);
  EFI_STATUS (*ExportPackageLists)(Self* This, EFI_HII_HANDLE Handle, size_t* BufferSize,
                                   void* Buffer);
  EFI_STATUS (*RegisterPackageNotify)(Self* This, EFI_HII_PACKAGE_TYPE PackageType,
                                      const EFI_GUID* PackageGuid,
                                      EFI_HII_DATABASE_NOTIFY PackageNotifyFn,
                                      EFI_HII_DATABASE_NOTIFY_TYPE NotifyType,
                                      EFI_HANDLE* NotifyHandle);
  EFI_STATUS (*UnregisterPackageNotify)(Self* This, EFI_HANDLE NotificationHandle);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  EFI_STATUS (*GetPackageListHandle)(Self* This, EFI_HII_HANDLE PackageListHandle,
                                     EFI_HANDLE* DriverHandle);
};

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0FD96974-23AA-4CDC-B9CB-98D17750322A"_guid;
  using Self = EFI_HII_STRING_PROTOCOL;

  EFI_STATUS (*NewString)(Self* This, EFI_HII_HANDLE PackageList, EFI_STRING_ID* StringId,
                          const char* Language, const char16_t* LanguageName,
                          const char16_t* String, const EFI_FONT_INFO* StringFontInfo);
  EFI_STATUS (*GetString)(Self* This, const char* Language, EFI_HII_HANDLE PackageList,
                          EFI_STRING_ID StringId, char16_t* String, size_t* StringSize,
                          EFI_FONT_INFO** StringFontInfo);
  EFI_STATUS (*SetString)(Self* This, EFI_HII_HANDLE PackageList, EFI_STRING_ID StringId,
                          const char* Language, const char16_t* String,
                          const EFI_FONT_INFO* StringFontInfo);
  EFI_STATUS (*GetLanguages)(Self* This, EFI_HII_HANDLE PackageList, char* Languages,
                             size_t* LanguagesSize);
  void* GetSecondaryLanguages;
};

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  EFI_FONT_INFO FontInfo;
};

inline constexpr uint32_t EFI_FONT_INFO_SYS_FONT = 0x01;
inline constexpr uint32_t EFI_FONT_INFO_SYS_SIZE = 0x02;
inline constexpr uint32_t EFI_FONT_INFO_SYS_STYLE = 0x04;

inline constexpr uint32_t EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr uint32_t EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr uint32_t EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr uint32_t EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr uint32_t EFI_HII_IGNORE_LINE_BREAK = 0x40;

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};

struct EFI_HII_ROW_INFO {
  size_t StartIndex;
  size_t EndIndex;
  size_t LineHeight;
  size_t LineWidth;
  size_t BaselineOffset;
};

struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "E9CA4775-8657-47FC-97E7-7ED65A084324"_guid;
  using Self = EFI_HII_FONT_PROTOCOL;

  EFI_STATUS (*StringToImage)(Self* This, uint32_t Flags, const char16_t* String,
                              const EFI_FONT_DISPLAY_INFO* StringInfo, EFI_IMAGE_OUTPUT** Blt,
                              size_t BltX, size_t BltY, EFI_HII_ROW_INFO** RowInfoArray,
                              size_t* RowInfoArraySize, size_t* ColumnInfoArray);
  void* StringIdToImage;
  EFI_STATUS (*GetGlyph)(Self* This, char16_t Char, const EFI_FONT_DISPLAY_INFO* StringInfo,
                         EFI_IMAGE_OUTPUT** Blt, size_t* Baseline);
  void* GetFontInfo;
};

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "587E72D7-CC50-4F79-8209-CA291FC1A10F"_guid;
  using Self = EFI_HII_CONFIG_ROUTING_PROTOCOL;

  EFI_STATUS (*ExtractConfig)(Self* This, const char16_t* Request, const char16_t** Progress,
                              char16_t** Results);
  void* ExportConfig;
  EFI_STATUS (*RouteConfig)(Self* This, const char16_t* Configuration, const char16_t** Progress);
  EFI_STATUS (*BlockToConfig)(Self* This, const char16_t* ConfigRequest, const uint8_t* Block,
                              size_t BlockSize, char16_t** Config, const char16_t** Progress);
  EFI_STATUS (*ConfigToBlock)(Self* This, const char16_t* ConfigResp, uint8_t* Block,
                              size_t* BlockSize, const char16_t** Progress);
  void* GetAltConfig;
};

enum EFI_BROWSER_ACTION : size_t {
  EFI_BROWSER_ACTION_CHANGING = 0,
  EFI_BROWSER_ACTION_CHANGED = 1,
  EFI_BROWSER_ACTION_RETRIEVE = 2,
  EFI_BROWSER_ACTION_FORM_OPEN = 3,
  EFI_BROWSER_ACTION_FORM_CLOSE = 4,
  EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000,
  EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001,
};

enum EFI_BROWSER_ACTION_REQUEST : size_t {
  EFI_BROWSER_ACTION_REQUEST_NONE,
  EFI_BROWSER_ACTION_REQUEST_RESET,
  EFI_BROWSER_ACTION_REQUEST_SUBMIT,
  EFI_BROWSER_ACTION_REQUEST_EXIT,
  EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT,
  EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT,
  EFI_BROWSER_ACTION_REQUEST_FORM_APPLY,
  EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD,
};

enum EFI_IFR_TYPE : uint8_t {
  EFI_IFR_TYPE_NUM_SIZE_8,
  EFI_IFR_TYPE_NUM_SIZE_16,
  EFI_IFR_TYPE_NUM_SIZE_32,
  EFI_IFR_TYPE_NUM_SIZE_64,
  EFI_IFR_TYPE_BOOLEAN,
  EFI_IFR_TYPE_TIME,
  EFI_IFR_TYPE_DATE,
  EFI_IFR_TYPE_STRING,
  EFI_IFR_TYPE_OTHER,
  EFI_IFR_TYPE_UNDEFINED,
  EFI_IFR_TYPE_ACTION,
  EFI_IFR_TYPE_BUFFER,
  EFI_IFR_TYPE_REF,
};

struct [[gnu::packed]] EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};

struct [[gnu::packed]] EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};

struct [[gnu::packed]] EFI_HII_REF {
  EFI_QUESTION_ID QuestionId;
  EFI_FORM_ID FormId;
  EFI_GUID FormSetGuid;
  EFI_STRING_ID DevicePath;
};

// The widest member comes first, so that `{}` clears all of it.
union [[gnu::packed]] EFI_IFR_TYPE_VALUE {
  EFI_HII_REF ref;
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  BOOLEAN b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  EFI_STRING_ID string;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "330D4706-F2A0-4E4F-A369-B66FA8D54385"_guid;
  using Self = EFI_HII_CONFIG_ACCESS_PROTOCOL;

  EFI_STATUS (*ExtractConfig)(Self* This, const char16_t* Request, const char16_t** Progress,
                              char16_t** Results);
  EFI_STATUS (*RouteConfig)(Self* This, const char16_t* Configuration, const char16_t** Progress);
  EFI_STATUS (*Callback)(Self* This, EFI_BROWSER_ACTION Action, EFI_QUESTION_ID QuestionId,
                         EFI_IFR_TYPE Type, EFI_IFR_TYPE_VALUE* Value,
                         EFI_BROWSER_ACTION_REQUEST* ActionRequest);
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "B9D4C360-BCFB-4F9B-9298-53C136982258"_guid;
  using Self = EFI_FORM_BROWSER2_PROTOCOL;

  EFI_STATUS (*SendForm)(Self* This, const EFI_HII_HANDLE* Handles, size_t HandleCount,
                         const EFI_GUID* FormSetGuid, EFI_FORM_ID FormId,
                         const void* ScreenDimensions, EFI_BROWSER_ACTION_REQUEST* ActionRequest);
  EFI_STATUS (*BrowserCallback)(Self* This, size_t* ResultsDataSize, char16_t* ResultsData,
                                BOOLEAN RetrieveData, const EFI_GUID* VariableGuid,
                                const char16_t* VariableName);
};

inline constexpr EFI_GUID EFI_HII_PLATFORM_SETUP_FORMSET_GUID =
    "93039971-8545-4B04-B45E-32EB8326040E"_guid;
inline constexpr EFI_GUID EFI_HII_DRIVER_HEALTH_FORMSET_GUID =
    "F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3"_guid;
inline constexpr EFI_GUID EFI_HII_USER_CREDENTIAL_FORMSET_GUID =
    "337F4407-5AEE-4B83-B2A7-4EADCA3088CD"_guid;
