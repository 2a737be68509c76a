#include "frontend/screens/net_update_page.h"

#include <array>

#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/session.h"
#include "frontend/screens/dialog_frame.h"
#include "frontend/screens/flash_page.h"
#include "frontend/screens/setup_exit.h"
#include "frontend/screens/update_method.h"
#include "platform/base/build_settings.h"
#include "platform/base/text.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/abi/network.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variable.h"
#include "resources/strings/flash.h"
#include "resources/strings/net_update.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"
#include "update/net/http_client.h"
#include "update/net/live_connection.h"
#include "update/net/ppp_link.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using net::ConnectionMode;

// The stack counts as on when its variable says so and, where the compatibility module launches
// option ROMs, `Setup` lets it launch the network's.
constexpr size_t kStackEnabledByte = 0;
constexpr uint8_t kStackEnabled = 1;
constexpr uint8_t kNetworkRomsLaunched = 6;
constexpr uint8_t kInTheField = 1;

constexpr std::string_view kIndexRoot = "/pub/VORN/mb/idx";
constexpr std::string_view kFieldFamily = "/AM4/private/";
constexpr std::string_view kFactoryFamily = "/Z2/";
constexpr std::string_view kIndexSuffix = ".idx";
// The image's path goes into the request line: it must be short and printable.
constexpr size_t kMaxImagePath = 99;
constexpr char16_t kFirstPrintable = u'!';
constexpr char16_t kLastPrintable = u'~';

constexpr std::u16string_view kProgressTitle = u"VORN Network";
constexpr std::u16string_view kProgressText = u"Downloading file from the internet...";
constexpr auto kProgressPeriod = std::chrono::milliseconds(100);
constexpr uint64_t kPercent = 100;

// The first number of a station, gateway or resolver address is at most 223: no multicast.
constexpr uint64_t kMaxFirstOctet = 223;
constexpr uint64_t kMaxOctet = 255;

using enum net_update_page::Item;
using net_update_page::kAddressRows;
using net_update_page::kOctets;
static_assert(kFixedOk < kFoundPage);

constexpr int32_t kCardWidth = 640;
constexpr int32_t kCardHeight = 400;
constexpr int32_t kPageWidth = kCardWidth;
constexpr int32_t kInner = kCardWidth - 2 * dialog::kInset;
constexpr int32_t kRow = 5 * theme::kGrid;
constexpr int32_t kFirstRow = dialog::kMessageTop + 5 * theme::kGrid;
constexpr int32_t kPromptWidth = 200;
constexpr int32_t kFieldX = dialog::kInset + kPromptWidth;
constexpr int32_t kFieldWidth = kInner - kPromptWidth;
constexpr int32_t kOctetWidth = 72;
constexpr int32_t kDotWidth = 16;
constexpr int32_t kChoiceWidth = 176;
constexpr int32_t kButtonsTop = dialog::ButtonTop(kCardHeight);
constexpr int32_t kLeftButtonX =
    kCardWidth - dialog::kInset - 2 * theme::kPushButtonWidth - theme::kGrid;
constexpr int32_t kRightButtonX = kCardWidth - dialog::kInset - theme::kPushButtonWidth;

// A field's value is taken when the focus leaves it, as well as on Enter.
constexpr toolkit::Attribute kEditsInPlace[] = {{toolkit::AttributeId::kFocusable, true},
                                                {toolkit::AttributeId::kLiveCommit, true}};

