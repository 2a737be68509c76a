// The update over the internet as a user meets it: from the flash page's method pop-up to the
// connection pages, the index, the download and the flash, against a scripted network.
#include "frontend/screens/net_update_page.h"

#include <gmock/gmock.h>

#include "frontend/menu/menu_tree.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/flash.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/network.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/flash_utility_test.h"
#include "tests/system/support/board_system.h"
#include "tests/update/support/net_samples.h"
#include "tests/update/support/pppoe_concentrator.h"
#include "tests/update/support/scripted_flash.h"
#include "update/net/ip_config.h"

namespace vorn::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr frontend::ItemId kLiveUpdate = frontend::net_update_page::kShade;
constexpr frontend::ItemId kPppoeButton = frontend::net_update_page::kPppoe;
constexpr frontend::ItemId kFixedIpButton = frontend::net_update_page::kFixedIp;
constexpr frontend::ItemId kNextButton = frontend::net_update_page::kTypeNext;
constexpr frontend::ItemId kFixedBack = frontend::net_update_page::kFixedBack;

constexpr net::Ipv4Address kServer = {198, 51, 100, 7};
constexpr std::string_view kFieldIndexPath = "/pub/VORN/mb/idx/AM4/private/ZELTA-Q9-ULTRA.idx";

std::string IndexWith(uint64_t version, std::string_view path = "/pub/Q9/Q9ULTRA.zip") {
  return "<version> " + std::to_string(version) + "\r\n<release-date> 07/12/2019\r\n<path>" +
         std::string(path) + "\r\n";
}

// How the server answers the request for the index.
enum class IndexReply : uint8_t { kPlain, kChunked, kClosed };

class InternetUpdate : public FlashUtilityTest {
 protected:
  InternetUpdate() {
    firmware.variables().Put(kNetworkStackVariable, Bytes{1, 0, 0, 0, 0, 0, 0, 0});
    network.dhcp_lease = DhcpLease{{10, 0, 2, 15}, {255, 255, 255, 0}, {10, 0, 2, 2}};
    network.udp_peer = [this](ByteSpan query) -> std::optional<Bytes> {
      ++queries;
      return DnsReplyTo(query, {{1, Bytes(kServer.begin(), kServer.end())}});
    };
    network.tcp_peer = [this](std::string_view request) {
      if (request.starts_with("GET /pub/VORN/")) {
        switch (index_reply) {
          case IndexReply::kPlain: return TcpAnswer{Answer(index_status, index), false};
          case IndexReply::kChunked:
            return TcpAnswer{
                HttpAnswer(200, {"Transfer-Encoding: chunked"}, "5\r\nhello\r\n0\r\n\r\n"), false};
          case IndexReply::kClosed: return TcpAnswer{"", true};
        }
      }
      std::string answer = Answer(200, std::string(zip.begin(), zip.end()));
      // A server gone silent announces the whole body, sends half of it and nothing more.
      if (silent_midway) answer.resize(answer.size() - zip.size() / 2);
      return TcpAnswer{std::move(answer), false};
    };
  }
  // The client's sessions hold children of the scripted card, which goes before the firmware.
  ~InternetUpdate() override {
    firmware.processor().Stop();
    firmware.events().Silence();
    ReleaseGlobals();
  }

  static std::string Answer(uint32_t status, std::string_view body) {
    return HttpAnswer(status, {"Content-Length: " + std::to_string(body.size())}, body);
  }

  void Click(frontend::ItemId id) {
    (*frontend::Menus().shown_tree.get())[id].item().on_commit({});
    Settle();
  }

  // Two presses of "via Internet", then two of "DHCP".
  void ConnectByDhcp() {
    OpenUnderTheMethodPopup();
    Press(ScanKey(SCAN_RIGHT));
    Press(kEnterKey);
    Press(kEnterKey);
    ASSERT_EQ(ShownRoot(), kLiveUpdate);
    Press(kEnterKey);
    Press(kEnterKey);
  }

  // An image that the counting driver's program carries, zipped as the server keeps it.
  void ServeAnImage() {
    image = ImageWith(flash, "07/12/2019");
    zip = ZipOf("Q9ULTRA.CAP", image);
  }

  ScriptedNetwork network{firmware};
  CurrentScriptedFlash flash;
  std::string index = IndexWith(4301);
  uint32_t index_status = 200;
  IndexReply index_reply = IndexReply::kPlain;
  Bytes image;
  Bytes zip;
  int queries = 0;
  bool silent_midway = false;
};

