// Any bytes as the request of a later start: the running instance answers
// or refuses it at once, and raises its window only for "RAISE" or for
// arguments handed over whole ("ARGS <bytes>" and that many bytes, each
// argument ended by a NUL), which reach its hand-over handler as sent.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <win/singleinstance.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string& instanceName() {
  static const std::string name = "KELNFUZZ_" + std::to_string(getpid());
  return name;
}

keln::win::SingleInstance& running() {
  static keln::win::SingleInstance instance(instanceName());
  static const bool claimed = instance.claim() == keln::win::InstanceClaim::First;
  if (!claimed)
    std::abort();
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  keln::win::SingleInstance& instance = running();
  int raised = 0;
  instance.setRaiseHandler([&] { ++raised; });
  int handed = 0;
  std::string arguments;
  instance.setHandOverHandler([&](const std::vector<std::string>& given) {
    ++handed;
    for (const std::string& a : given)
      arguments += a + '\0';
    // Taken or refused, by the input's first byte.
    return size > 0 && (data[0] & 1) ? std::string("refused\nwith a line end") : std::string();
  });

  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string& name = instanceName();
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0)
    std::abort();
  // A short request fits the socket's buffer; the end of input ends it.
  const size_t sent = std::min<size_t>(size, 4096);
  if (sent)
    (void)send(fd, data, sent, MSG_NOSIGNAL);
  shutdown(fd, SHUT_WR);
  instance.serviceRequests(1000);
  close(fd);

  const std::string_view request(reinterpret_cast<const char*>(data), sent);
  const std::string_view line = request.substr(0, request.find('\n'));
  if (line == "RAISE") {
    if (raised != 1 || handed != 0)
      std::abort();
  } else if (line.substr(0, 5) == "ARGS ") {
    // Arguments reach the handler exactly as sent, or not at all.
    if (raised != handed || handed > 1)
      std::abort();
    // The request may end with its line, so the bytes start no further.
    const size_t bytes = std::min(line.size() + 1, request.size());
    if (handed && request.substr(bytes, arguments.size()) != arguments)
      std::abort();
  } else if (raised != 0 || handed != 0) {
    std::abort();
  }
  return 0;
}