constexpr LayoutRecord Page(ItemId id) {
  return {id, kCard, kPage, {0, 0, kPageWidth, kCardHeight}};
}
constexpr LayoutRecord Title(ItemId id, ItemId page, EFI_STRING_ID text = 0) {
  return dialog::Heading(id, page, kCardWidth, text);
}
constexpr LayoutRecord Text(ItemId id, ItemId page, EFI_STRING_ID text = 0, int32_t lines = 1) {
  return dialog::Message(id, page, kCardWidth, lines * 3 * theme::kGrid, text);
}
constexpr LayoutRecord Button(ItemId id, ItemId page, int32_t x, int32_t y, EFI_STRING_ID text,
                              toolkit::AttributeList style = theme::kButton) {
  return {id, page, kButton, {x, y, 0, 0}, style, text, nullptr, dialog::kTakesFocus};
}
// A prompt's text stands in the middle of its field's height.
constexpr int32_t kPromptLift = (theme::kRowHeight - theme::kValueHeight) / 2;
constexpr LayoutRecord Prompt(ItemId id, ItemId page, int32_t row, EFI_STRING_ID text) {
  return {id,
          page,
          kLabel,
          {dialog::kInset, kFirstRow + row * kRow - kPromptLift, kPromptWidth, theme::kRowHeight},
          theme::kRowLabel,
          text};
}

constexpr LayoutRecord kLiveUpdateLayout[] = {
    dialog::Shade(kShade),
    dialog::Card(kCard, kShade, kCardWidth, kCardHeight),

    Page(kTypePage),
    Title(kTypeTitle, kTypePage, strings::kLiveNetworkConnection),
    Text(kTypeText, kTypePage, strings::kLiveSelectConnection),
    {kDhcp,
     kTypePage,
     kButton,
     {dialog::kInset, kFirstRow, kChoiceWidth, 0},
     theme::kButton,
     strings::kLiveChooseDhcp,
     nullptr,
     dialog::kTakesFocus},
    {kPppoe,
     kTypePage,
     kButton,
     {dialog::kInset + kChoiceWidth + 3 * theme::kGrid, kFirstRow, kChoiceWidth, 0},
     theme::kButton,
     strings::kLiveChoosePppoe,
     nullptr,
     dialog::kTakesFocus},
    {kFixedIp,
     kTypePage,
     kButton,
     {dialog::kInset + 2 * (kChoiceWidth + 3 * theme::kGrid), kFirstRow, kChoiceWidth, 0},
     theme::kButton,
     strings::kLiveChooseFixedIp,
     nullptr,
     dialog::kTakesFocus},
    Button(kTypeNext, kTypePage, kLeftButtonX, kButtonsTop, strings::kLiveNextButton,
           theme::kPrimaryButton),
    Button(kTypeCancel, kTypePage, kRightButtonX, kButtonsTop, strings::kLiveCancelButton),

    Page(kPppoePage),
    Title(kPppoeTitle, kPppoePage, strings::kLivePppoeTitle),
    Text(kPppoeText, kPppoePage, strings::kLivePppoeText),
    Prompt(kAccountPrompt, kPppoePage, 0, strings::kLiveAccountPrompt),
    {kAccount,
     kPppoePage,
     kTextInput,
     {kFieldX, kFirstRow, kFieldWidth, 0},
     theme::kTextInput,
     0,
     nullptr,
     kEditsInPlace},
    Prompt(kPasswordPrompt, kPppoePage, 1, strings::kLivePasswordPrompt),
    {kPassword,
     kPppoePage,
     kTextInput,
     {kFieldX, kFirstRow + kRow, kFieldWidth, 0},
     theme::kTextInput,
     0,
     nullptr,
     kEditsInPlace},
    Button(kPppoeBack, kPppoePage, kLeftButtonX, kButtonsTop, strings::kLiveBackButton),
    Button(kPppoeOk, kPppoePage, kRightButtonX, kButtonsTop, strings::kLiveOkButton,
           theme::kPrimaryButton),

    Page(kFixedPage),
    Title(kFixedTitle, kFixedPage, strings::kLiveFixedIpTitle),
    Text(kFixedText, kFixedPage, strings::kLiveFixedIpText),
    Prompt(kFirstAddressPrompt, kFixedPage, 0, strings::kLiveIpAddressPrompt),
    Prompt(kFirstAddressPrompt + 1, kFixedPage, 1, strings::kLiveSubnetMaskPrompt),
    Prompt(kFirstAddressPrompt + 2, kFixedPage, 2, strings::kLiveGatewayPrompt),
    Prompt(kFirstAddressPrompt + 3, kFixedPage, 3, strings::kLiveDnsServerPrompt),

    Page(kFoundPage),
    Title(kFoundTitle, kFoundPage, strings::kLiveNoteTitle),
    Text(kFoundLabel, kFoundPage, strings::kLiveLatestFile),
    {kFoundName,
     kFoundPage,
     kLabel,
     {dialog::kInset, kFirstRow, kInner, 4 * theme::kGrid},
     theme::kHeading},
    {kFoundQuestion,
     kFoundPage,
     kLabel,
     {dialog::kInset, kFirstRow + kRow, kInner, 6 * theme::kGrid},
     theme::kLabel,
     strings::kLiveDownloadQuestion},
    {kDownloading,
     kFoundPage,
     kLabel,
     {dialog::kInset, kFirstRow + 2 * kRow + 2 * theme::kGrid, kInner, 4 * theme::kGrid},
     theme::kSecondaryLabel,
     strings::kLiveDownloadingLine},
    Button(kFoundOk, kFoundPage, kLeftButtonX, kButtonsTop, strings::kLiveDownloadOk,
           theme::kPrimaryButton),
    Button(kFoundCancel, kFoundPage, kRightButtonX, kButtonsTop, strings::kLiveCancelButton),

    Page(kMessagePage),
    Title(kMessageTitle, kMessagePage),
    Text(kMessageText, kMessagePage, 0, 3),
    Button(kMessageOk, kMessagePage, kRightButtonX, kButtonsTop, strings::kLiveOkButton,
           theme::kPrimaryButton),
};

