// The first process of the Linux that the machine tests boot through the firmware. It reports on
// the serial console what the firmware left in the UEFI variables, and switches the machine off.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr const char* kVariables = "/sys/firmware/efi/efivars";
constexpr const char* kGlobalVendor = "8be4df61-93ca-11d2-aa0d-00e098032b8c";
constexpr const char* kLoaderVendor = "4a67b082-0a4c-41cf-b6c7-440b29bb8c4f";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// A variable's file holds its attributes (4 bytes) before its value.
void ReportVariable(const std::string& name, const char* vendor) {
  const std::string contents = ReadFile(std::string(kVariables) + "/" + name + "-" + vendor);
  std::printf("vorn-init: %s=", name.c_str());
  if (contents.size() < 4) {
    std::printf("missing\n");
    return;
  }
  for (size_t i = 4; i < contents.size(); ++i)
    std::printf("%02x", static_cast<uint8_t>(contents[i]));
  std::printf("\n");
}

bool LoadEfivarfs(const char* release) {
  const std::string path =
      std::string("/lib/modules/") + release + "/kernel/fs/efivarfs/efivarfs.ko";
  const int module = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (module < 0) return false;
  const bool loaded = syscall(SYS_finit_module, module, "", 0) == 0 || errno == EEXIST;
  close(module);
  return loaded;
}

}  // namespace

int main(int, char**) {
  mount("proc", "/proc", "proc", 0, nullptr);
  mount("sysfs", "/sys", "sysfs", 0, nullptr);
  std::string release = ReadFile("/proc/sys/kernel/osrelease");
  while (!release.empty() && release.back() == '\n') release.pop_back();
  const bool loaded = LoadEfivarfs(release.c_str());
  const bool mounted = mount("efivarfs", kVariables, "efivarfs", MS_RDONLY, nullptr) == 0;
  std::printf("vorn-init: efivarfs module=%d mounted=%d\n", loaded, mounted);
  std::printf("vorn-init: cmdline=%s", ReadFile("/proc/cmdline").c_str());

  const std::string current = ReadFile(std::string(kVariables) + "/BootCurrent-" + kGlobalVendor);
  for (const char* name : {"BootCurrent", "BootNext", "BootOrder"})
    ReportVariable(name, kGlobalVendor);
  if (current.size() == 6) {
    char option[16];
    std::snprintf(option, sizeof option, "Boot%02X%02X", static_cast<uint8_t>(current[5]),
                  static_cast<uint8_t>(current[4]));
    std::printf("vorn-init: current option is %s\n", option);
    ReportVariable(option, kGlobalVendor);
  }
  ReportVariable("LoaderEntrySelected", kLoaderVendor);
  std::printf("vorn-init: done\n");
  std::fflush(stdout);
  sync();
  reboot(RB_POWER_OFF);
  return 0;
}
