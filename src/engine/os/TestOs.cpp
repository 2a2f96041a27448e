/*
 * Swaps fakes into Os for the object's lifetime, over a temporary folder it creates and removes.
 */
#include "engine/os/TestOs.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace engine {

TestOs::TestOs(std::uint64_t seed) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvale-test-XXXXXX";
  // mkdtemp fills in the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  dir_ = buf.data();

  auto clock = std::make_unique<FakeClock>();
  auto device = std::make_unique<FakeDeviceInfo>();
  // Plain pointers are taken before ownership moves into Os, which keeps both fakes alive.
  clock_ = clock.get();
  device_ = device.get();
  auto os = std::make_unique<Os>(std::move(clock), std::make_unique<Random>(seed), std::move(device),
                                 std::make_unique<DataFolder>(dir_));
  os_ = os.get();
  previous_ = Os::Install(std::move(os));
}

TestOs::~TestOs() {
  Os::Install(std::move(previous_));
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace engine