// The fixed-address page's buttons come after its sixteen fields, which are made at run time, so
// that the keys move from the last field on to them.
constexpr LayoutRecord kFixedButtons[] = {
    Button(kFixedBack, kFixedPage, kLeftButtonX, kButtonsTop, strings::kLiveBackButton),
    Button(kFixedOk, kFixedPage, kRightButtonX, kButtonsTop, strings::kLiveOkButton,
           theme::kPrimaryButton),
};

constexpr ItemId kPages[] = {kTypePage, kPppoePage, kFixedPage, kFoundPage, kMessagePage};

// How an attempt ended, for the message page: what it says and what it ends.
enum class StopKind : uint8_t {
  kLinkNotUp = 0,   // "Connection Failed.", nothing to end.
  kConnection = 1,  // The same, and the link ends.
  kIndex = 2,       // "File not found!", and the link ends.
  kDownload = 3,    // The same.
  kUpToDate = 4,    // ":)", the link stays.
};

std::u16string OwnText(EFI_STRING_ID id) { return engine::OwnText(id); }

// The running firmware's version as a number, "42" and "07" giving 4207.
uint64_t RunningVersion() {
  uint64_t number = 0;
  constexpr uint64_t kBase = 10;
  for (const std::u16string_view part : {Settings().major_version, Settings().minor_version})
    for (const char16_t digit : part)
      if (digit >= u'0' && digit <= u'9') number = number * kBase + (digit - u'0');
  return number;
}

bool InTheField() {
  const auto flag = uefi::GetVariableAs<uint8_t>(kFactoryTestVariable);
  return !flag || *flag == kInTheField;
}

std::string UpdateHost() { return std::string(Settings().update_hosts[InTheField() ? 0 : 1]); }

std::string IndexPath() {
  std::string model = Narrow(Settings().board_model);
  std::ranges::replace(model, ' ', '-');
  return std::string(kIndexRoot) + std::string(InTheField() ? kFieldFamily : kFactoryFamily) +
         model + std::string(kIndexSuffix);
}

