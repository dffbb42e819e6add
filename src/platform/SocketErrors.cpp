/*
 * Maps errno values and getaddrinfo's results to one numbering, so that callers can compare and
 * log codes without knowing the system's own. socketErrorCode is the table itself;
 * lastSocketErrorCode feeds it the calling thread's errno, and hostLookupErrorCode takes that same
 * path when the look-up blames the system. Later calls may overwrite errno, so the last two belong
 * directly after the failed call.
 */
#include "platform/SocketErrors.hpp"

#include <netdb.h>

#include <cerrno>

namespace corv::platform {

int socketErrorCode(int systemError) noexcept {
    switch (systemError) {
        case EINTR:
            return 10004;
        case EBADF:
            return 10009;
        case EACCES:
            return 10013;
        case EFAULT:
            return 10014;
        case EINVAL:
            return 10022;
        case EMFILE:
            return 10024;
        // On Linux EAGAIN has the same value, so it lands here too; a case of its own would be a
        // duplicate label.
        case EWOULDBLOCK:
            return 10035;
        case EINPROGRESS:
            return 10036;
        case EALREADY:
            return 10037;
        case ENOTSOCK:
            return 10038;
        case EDESTADDRREQ:
            return 10039;
        case EMSGSIZE:
            return 10040;
        case EPROTOTYPE:
            return 10041;
        case ENOPROTOOPT:
            return 10042;
        case EPROTONOSUPPORT:
            return 10043;
        case ESOCKTNOSUPPORT:
            return 10044;
        case EOPNOTSUPP:
            return 10045;
        case EPFNOSUPPORT:
            return 10046;
        case EAFNOSUPPORT:
            return 10047;
        case EADDRINUSE:
            return 10048;
        case EADDRNOTAVAIL:
            return 10049;
        case ENETDOWN:
            return 10050;
        case ENETUNREACH:
            return 10051;
        case ENETRESET:
            return 10052;
        case ECONNABORTED:
            return 10053;
        case ECONNRESET:
            return 10054;
        case ENOBUFS:
            return 10055;
        case EISCONN:
            return 10056;
        case ENOTCONN:
            return 10057;
        case ESHUTDOWN:
            return 10058;
        case ETOOMANYREFS:
            return 10059;
        case ETIMEDOUT:
            return 10060;
        case ECONNREFUSED:
            return 10061;
        case ELOOP:
            return 10062;
        case ENAMETOOLONG:
            return 10063;
        case EHOSTDOWN:
            return 10064;
        case EHOSTUNREACH:
            return 10065;
        case ENOTEMPTY:
            return 10066;
        case EUSERS:
            return 10068;
        case EDQUOT:
            return 10069;
        case ESTALE:
            return 10070;
        case EREMOTE:
            return 10071;
        // 0 also leaves this way and stays 0.
        default:
            return systemError;
    }
}

int lastSocketErrorCode() noexcept {
    return socketErrorCode(errno);
}

int hostLookupErrorCode(int lookupError) noexcept {
    switch (lookupError) {
        case EAI_NONAME:
            return 11001;
#ifdef EAI_NODATA
        // Not every build's netdb.h defines this name, hence the guard.
        case EAI_NODATA:
            return 11004;
#endif
        // The real cause is in errno here; the look-up code alone would not tell it.
        case EAI_SYSTEM:
            return lastSocketErrorCode();
        default:
            return lookupError;
    }
}

}  // namespace corv::platform
