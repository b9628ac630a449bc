/*
 * Asks the system for the host name, resolves it and returns both as one HostIdentity. A missing
 * name, a failed lookup or a lookup without a usable IPv4 entry throws, so a returned identity has
 * both parts filled.
 */
#include "host_identity_p.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "framework/veyra_exception.h"

namespace veyra::lanprops {

namespace {
// The name buffer keeps the size the stored identity has always had.
constexpr int kHostNameChars = 80;

struct AddrInfoFree {
  void operator()(addrinfo* p) const { freeaddrinfo(p); }
};

QString firstIPv4Address(const char* name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type getaddrinfo may list the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) VEYRA_THROW(CVeyraException::Unexpected);
  // Owns the list from here on, so it is freed on the return inside the loop and on the throw
  // after it.
  const std::unique_ptr<addrinfo, AddrInfoFree> list(found);
  for (const addrinfo* a = list.get(); a; a = a->ai_next) {
    if (a->ai_family != AF_INET || !a->ai_addr || a->ai_addrlen < sizeof(sockaddr_in)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) return QString::fromLatin1(text);
  }
  VEYRA_THROW(CVeyraException::Unexpected);
}
}  // namespace

HostIdentity readHostIdentity() {
  // One byte more than gethostname is told about, so a name of 80 characters still ends in zero.
  char name[kHostNameChars + 1] = {};
  if (gethostname(name, kHostNameChars) != 0 || name[0] == '\0') VEYRA_THROW(CVeyraException::Unexpected);
  name[kHostNameChars] = '\0';
  HostIdentity id;
  id.hostName = QString::fromLocal8Bit(name);
  id.ipAddress = firstIPv4Address(name);
  return id;
}

}  // namespace veyra::lanprops