// The record's folder and name as one path with slashes, or nothing when the server's text would
// not make a sound request line.
std::optional<std::string> ImagePath(const net::UpdateIndex& index) {
  if (index.name.empty()) return std::nullopt;
  const std::u16string joined = index.rom_path + u"/" + index.name;
  if (joined.size() > kMaxImagePath) return std::nullopt;
  std::string path;
  for (const char16_t c : joined) {
    if (c < kFirstPrintable || c > kLastPrintable) return std::nullopt;
    path.push_back(c == u'\\' ? '/' : static_cast<char>(c));
  }
  return path;
}

// The progress box of the download, through the box that setup lends to the POST flow. The timer
// only marks that a tenth of a second passed; the receive loop updates the box.
class DownloadProgress {
 public:
  // Opens the box, or closes it when `on` is false; asking for the state it is in is an error.
  EFI_STATUS ShowDownloadProgress(bool on) {
    if (on == shown_) return EFI_INVALID_PARAMETER;
    if (!on) {
      timer_.Close();
      shown_ = false;
      return Call(TextBoxOperation::kClose, 0);
    }
    post_flow_ = TRY(uefi::Require<PostFlowProtocol>());
    TRY(Call(TextBoxOperation::kCreate, 0));
    timer_ = TRY(uefi::Event::Every(kProgressPeriod, uefi::SetFlagCallback(due_)));
    shown_ = true;
    return EFI_SUCCESS;
  }
  // The timer's tick, which the receive loop carries out once the timer has marked it due.
  void DownloadProgressTimer(uint64_t total, uint64_t received) {
    if (!shown_ || !due_) return;
    due_ = false;
    if (total == 0) return;
    IgnoreError(Call(TextBoxOperation::kUpdate, received * kPercent / total));
  }

 private:
  EFI_STATUS Call(TextBoxOperation operation, uint64_t percent) {
    if (!post_flow_ || !post_flow_->DisplayPostTextBox) return EFI_NOT_FOUND;
    return post_flow_->DisplayPostTextBox(operation, kProgressTitle.data(), kProgressText.data(),
                                          nullptr, percent, &box_, nullptr);
  }

  PostFlowProtocol* post_flow_ = nullptr;
  uefi::Event timer_;
  volatile bool due_ = false;
  bool shown_ = false;
  void* box_ = nullptr;
};

// The connection-type page's choices, as its buttons record them.
constexpr uint8_t kDhcpChoice = 1;
constexpr uint8_t kPppoeChoice = 2;
constexpr uint8_t kFixedChoice = 3;

// The update's pages and its connection, kept across visits so that a live connection is used
// again.
class LiveUpdate {
 public:
  LiveUpdate() : connection_(uefi::ImageHandle()) {}

  void Start(FlashPageLink& flash_page);

 private:
  void BuildLiveUpdateTree();
  void BindHandlers();
  void AddAddressFields();
  void DhcpButton();
  void PppoeButton();
  void FixedIpButton();
  void ConnectionNextButton();
  void ConnectionBackButton();
  void MessageOkButton();
  void BackToFlashPage();
  void SwitchLiveUpdatePage(ItemId page, ItemId focus);
  void HideLiveUpdatePage(ItemId page);
  void SetLiveUpdateText(ItemId node, std::u16string text);
  void CopyHiiStringToNode(ItemId node, EFI_STRING_ID source);
  void ShowOverFlashPage(ItemId page, ItemId focus);
  void OnConnectionChoice(std::optional<uint8_t> choice);
  void ConnectOkButton();
  EFI_STATUS Connect();
  // A failed index or download says why it failed.
  void StopLiveUpdateConnection(StopKind kind,
                                net::FetchFailure why = net::FetchFailure::kUnreachable);
  void FetchUpdateIndex();
  void DownloadAndFlash();
  net::FixedAddresses Addresses() const;

  FlashPageLink* flash_page_ = nullptr;
  MenuTree live_update_tree_;
  TwoPressChoice choice_;
  ConnectionMode mode_ = ConnectionMode::kNone;
  size_t interface_index_ = 0;
  std::u16string account_;
  SecretBytes password_;
  std::array<uint8_t, kAddressRows * kOctets> octets_{};
  std::string host_;
  std::string image_path_;
  net::LiveConnection connection_;
  DownloadProgress progress_;
};

