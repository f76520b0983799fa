// When a failed page load is tried again by itself, and after how long.
// Only failures that a later attempt can cure retry: the network or the
// server was unreachable, or the TLS handshake broke off. A certificate the
// client does not trust never retries, nor does a load someone cancelled.
#pragma once

#include <chrono>

namespace orvel::shell {

enum class LoadFailure {
    network,        // no route, refused, reset, name not resolved, timed out
    tls_handshake,  // the TLS connection failed before any certificate was judged
    certificate,    // the certificate was presented and not trusted
    cancelled,      // a newer navigation or the client stopped the load
    other,          // policy, unknown scheme, missing file, anything else
};

bool retries(LoadFailure failure);

// Between reloads that fail although a connection check passed (the service
// takes connections but does not serve the page): 2, 4, 8 ... s, never more
// than 60 s; starts over once a load succeeds.
class RetrySchedule {
public:
    static constexpr std::chrono::seconds kFirst{2};
    static constexpr std::chrono::seconds kLongest{60};

    // The wait before the next attempt; each call doubles the one after.
    std::chrono::seconds next_delay();
    void reset() { attempts_ = 0; }

private:
    unsigned attempts_ = 0;
};

// While the chat service cannot be reached: the waits between cheap
// connection checks, which reload the page only once one passes. Every 3 s
// for about five minutes, then every 15 s, so that a long outage costs the
// service one connection a client every 15 s; starts over once a load
// succeeds.
class CheckSchedule {
public:
    static constexpr std::chrono::seconds kQuick{3};
    static constexpr std::chrono::seconds kSlow{15};
    static constexpr unsigned kQuickChecks = 100;

    // The wait before the next check.
    std::chrono::seconds next_delay();
    // The wait between the checks after that one.
    std::chrono::seconds period() const { return checks_ < kQuickChecks ? kQuick : kSlow; }
    void reset() { checks_ = 0; }

private:
    unsigned checks_ = 0;
};

}  // namespace orvel::shell
