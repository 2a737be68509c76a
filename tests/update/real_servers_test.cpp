// The client against servers that nobody here wrote: dnsmasq answers the lookup and nginx serves
// the index and the image, both on the loopback interface.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/firmware/firmware_test.h"
#include "tests/firmware/network.h"
#include "tests/update/support/net_samples.h"
#include "update/net/dns_client.h"
#include "update/net/dns_message.h"
#include "update/net/download.h"
#include "update/net/update_index.h"

namespace vorn::net {
namespace {

namespace fs = std::filesystem;
using test::Loopback;

constexpr std::string_view kHost = "update.example.org";
constexpr auto kServerStart = std::chrono::seconds(10);

// A port that nothing listens on just now.
uint16_t FreePort(int type) {
  const int socket_fd = socket(AF_INET, type, 0);
  sockaddr_in address = Loopback(0);
  bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  socklen_t size = sizeof(address);
  getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(socket_fd);
  return ntohs(address.sin_port);
}

bool Accepts(uint16_t port) {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = Loopback(port);
  const bool accepted =
      connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(socket_fd);
  return accepted;
}

// Whether a DNS server on that port answers a query already.
bool AnswersDns(uint16_t port) {
  const int socket_fd = socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in address = Loopback(port);
  const Bytes query = *BuildDnsQuery(1, "cdn.example.org");
  bool answered = false;
  if (sendto(socket_fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&address),
             sizeof(address)) > 0) {
    pollfd ready{.fd = socket_fd, .events = POLLIN, .revents = 0};
    answered = poll(&ready, 1, 100) == 1;
  }
  close(socket_fd);
  return answered;
}

// A server process of ours, ended by its id when the test ends.
class Server {
 public:
  explicit Server(std::vector<std::string> arguments) {
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Server() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + kServerStart;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class RealServersTest : public test::FirmwareTest {
 protected:
  void SetUp() override {
    for (const char* program : {"/usr/sbin/nginx", "/usr/sbin/dnsmasq"}) {
      if (!fs::exists(program))
        GTEST_SKIP() << program << " is not installed: ./dev test installs it";
    }
    char pattern[] = "/tmp/vorn-net-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root_ = pattern;
    fs::create_directories(root_ / "www/pub/img");
    fs::create_directories(root_ / "www/pub/idx");
  }

  void TearDown() override {
    servers_.clear();
    if (!root_.empty()) fs::remove_all(root_);
  }

  void Write(const fs::path& path, std::string_view contents) {
    std::ofstream(root_ / "www" / path, std::ios::binary) << contents;
  }

  void StartServers() {
    dns_port_ = FreePort(SOCK_DGRAM);
    http_port_ = FreePort(SOCK_STREAM);
    const std::string dir = root_.string();
    std::ofstream(root_ / "nginx.conf")
        << "daemon off; master_process off; worker_processes 1;\n"
        << "pid " << dir << "/nginx.pid; error_log " << dir << "/error.log;\n"
        << "events {}\n"
        << "http { access_log off; client_body_temp_path " << dir << ";\n"
        << "  server { listen 127.0.0.1:" << http_port_ << "; root " << dir << "/www; } }\n";
    servers_.emplace_back(std::make_unique<Server>(
        std::vector<std::string>{"/usr/sbin/nginx", "-p", dir, "-c", dir + "/nginx.conf"}));
    servers_.emplace_back(std::make_unique<Server>(std::vector<std::string>{
        "/usr/sbin/dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts",
        "--bind-interfaces", "--listen-address=127.0.0.1", "--port=" + std::to_string(dns_port_),
        "--pid-file=" + dir + "/dnsmasq.pid", "--host-record=cdn.example.org,198.51.100.7",
        "--cname=update.example.org,cdn.example.org"}));
    ASSERT_TRUE(WaitFor([this] { return Accepts(http_port_); })) << "nginx did not start";
    ASSERT_TRUE(WaitFor([this] { return AnswersDns(dns_port_); })) << "dnsmasq did not start";
    network.loopback_udp_port = dns_port_;
    network.loopback_tcp_port = http_port_;
  }

  test::ScriptedNetwork network{firmware};
  const EFI_HANDLE agent =
      firmware.handles().Add("6A1D2E3F-0000-4000-8000-00000000C11F"_guid, nullptr);
  fs::path root_;
  uint16_t dns_port_ = 0;
  uint16_t http_port_ = 0;
  std::vector<std::unique_ptr<Server>> servers_;
};

TEST_F(RealServersTest, ResolvesFetchesTheIndexAndUnpacksTheImage) {
  const Bytes image = test::ImageBytes(3 * kMiB);
  const Bytes zip = test::ZipOf("Q9ULTRA.CAP", image);
  Write("pub/idx/Q9.idx",
        "<version> 4207\r\n<release-date> 07/12/2018\r\n<path>/pub/img/OLD.zip\r\n"
        "<version> 4301\r\n<release-date> 01/02/2019\r\n<path>/pub/img/Q9ULTRA.zip\r\n");
  Write("pub/img/Q9ULTRA.zip",
        std::string_view(reinterpret_cast<const char*>(zip.data()), zip.size()));
  StartServers();

  const Ipv4Address station = {10, 0, 2, 15}, mask = {255, 255, 255, 0};
  auto udp = Udp4pack::Open(network.controller(), agent, {station, mask, {127, 0, 0, 1}, kDnsPort},
                            nullptr);
  ASSERT_TRUE(udp);
  const auto address = ResolveHost(**udp, kHost, 0x5151);
  ASSERT_TRUE(address) << "dnsmasq gave no usable answer";
  EXPECT_EQ(*address, (Ipv4Address{198, 51, 100, 7}));

  auto http = HttpConnection::Open(network.controller(), agent,
                                   {station, mask, *address, kHttpPort}, nullptr);
  ASSERT_TRUE(http);
  const auto body = (*http)->HTTP_GET(kHost, "/pub/idx/Q9.idx");
  ASSERT_TRUE(body);
  const UpdateIndex index = AnalyzeIdx(
      {reinterpret_cast<const char*>(body->bytes.data()), static_cast<size_t>(body->size)});
  EXPECT_EQ(index.version, 4301u);
  const std::string path = "/" + Narrow(index.rom_path.substr(1)) + "/" + Narrow(index.name);

  const auto file = DownloadFile(**http, kHost, path, true);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->image);
  EXPECT_TRUE(std::ranges::equal(file->image->data, image));
  EXPECT_EQ(network.connections, 1u);  // nginx kept the connection.

  EXPECT_EQ((*http)->HTTP_GET(kHost, "/pub/img/MISSING.zip").status(), EFI_HTTP_ERROR);
}

}  // namespace
}  // namespace vorn::net