void LiveUpdate::Start(FlashPageLink& flash_page) {
  if (!EnableNetworkStack()) return;
  flash_page_ = &flash_page;
  host_ = UpdateHost();
  account_.clear();
  password_.clear();
  BuildLiveUpdateTree();
  choice_.Clear();
  ShowOverFlashPage(kTypePage, kDhcp);
  if (connection_.connected()) FetchUpdateIndex();
}

void LiveUpdate::BuildLiveUpdateTree() {
  // The tree stays once made: the user's addresses are kept between visits.
  if (live_update_tree_) {
    (*live_update_tree_)[kAccount].SetText(u"");
    (*live_update_tree_)[kPassword].SetText(u"");
    return;
  }
  live_update_tree_ = BuildMenuTree(kLiveUpdateLayout);
  live_update_tree_->is_popup = true;
  const toolkit::TextLimits credential{0, static_cast<uint16_t>(net::kMaxCredentialLength)};
  (*live_update_tree_)[kAccount].SetData(credential);
  (*live_update_tree_)[kAccount].SetText(u"");
  (*live_update_tree_)[kPassword].value_kind = toolkit::ValueKind::kPassword;
  (*live_update_tree_)[kPassword].SetData(credential);
  (*live_update_tree_)[kPassword].SetText(u"");
  AddAddressFields();
  BindHandlers();
}

void LiveUpdate::AddAddressFields() {
  MenuNode& page = (*live_update_tree_)[kFixedPage];
  for (size_t row = 0; row < kAddressRows; ++row) {
    const int32_t y = kFirstRow + static_cast<int32_t>(row) * kRow;
    for (size_t column = 0; column < kOctets; ++column) {
      const size_t index = row * kOctets + column;
      const int32_t x = kFieldX + static_cast<int32_t>(column) * (kOctetWidth + kDotWidth);
      const LayoutRecord octet{kFirstOctet + static_cast<ItemId>(index),
                               kFixedPage,
                               kTextInput,
                               {x, y, kOctetWidth, 0},
                               theme::kTextInput,
                               0,
                               nullptr,
                               kEditsInPlace};
      MenuNode& field = page.Add(octet);
      field.value_kind = toolkit::ValueKind::kUint8;
      // Rows 0, 2 and 3 hold the station, the gateway and the resolver: no multicast there.
      const bool first_of_host = column == 0 && row != 1;
      field.SetData(toolkit::NumberRange{0, first_of_host ? kMaxFirstOctet : kMaxOctet, 1,
                                         toolkit::DisplayFormat::kUnsignedDecimal});
      field.SetValue(uint64_t{octets_[index]});
      field.item().on_commit = [this, index](const toolkit::ControlEvent& event) {
        octets_[index] = static_cast<uint8_t>(NumberOf(event));
      };
      if (column + 1 == kOctets) continue;
      const LayoutRecord dot{kFirstDot + static_cast<ItemId>(row * (kOctets - 1) + column),
                             kFixedPage,
                             kLabel,
                             {x + kOctetWidth, y - kPromptLift, kDotWidth, theme::kRowHeight},
                             theme::kRowLabel,
                             strings::kLiveAddressDot};
      page.Add(dot);
    }
  }
  for (const LayoutRecord& button : kFixedButtons) page.Add(button);
}