TEST_F(InternetUpdate, ANewerImageIsDownloadedCopiedToTheStickAndFlashed) {
  ServeAnImage();
  ConnectByDhcp();
  SaveScreenshot(firmware.display(), "internet_update_found");
  EXPECT_THAT(ShownTexts(), Contains("Q9ULTRA.zip"));
  ASSERT_FALSE(network.requests.empty());
  EXPECT_THAT(network.requests[0], HasSubstr(std::string("GET ") + std::string(kFieldIndexPath)));
  EXPECT_THAT(network.requests[0], HasSubstr("Host: update.example.com"));

  Press(kEnterKey);  // OK: download.
  EXPECT_THAT(network.requests.back(), HasSubstr("GET /pub/Q9/Q9ULTRA.zip "));
  EXPECT_THAT(ShownTexts(), Contains(HasSubstr("Download successfully!")));
  SaveScreenshot(firmware.display(), "internet_update_downloaded");
  ASSERT_TRUE(stick.Find(u"\\Q9ULTRA.CAP"));
  EXPECT_EQ(*stick.Find(u"\\Q9ULTRA.CAP"), image);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_EQ(flash.Writes(), 1u);
  // The image came from the network, not from the folder last browsed.
  EXPECT_THAT(ShownTexts(), Contains("File Path: ZELTA Q9-ULTRA-VORN-4301.CAP"));
  ASSERT_TRUE(firmware.processor().RunUntil([] {
    return testing::Value(ShownTexts(), Contains("Update successfully! System will be reset!"));
  }));
  firmware.processor().RunFor(6s);
  EXPECT_EQ(firmware.processor().reset(), EfiResetCold);
}

// What the message page says for each way the index or the download can end.
enum class ZipDamage : uint8_t { kNone, kCut, kBadCrc, kSilentMidway };

struct FailureCase {
  const char* what;
  uint32_t index_status;
  std::string index;
  ZipDamage damage;
  const char* title;
  const char* text;  // A part of it.
  IndexReply reply = IndexReply::kPlain;
};

constexpr const char* kUpToDate = "BIOS version is already up to date!";
constexpr const char* kNoSuchFile = "does not have the file";
constexpr const char* kBroken = "incomplete or damaged";
constexpr const char* kUnreachable = "Server connection failed.";

class EndingOfAnUpdate : public InternetUpdate, public testing::WithParamInterface<FailureCase> {};

TEST_P(EndingOfAnUpdate, EndsOnItsMessageAndNothingIsFlashed) {
  const FailureCase& c = GetParam();
  ServeAnImage();
  index_status = c.index_status;
  index = c.index;
  if (c.damage == ZipDamage::kCut) zip.resize(zip.size() / 2);
  if (c.damage == ZipDamage::kBadCrc) zip = ZipOf("Q9ULTRA.CAP", image, 1);
  silent_midway = c.damage == ZipDamage::kSilentMidway;
  index_reply = c.reply;
  ConnectByDhcp();
  if (testing::Value(ShownTexts(), Contains("Q9ULTRA.zip"))) Press(kEnterKey);
  // A silent server is given up on only after the download's idle limit.
  EXPECT_TRUE(firmware.processor().RunUntil(
      [&c] { return testing::Value(ShownTexts(), Contains(c.title)); }));
  EXPECT_THAT(ShownTexts(), Contains(HasSubstr(c.text)));
  SaveScreenshot(firmware.display(), std::string("internet_update_message_") + c.what);
  EXPECT_EQ(flash.Writes(), 0u);
  Press(kEnterKey);  // The message's OK goes back to the flash page.
  EXPECT_EQ(ShownRoot(), kFlashRoot);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndingOfAnUpdate,
    testing::Values(
        FailureCase{"SameVersion", 200, IndexWith(4207), ZipDamage::kNone, ":)", kUpToDate},
        FailureCase{"OlderVersion", 200, IndexWith(4105), ZipDamage::kNone, ":)", kUpToDate},
        FailureCase{"RecordWithoutPath", 200, "<version> 4301\r\n<release-date> 07/12/2019\r\n",
                    ZipDamage::kNone, ":)", kUpToDate},
        FailureCase{"NoIndex", 404, "", ZipDamage::kNone, "File not found!", kNoSuchFile},
        FailureCase{"Redirect", 301, "", ZipDamage::kNone, "File not found!", kNoSuchFile},
        FailureCase{"ChunkedIndex", 200, "", ZipDamage::kNone, "Download Failed.", kBroken,
                    IndexReply::kChunked},
        FailureCase{"ServerClosesUnanswered", 200, "", ZipDamage::kNone, "Connection Failed.",
                    kUnreachable, IndexReply::kClosed},
        FailureCase{"ControlCharacterInPath", 200, IndexWith(4301, "/pub/Q9\x01/Q9ULTRA.zip"),
                    ZipDamage::kNone, "Download Failed.", kBroken},
        FailureCase{"SpaceInPath", 200, IndexWith(4301, "/pub/Q9 HTTP/Q9ULTRA.zip"),
                    ZipDamage::kNone, "Download Failed.", kBroken},
        FailureCase{"OverlongPath", 200,
                    IndexWith(4301, "/pub/" + std::string(120, 'a') + "/Q9.zip"), ZipDamage::kNone,
                    "Download Failed.", kBroken},
        FailureCase{"CutDownload", 200, IndexWith(4301), ZipDamage::kCut, "Download Failed.",
                    kBroken},
        FailureCase{"BadCrc", 200, IndexWith(4301), ZipDamage::kBadCrc, "Download Failed.",
                    kBroken},
        FailureCase{"ServerSilentMidway", 200, IndexWith(4301), ZipDamage::kSilentMidway,
                    "Download Failed.", kBroken}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.what); });

