#include "update/net/pppoe_link.h"

#include <gmock/gmock.h>

#include "platform/uefi/protocol.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/network.h"
#include "tests/update/support/debug_log_capture.h"
#include "tests/update/support/net_samples.h"

namespace vorn::net {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr MacAddress kConcentrator = {0x52, 0x54, 0, 0xAC, 0, 1};
constexpr uint16_t kSessionId = 0x0101;
constexpr std::string_view kPassword = "right-one";

// A concentrator that offers "BIOS", asks for PAP and assigns 10.9.0.5 with its DNS servers.
class Concentrator {
 public:
  std::vector<Bytes> Answer(ByteSpan frame) {
    const MacAddress client = {frame[6], frame[7], frame[8], frame[9], frame[10], frame[11]};
    const uint16_t type = static_cast<uint16_t>(frame[12] << 8 | frame[13]);
    const ByteSpan payload = frame.subspan(20, static_cast<size_t>(frame[18] << 8 | frame[19]));
    if (type == 0x8863) return Discovery(client, frame[15], payload);
    const uint16_t protocol = static_cast<uint16_t>(payload[0] << 8 | payload[1]);
    const uint8_t code = payload[2], id = payload[3];
    const ByteSpan data = payload.subspan(6);
    std::vector<Bytes> answers;
    const auto send = [&](uint16_t p, uint8_t c, uint8_t i, ByteSpan d) {
      answers.push_back(test::PppoeFrame(client, kConcentrator, 0x8864, 0, kSessionId,
                                         test::PppPayload(p, c, i, d)));
    };
    if (protocol == 0xC021 && code == 1) {
      send(0xC021, 2, id, data);
      if (!asked_auth_) send(0xC021, 1, 0x60, Bytes{3, 4, 0xC0, 0x23});
      asked_auth_ = true;
    } else if (protocol == 0xC023 && code == 1) {
      const ByteSpan password = data.subspan(1 + data[0] + 1, data[1 + data[0]]);
      const bool right = std::ranges::equal(password, AsBytes(kPassword));
      send(0xC023, right ? 2 : 3, id, {});
      if (right) send(0x8021, 1, 0x70, Bytes{3, 6, 10, 9, 0, 1});
    } else if (protocol == 0x8021 && code == 1) {
      if (data[2] == 0)
        send(0x8021, 3, id, Bytes{3, 6, 10, 9, 0, 5, 129, 6, 10, 9, 0, 53, 131, 6, 10, 9, 0, 54});
      else
        send(0x8021, 2, id, data);
    }
    return answers;
  }

 private:
  std::vector<Bytes> Discovery(const MacAddress& client, uint8_t code, ByteSpan tags) {
    Bytes host_uniq;
    for (size_t at = 0; at + 4 <= tags.size();) {
      const uint16_t tag = static_cast<uint16_t>(tags[at] << 8 | tags[at + 1]);
      const size_t length = static_cast<size_t>(tags[at + 2] << 8 | tags[at + 3]);
      if (tag == 0x0103) host_uniq = ToBytes(tags.subspan(at + 4, length));
      at += 4 + length;
    }
    const Bytes service = {'B', 'I', 'O', 'S'};
    if (code == 0x09) {
      return {test::PppoeFrame(
          client, kConcentrator, 0x8863, 0x07, 0,
          test::PppoeTags({{0x0101, service}, {0x0102, {'a', 'c'}}, {0x0103, host_uniq}}))};
    }
    if (code == 0x19) {
      return {test::PppoeFrame(client, kConcentrator, 0x8863, 0x65, kSessionId,
                               test::PppoeTags({{0x0101, service}, {0x0103, host_uniq}}))};
    }
    return {};
  }

  bool asked_auth_ = false;
};

class PppoeLinkTest : public test::FirmwareTest {
 protected:
  static constexpr EFI_GUID kImageMarker = "6A1D2E3F-0000-4000-8000-00000000C11E"_guid;
  const EFI_HANDLE image = firmware.handles().Add(kImageMarker, nullptr);
  test::ScriptedNetwork network{firmware};
  Concentrator concentrator;

  void SetUp() override {
    network.mnp_peer = [this](ByteSpan frame) { return concentrator.Answer(frame); };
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
  network.mnp_peer = [this](ByteSpan frame) {
    std::vector<Bytes> answers = concentrator.Answer(frame);
    const bool opens = !answers.empty() && answers.back()[20] == 0x80 &&
                       answers.back()[21] == 0x21 && answers.back()[22] == 2;
    const MacAddress client = {frame[6], frame[7], frame[8], frame[9], frame[10], frame[11]};
    if (opens)
      answers.push_back(test::PppoeFrame(client, kConcentrator, 0x8863, 0xA7, kSessionId, {}));
    return answers;
  };
  const auto link = Link(kPassword);
  ASSERT_OK(link->Discovery());
  ASSERT_TRUE(link->Session());
  const auto* published = uefi::ProtocolOn<VornPppoeData>(image);
  ASSERT_TRUE(published);
  for (EFI_HANDLE card : uefi::HandlesWith<EFI_MANAGED_NETWORK_PROTOCOL>()) {
    auto* mnp = uefi::ProtocolOn<EFI_MANAGED_NETWORK_PROTOCOL>(card);
    IgnoreError(mnp->Poll(mnp));
  }
  EXPECT_EQ(published->enable, 0);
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
