// Preloaded into the game by the no-network test: notes every Internet socket, connection and name look-up that the
// process asks for in the file that SITEWORK_NETWORK_LOG names, and then lets it go on as it would.
#include <dlfcn.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Note(const char* what) {
    const char* path = std::getenv("SITEWORK_NETWORK_LOG");
    if (!path) {
        return;
    }
    if (std::FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "%s\n", what);
        std::fclose(log);
    }
}

template <class Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int socket(int domain, int type, int protocol) {
    static auto* real = Real<int(int, int, int)>("socket");
    if (domain == AF_INET || domain == AF_INET6) {
        Note("socket");
    }
    return real(domain, type, protocol);
}

int connect(int fd, const sockaddr* address, socklen_t length) {
    static auto* real = Real<int(int, const sockaddr*, socklen_t)>("connect");
    if (address && (address->sa_family == AF_INET || address->sa_family == AF_INET6)) {
        Note("connect");
    }
    return real(fd, address, length);
}

int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    static auto* real = Real<int(const char*, const char*, const addrinfo*, addrinfo**)>("getaddrinfo");
    Note("getaddrinfo");
    return real(node, service, hints, result);
}

} // extern "C"
