#include "navigation_failure.h"

namespace orvel::win::webview2 {

shell::LoadFailure load_failure_of(COREWEBVIEW2_WEB_ERROR_STATUS status, int http_status) {
    using shell::LoadFailure;
    switch (status) {
        case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT:
        case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED:
        case COREWEBVIEW2_WEB_ERROR_STATUS_CLIENT_CERTIFICATE_CONTAINS_ERRORS:
        case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED:
        case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID:
            return LoadFailure::certificate;
        case COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED:
            return LoadFailure::cancelled;
        case COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE:
        case COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT:
        case COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET:
        case COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED:
        case COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT:
        case COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED:
            return http_status == 0 ? LoadFailure::network : LoadFailure::other;
        // A connection closed before any response, as when the TLS handshake
        // broke off; window.stop() also ends here, but after a response.
        case COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED:
            return http_status == 0 ? LoadFailure::tls_handshake : LoadFailure::cancelled;
        default:
            return LoadFailure::other;
    }
}

}  // namespace orvel::win::webview2