TEST_F(InternetUpdate, AnIndexWrittenWithBackslashesIsAskedForWithSlashes) {
  ServeAnImage();
  index = IndexWith(4301, "\\pub\\Q9\\Q9ULTRA.zip");
  ConnectByDhcp();
  EXPECT_THAT(ShownTexts(), Contains("Q9ULTRA.zip"));
  Press(kEnterKey);
  EXPECT_THAT(network.requests.back(), HasSubstr("GET /pub/Q9/Q9ULTRA.zip HTTP/1.1"));
  EXPECT_THAT(ShownTexts(), Contains(HasSubstr("Download successfully!")));
}

TEST_F(InternetUpdate, TheFactoryAsksTheSecondHostUnderItsOwnFolder) {
  firmware.variables().Put(kFactoryTestVariable, Bytes{0});
  index = IndexWith(4207);
  ConnectByDhcp();
  ASSERT_FALSE(network.requests.empty());
  EXPECT_THAT(network.requests[0],
              HasSubstr("GET /pub/VORN/mb/idx/Z2/ZELTA-Q9-ULTRA.idx HTTP/1.1"));
  EXPECT_THAT(network.requests[0], HasSubstr("Host: factory.example.com"));
}

TEST_F(InternetUpdate, ARejectedLookupIsAFailedConnectionAndLeavesNoSessionBehind) {
  network.udp_peer = [](ByteSpan query) -> std::optional<Bytes> { return DnsReplyTo(query, {}); };
  ConnectByDhcp();
  EXPECT_THAT(ShownTexts(), Contains("Connection Failed."));
  EXPECT_TRUE(network.requests.empty());
  EXPECT_EQ(network.live_children(), 0u);
}

TEST_F(InternetUpdate, ALiveConnectionGoesStraightToTheIndexOnTheNextVisit) {
  index = IndexWith(4207);
  ConnectByDhcp();
  EXPECT_THAT(ShownTexts(), Contains("BIOS version is already up to date!"));
  Press(kEnterKey);
  ASSERT_EQ(ShownRoot(), kFlashRoot);
  // The button now says the update is online; a second visit asks for the index at once.
  const size_t starts = network.dhcp_starts;
  const size_t requests = network.requests.size();
  frontend::Menus().current_tree.get()->FindNodeById(kInternetButton)->item().on_commit({});
  Settle();
  EXPECT_EQ(network.dhcp_starts, starts);
  EXPECT_EQ(network.requests.size(), requests + 1);
}

TEST_F(InternetUpdate, TheLastChoiceMarkedIsTheOneThatNextCarriesOut) {
  OpenUnderTheMethodPopup();
  Press(ScanKey(SCAN_RIGHT));
  Press(kEnterKey);
  Press(kEnterKey);
  SaveScreenshot(firmware.display(), "internet_update_connection");
  Click(kPppoeButton);
  Click(kFixedIpButton);
  Click(kNextButton);
  EXPECT_THAT(ShownTexts(), Contains("Please enter the following addresses:"));
  SaveScreenshot(firmware.display(), "internet_update_fixed");
  Click(kFixedBack);
  Click(kPppoeButton);
  Click(kPppoeButton);
  EXPECT_THAT(ShownTexts(), Contains("Please enter your PPPoE account and password"));
  SaveScreenshot(firmware.display(), "internet_update_pppoe");
  EXPECT_EQ(network.dhcp_starts, 0u);
}

// The account and the masked password typed in open the session, whose address the update uses.
TEST_F(InternetUpdate, APppoeAccountTypedInOpensTheSessionThatFetchesTheIndex) {
  Concentrator concentrator;
  network.mnp_peer = [&concentrator](ByteSpan frame) { return concentrator.Answer(frame); };
  index = IndexWith(4207);
  OpenUnderTheMethodPopup();
  Press(ScanKey(SCAN_RIGHT));
  Press(kEnterKey);
  Press(kEnterKey);
  Click(kPppoeButton);
  Click(kPppoeButton);
  firmware.keyboard().Type(u"vorn");
  Press(ScanKey(SCAN_DOWN));
  firmware.keyboard().Type(Widen(kPassword));
  EXPECT_THAT(ShownTexts(), Not(Contains(HasSubstr(std::string(kPassword)))));
  Press(ScanKey(SCAN_DOWN));  // Back, then OK on its right.
  Press(ScanKey(SCAN_RIGHT));
  Press(kEnterKey);
  EXPECT_THAT(ShownTexts(), Contains("BIOS version is already up to date!"));
  EXPECT_EQ(concentrator.last_name, "vorn");
  EXPECT_EQ(net::FromEfi(network.tcp_config.AccessPoint.StationAddress),
            (net::Ipv4Address{10, 9, 0, 5}));
}