void LiveUpdate::BindHandlers() {
  MenuNode& tree = *live_update_tree_;
  const auto on = [&tree](ItemId id, std::function<void()> action) {
    tree[id].item().on_commit = [action = std::move(action)](const auto&) { action(); };
  };
  on(kDhcp, [this] { DhcpButton(); });
  on(kPppoe, [this] { PppoeButton(); });
  on(kFixedIp, [this] { FixedIpButton(); });
  on(kTypeNext, [this] { ConnectionNextButton(); });
  const auto back_to_flash = [this] { BackToFlashPage(); };
  on(kTypeCancel, back_to_flash);
  on(kFoundCancel, back_to_flash);
  on(kMessageOk, [this] { MessageOkButton(); });
  on(kPppoeBack, [this] { ConnectionBackButton(); });
  on(kFixedBack, [this] { ConnectionBackButton(); });
  on(kPppoeOk, [this] { ConnectOkButton(); });
  on(kFixedOk, [this] { ConnectOkButton(); });
  on(kFoundOk, [this] { DownloadAndFlash(); });
  tree[kAccount].item().on_commit = [this](const toolkit::ControlEvent& event) {
    account_ = std::u16string(TextOf(event));
  };
  tree[kPassword].item().on_commit = [this](const toolkit::ControlEvent& event) {
    password_.clear();
    for (const char16_t c : TextOf(event)) password_.push_back(static_cast<uint8_t>(c));
  };
  // Esc anywhere on the pages leaves them, as Cancel does.
  live_update_tree_->ForEachNode(
      [&back_to_flash](MenuNode& node) { node.item().on_cancel = back_to_flash; });
}

void LiveUpdate::DhcpButton() { OnConnectionChoice(choice_.Press(kDhcpChoice)); }
void LiveUpdate::PppoeButton() { OnConnectionChoice(choice_.Press(kPppoeChoice)); }
void LiveUpdate::FixedIpButton() { OnConnectionChoice(choice_.Press(kFixedChoice)); }
void LiveUpdate::ConnectionNextButton() { OnConnectionChoice(choice_.Next()); }
void LiveUpdate::ConnectionBackButton() { SwitchLiveUpdatePage(kTypePage, kDhcp); }

// The next visit starts again on the connection type.
void LiveUpdate::BackToFlashPage() {
  choice_.Clear();
  flash_page_->ShowFlashPage();
}

void LiveUpdate::MessageOkButton() { BackToFlashPage(); }

void LiveUpdate::HideLiveUpdatePage(ItemId page) { (*live_update_tree_)[page].SetShown(false); }

void LiveUpdate::SwitchLiveUpdatePage(ItemId page, ItemId focus) {
  for (const ItemId each : kPages)
    if (each != page) HideLiveUpdatePage(each);
  (*live_update_tree_)[page].SetShown(true);
  SwitchToTree(*live_update_tree_, &(*live_update_tree_)[focus].descriptor());
  ApplyTreeChanges(live_update_tree_.get());
}

void LiveUpdate::ShowOverFlashPage(ItemId page, ItemId focus) {
  flash_page_->ShowFlashPage();
  SwitchLiveUpdatePage(page, focus);
}

void LiveUpdate::OnConnectionChoice(std::optional<uint8_t> choice) {
  if (!choice) return;
  mode_ = static_cast<ConnectionMode>(*choice);
  switch (mode_) {
    case ConnectionMode::kDhcp:
      interface_index_ = 0;
      if (Connect() == EFI_SUCCESS) FetchUpdateIndex();
      return;
    case ConnectionMode::kPppoe: return SwitchLiveUpdatePage(kPppoePage, kAccount);
    case ConnectionMode::kFixed: return SwitchLiveUpdatePage(kFixedPage, kFirstOctet);
    case ConnectionMode::kNone: return;
  }
}

// The fixed-address mode counts the cards that could carry IP, which the link itself does not.
size_t CountIpCards() {
  const size_t old_protocol = uefi::HandlesWith(kIp4ConfigProtocolGuid).size();
  return old_protocol != 0 ? old_protocol : uefi::HandlesWith(kIp4Config2ProtocolGuid).size();
}

