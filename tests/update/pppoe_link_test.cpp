#include "update/net/pppoe_link.h"

#include <gmock/gmock.h>

#include "platform/uefi/protocol.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/network.h"
#include "tests/update/support/debug_log_capture.h"
#include "tests/update/support/net_samples.h"
#include "tests/update/support/pppoe_concentrator.h"

namespace vorn::net {
namespace {

using testing::HasSubstr;
using testing::Not;

using test::Concentrator;
using test::kConcentrator;
using test::kPassword;
using test::kSessionId;

class PppoeLinkTest : public test::FirmwareTest {
 protected:
  static constexpr EFI_GUID kImageMarker = "6A1D2E3F-0000-4000-8000-00000000C11E"_guid;
  const EFI_HANDLE image = firmware.handles().Add(kImageMarker, nullptr);
  test::ScriptedNetwork network{firmware};
  Concentrator concentrator;

  void SetUp() override {
    network.mnp_peer = [this](ByteSpan frame) { return concentrator.Answer(frame); };
  }

  // The concentrator as it is, with one frame more right behind the acknowledgement that first
  // opens IPCP.
  void AfterIpcpOpens(std::function<Bytes(const MacAddress& client)> extra) {
    network.mnp_peer = [this, extra = std::move(extra), sent = false](ByteSpan frame) mutable {
      std::vector<Bytes> answers = concentrator.Answer(frame);
      const bool opens = !answers.empty() && answers.back()[20] == 0x80 &&
                         answers.back()[21] == 0x21 && answers.back()[22] == 2;
      const MacAddress client = {frame[6], frame[7], frame[8], frame[9], frame[10], frame[11]};
      if (opens && !std::exchange(sent, true)) answers.push_back(extra(client));
      return answers;
    };
  }

  // Lets the cards deliver what came, one frame each.
  static void PollCards() {
    for (EFI_HANDLE card : uefi::HandlesWith<EFI_MANAGED_NETWORK_PROTOCOL>()) {
      auto* mnp = uefi::ProtocolOn<EFI_MANAGED_NETWORK_PROTOCOL>(card);
      IgnoreError(mnp->Poll(mnp));
    }
  }

  std::unique_ptr<PppoeLink> Link(std::string_view password) {
    auto link = PppoeLink::Init(network.controller(), image, "BIOS",
                                {"user", SecretBytes(password.begin(), password.end())});
    VORN_ASSERT(link);
    return *std::move(link);
  }
};

TEST_F(PppoeLinkTest, OpensASessionAndPublishesItForTheNetworkDriver) {
  const test::DebugLogCapture log(firmware);
  const auto link = Link(kPassword);
  ASSERT_OK(link->Discovery());
  EXPECT_EQ(network.mnp_filter, 0);
  const auto addresses = link->Session();
  ASSERT_TRUE(addresses);
  EXPECT_EQ(addresses->address, (Ipv4Address{10, 9, 0, 5}));
  EXPECT_EQ(addresses->dns, (Ipv4Address{10, 9, 0, 53}));

  const auto* published = uefi::ProtocolOn<VornPppoeData>(image);
  ASSERT_TRUE(published);
  EXPECT_EQ(published->enable, 1);
  EXPECT_EQ(published->ServerAddress, kConcentrator);
  EXPECT_EQ(published->ether_type, 0x8864);
  EXPECT_EQ(published->ppp_protocol, 0x0021);
  EXPECT_EQ(AsBytes(published->session_id)[0], kSessionId >> 8);
  EXPECT_THAT(log.text(), HasSubstr("PAP Send Authentication"));
  EXPECT_THAT(log.text(), Not(HasSubstr(kPassword)));

  ASSERT_OK(link->Stop());
  EXPECT_EQ(published->enable, 0);
  EXPECT_EQ(network.mnp_filter, 0x8863);
}

TEST_F(PppoeLinkTest, APadtWithdrawsTheSessionFromTheNetworkDriverAtOnce) {
  // Right behind the acknowledgement that opens IPCP, the concentrator ends the session.
  AfterIpcpOpens([](const MacAddress& client) {
    return test::PppoeFrame(client, kConcentrator, 0x8863, 0xA7, kSessionId, {});
  });
  const auto link = Link(kPassword);
  ASSERT_OK(link->Discovery());
  ASSERT_TRUE(link->Session());
  const auto* published = uefi::ProtocolOn<VornPppoeData>(image);
  ASSERT_TRUE(published);
  PollCards();
  EXPECT_EQ(published->enable, 0);
}

TEST_F(PppoeLinkTest, ALinkNegotiatingAgainIsWithdrawnUntilItIsBack) {
  // Once IPCP is open, the concentrator starts LCP over.
  AfterIpcpOpens([](const MacAddress& client) {
    return test::PppoeFrame(
        client, kConcentrator, 0x8864, 0, kSessionId,
        test::PppPayload(0xC021, 1, 0x61, Bytes{1, 4, 0x05, 0xD4, 3, 4, 0xC0, 0x23}));
  });
  const auto link = Link(kPassword);
  ASSERT_OK(link->Discovery());
  ASSERT_TRUE(link->Session());
  const auto* published = uefi::ProtocolOn<VornPppoeData>(image);
  ASSERT_TRUE(published);
  const auto pap_requests = [this] {
    return std::ranges::count_if(network.frames_sent, [](const Bytes& frame) {
      return frame.size() > 22 && frame[20] == 0xC0 && frame[21] == 0x23 && frame[22] == 1;
    });
  };
  bool withdrawn = false;
  for (int poll = 0; poll < 100 && !(withdrawn && published->enable == 1); ++poll) {
    PollCards();
    withdrawn |= published->enable == 0;
  }
  EXPECT_TRUE(withdrawn);
  EXPECT_EQ(published->enable, 1);
  EXPECT_EQ(pap_requests(), 2);
  EXPECT_TRUE(link->client().session_opened());
}

TEST_F(PppoeLinkTest, AWrongPasswordFailsAndTheRightOneWorksNext) {
  {
    const auto link = Link("wrong");
    ASSERT_OK(link->Discovery());
    EXPECT_EQ(link->Session().status(), EFI_INVALID_PARAMETER);
  }
  concentrator = {};
  const auto link = Link(kPassword);
  ASSERT_OK(link->Discovery());
  EXPECT_TRUE(link->Session());
}

TEST_F(PppoeLinkTest, AFailedReceiveIsArmedAgain) {
  network.mnp_peer = [this](ByteSpan frame) {
    std::vector<Bytes> answers = {{}};
    for (Bytes& answer : concentrator.Answer(frame)) answers.push_back(std::move(answer));
    return answers;
  };
  const auto link = Link(kPassword);
  ASSERT_OK(link->Discovery());
  EXPECT_TRUE(link->Session());
}

TEST_F(PppoeLinkTest, NoConcentratorMeansSixPadis) {
  network.silent = true;
  const auto link = Link(kPassword);
  EXPECT_EQ(link->Discovery(), EFI_UNSUPPORTED);
  EXPECT_EQ(network.frames_sent.size(), kMaxDiscoverySends);
}

}  // namespace
}  // namespace vorn::net