// The firmware's IP configuration on the card, which the fixed-address mode counts.
struct IpConfiguration {
  static constexpr EFI_GUID kGuid = "5B446ED1-E30B-4FAA-871A-3654ECA36080"_guid;
  uint64_t unused = 0;
};

TEST_F(InternetUpdate, FixedAddressesTypedInAreUsedForTheLookupAndTheConnection) {
  IpConfiguration configuration;
  index = IndexWith(4207);
  OpenUnderTheMethodPopup();
  firmware.Install(configuration, network.controller());
  Press(ScanKey(SCAN_RIGHT));
  Press(kEnterKey);
  Press(kEnterKey);
  Click(kFixedIpButton);
  Click(kFixedIpButton);
  for (const std::u16string_view octet : {u"10", u"0", u"2", u"30", u"255", u"255", u"255", u"0",
                                          u"10", u"0", u"2", u"2", u"203", u"0", u"113", u"53"}) {
    Press(CharacterKey(CHAR_BACKSPACE));  // The 0 that the field starts with.
    firmware.keyboard().Type(octet);
    Press(ScanKey(SCAN_DOWN));
  }
  SaveScreenshot(firmware.display(), "internet_update_fixed_typed");
  // The last field's Down reaches Back, as on the PPPoE page; OK is on its right.
  Press(ScanKey(SCAN_RIGHT));
  Press(kEnterKey);
  EXPECT_THAT(ShownTexts(), Contains("BIOS version is already up to date!"));
  EXPECT_EQ(net::FromEfi(network.udp_config.RemoteAddress), (net::Ipv4Address{203, 0, 113, 53}));
  EXPECT_EQ(net::FromEfi(network.tcp_config.AccessPoint.StationAddress),
            (net::Ipv4Address{10, 0, 2, 30}));
  EXPECT_EQ(network.dhcp_starts, 0u);
  Press(kEscapeKey);
  EXPECT_EQ(ShownRoot(), kFlashRoot);
}

TEST_F(InternetUpdate, WithTheStackOffYesWritesTheSettingsAndRestartsIntoTheUtility) {
  firmware.variables().Put(kNetworkStackVariable, Bytes{0, 0, 0, 0, 0, 0, 0, 0});
  OpenUnderTheMethodPopup();
  Press(ScanKey(SCAN_RIGHT));
  Press(kEnterKey);
  Press(kEnterKey);
  EXPECT_THAT(ShownTexts(), Contains(HasSubstr("enables the network-related items")));
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_EQ(firmware.processor().reset(), EfiResetCold);
  EXPECT_EQ(firmware.variables().Get(kNetworkStackVariable)[0], 1);
  EXPECT_EQ(firmware.variables().Get(kEnterQvUpdate), Bytes{1});
}

// The stack's own setting may already be written when `Setup` refuses: the restart would still
// leave the network off, so it does not come.
TEST_F(InternetUpdate, ASettingThatCannotBeWrittenIsReportedAndNothingRestarts) {
  firmware.variables().Put(kNetworkStackVariable, Bytes{0, 0, 0, 0, 0, 0, 0, 0});
  OpenUnderTheMethodPopup();
  bool setup_refused = false;
  firmware.variables().on_write = [&setup_refused](const uefi::VariableName& name) {
    if (name.name != u"Setup") return EFI_SUCCESS;
    setup_refused = true;
    return EFI_WRITE_PROTECTED;
  };
  Press(ScanKey(SCAN_RIGHT));
  Press(kEnterKey);
  Press(kEnterKey);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_TRUE(setup_refused);
  EXPECT_THAT(ShownTexts(), Contains("The network settings could not be changed."));
  EXPECT_FALSE(firmware.processor().reset());
  EXPECT_NE(firmware.variables().Get(kEnterQvUpdate), Bytes{1});
}

TEST_F(InternetUpdate, ASettingThatCannotBeReadIsReportedAndNothingRestarts) {
  OpenUnderTheMethodPopup();
  firmware.variables().Erase(kNetworkStackVariable);
  Press(ScanKey(SCAN_RIGHT));
  Press(kEnterKey);
  Press(kEnterKey);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_THAT(ShownTexts(), Contains("The network settings could not be changed."));
  EXPECT_FALSE(firmware.processor().reset());
}

}  // namespace
}  // namespace vorn::test