void LiveUpdate::ConnectOkButton() {
  interface_index_ = 0;
  if (mode_ != ConnectionMode::kFixed) {
    if (Connect() == EFI_SUCCESS) FetchUpdateIndex();
    return;
  }
  const size_t cards = CountIpCards();
  if (cards == 0) return;
  EFI_STATUS status = Connect();
  // With two cards, the second is tried when the first one failed.
  if (IsError(status) && cards == net::kTwoInterfaces) {
    interface_index_ = 1;
    status = Connect();
  }
  if (status == EFI_SUCCESS) return FetchUpdateIndex();
  if (IsError(status)) StopLiveUpdateConnection(StopKind::kLinkNotUp);
}

EFI_STATUS LiveUpdate::Connect() {
  if (const EFI_STATUS installed = connection_.InstallNetworkProtocols(); IsError(installed)) {
    StopLiveUpdateConnection(StopKind::kLinkNotUp);
    return installed;
  }
  net::ConnectRequest request{.mode = mode_,
                              .host = host_,
                              .resolver = Settings().public_resolver,
                              .account = Narrow(account_),
                              .password = password_,
                              .fixed = Addresses(),
                              .interface_index = interface_index_};
  const auto failure = connection_.ConnectLiveUpdate(request);
  if (!failure) return EFI_SUCCESS;
  switch (failure->kind) {
    case net::FailureKind::kLinkNotUp: StopLiveUpdateConnection(StopKind::kLinkNotUp); break;
    case net::FailureKind::kAfterLink: StopLiveUpdateConnection(StopKind::kConnection); break;
    case net::FailureKind::kLookupQuiet: break;
  }
  return failure->status;
}

net::FixedAddresses LiveUpdate::Addresses() const {
  const auto address = [this](size_t row) {
    net::Ipv4Address parts;
    std::copy_n(octets_.begin() + row * kOctets, kOctets, parts.begin());
    return parts;
  };
  return {address(0), address(1), address(2), address(3)};
}

void LiveUpdate::SetLiveUpdateText(ItemId node, std::u16string text) {
  (*live_update_tree_)[node].SetText(std::move(text));
}

void LiveUpdate::CopyHiiStringToNode(ItemId node, EFI_STRING_ID source) {
  SetLiveUpdateText(node, OwnText(source));
}

// The title and text of the message page for each way a fetch can fail.
struct FetchMessage {
  EFI_STRING_ID title;
  EFI_STRING_ID text;
};
FetchMessage MessageFor(net::FetchFailure why) {
  switch (why) {
    case net::FetchFailure::kNotFound:
      return {strings::kLiveFileNotFound, strings::kLiveFileMissingText};
    case net::FetchFailure::kDamaged:
      return {strings::kLiveDownloadBrokenTitle, strings::kLiveDownloadBrokenText};
    case net::FetchFailure::kUnreachable: break;
  }
  return {strings::kLiveConnectionFailed, strings::kLiveServerFailed};
}

void LiveUpdate::StopLiveUpdateConnection(StopKind kind, net::FetchFailure why) {
  const bool failed_connection = kind != StopKind::kUpToDate;
  CopyHiiStringToNode(kMessageTitle, strings::kLiveConnectionFailed);
  CopyHiiStringToNode(kMessageText, strings::kLiveCheckConnection);
  if (kind == StopKind::kIndex || kind == StopKind::kDownload) {
    const FetchMessage message = MessageFor(why);
    CopyHiiStringToNode(kMessageTitle, message.title);
    CopyHiiStringToNode(kMessageText, message.text);
  } else if (!failed_connection) {
    CopyHiiStringToNode(kMessageTitle, strings::kLiveUpToDateTitle);
    CopyHiiStringToNode(kMessageText, strings::kLiveUpToDateText);
  }
  if (kind == StopKind::kConnection || kind == StopKind::kIndex || kind == StopKind::kDownload) {
    if (connection_.connected()) flash_page_->SetInternetState(strings::kLiveInternetOffline);
    connection_.Stop();
  }
  ShowOverFlashPage(kMessagePage, kMessageOk);
}

void LiveUpdate::FetchUpdateIndex() {
  const auto index = connection_.FetchIndex(host_, IndexPath());
  if (!index)
    return StopLiveUpdateConnection(StopKind::kIndex, net::ClassifyFetchFailure(index.status()));
  flash_page_->SetInternetState(strings::kLiveInternetOnline);
  if (RunningVersion() >= (*index)->version) return StopLiveUpdateConnection(StopKind::kUpToDate);
  const auto path = ImagePath(**index);
  if (!path) return StopLiveUpdateConnection(StopKind::kIndex, net::FetchFailure::kDamaged);
  image_path_ = *path;
  SetLiveUpdateText(kFoundName, (*index)->name);
  (*live_update_tree_)[kDownloading].SetShown(false);
  ShowOverFlashPage(kFoundPage, kFoundOk);
}

void LiveUpdate::DownloadAndFlash() {
  (*live_update_tree_)[kDownloading].SetShown(true);
  ApplyTreeChanges(live_update_tree_.get());
  RunOneModalPass();
  IgnoreError(progress_.ShowDownloadProgress(true));
  net::WatchReceives([this] {
    const auto [total, received] = connection_.DownloadProgress();
    progress_.DownloadProgressTimer(total, received);
  });
  const auto image = connection_.Download(host_, image_path_);
  net::WatchReceives({});
  IgnoreError(progress_.ShowDownloadProgress(false));
  if (!image)
    return StopLiveUpdateConnection(StopKind::kDownload, net::ClassifyFetchFailure(image.status()));
  flash_page_->ShowFlashPage();
  flash_page_->FlashDownloadedImage(*image);
  ShowCurrentTree();
}

}  // namespace

bool EnableNetworkStack() {
  auto stack = uefi::GetVariableAlloc(kNetworkStackVariable);
  auto setup = uefi::GetVariableAlloc(kSetupVariable);
  const auto byte = [](const auto& variable, size_t offset) -> std::optional<uint8_t> {
    if (!variable || variable->data.size() <= offset) return std::nullopt;
    return variable->data.data()[offset];
  };
  const bool stack_on = byte(stack, kStackEnabledByte) == kStackEnabled;
  const bool roms_held_back =
      byte(setup, setup_offset::kCsmLaunch) == ToUnderlying(CsmLaunch::kOn) &&
      byte(setup, setup_offset::kNetworkRoms) != kNetworkRomsLaunched;
  if (stack_on && !roms_held_back) return true;
  if (!AskInDialog(OwnText(strings::kLiveNetworkQuestionTitle),
                   OwnText(strings::kLiveNetworkQuestionText)))
    return false;

  // A setting that could not be read cannot be written back whole: nothing changes then, and the
  // machine does not restart for nothing.
  const bool readable = byte(stack, kStackEnabledByte) && byte(setup, setup_offset::kNetworkRoms);
  EFI_STATUS status = readable ? EFI_SUCCESS : EFI_NOT_FOUND;
  if (readable) {
    stack->data.data()[kStackEnabledByte] = kStackEnabled;
    setup->data.data()[setup_offset::kNetworkRoms] = kNetworkRomsLaunched;
    status = uefi::SetVariable(kNetworkStackVariable, stack->attributes,
                               ByteSpan(stack->data.data(), stack->data.size()));
    if (!IsError(status))
      status = uefi::SetVariable(kSetupVariable, setup->attributes,
                                 ByteSpan(setup->data.data(), setup->data.size()));
    if (!IsError(status)) status = RequestFlashUtility(true);
  }
  if (IsError(status)) {
    TellInDialog(OwnText(strings::kLiveNetworkQuestionTitle),
                 OwnText(strings::kLiveSettingsFailed));
    return false;
  }
  uefi::ResetSystem(EfiResetCold);
  return false;
}

void StartInternetUpdate(FlashPageLink& flash_page) {
  auto& update = Session<std::unique_ptr<LiveUpdate>>();
  if (!update) update = std::make_unique<LiveUpdate>();
  update->Start(flash_page);
}

}  // namespace vorn::frontend
