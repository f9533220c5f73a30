#pragma once

#include "engine/net/HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Asynchronous GET over libcurl. One worker thread owns every transfer; responses wait in a
// queue until `dispatchResponses` hands them to their call-backs on the main thread. While
// requests are pending, the director that existed at `send` does that once per frame, after
// timers and actions. Only http and https are spoken, also in redirects. All members are for
// the main thread; `curl_global_init` must have run before first use.
class HttpClient {
public:
    static constexpr long maxRedirects = 3;

    static HttpClient* getInstance();
    // Stops the worker at once, abandoning transfers in flight; no call-back runs afterwards.
    // Safe inside a call-back.
    static void destroyInstance();

    // Queues a copy of the request and wakes the worker; the answer comes through the call-back.
    void send(HttpRequest request);
    // Runs the call-backs of every finished request, in the order they finished. Responses
    // whose owner is gone are dropped.
    void dispatchResponses();
    // The User-Agent of every request sent from now on, by any instance: the program's name,
    // which the engine does not know. Empty (the default): no User-Agent header.
    static void setUserAgent(std::string agent);
    // Requests sent whose response has not been dispatched or dropped yet.
    [[nodiscard]] size_t getPendingCount() const { return requests.size(); }

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    class Worker;

    HttpClient();
    ~HttpClient();
    // Deliveries ride on the director's frame only while something is pending.
    void attachToFrames();
    void detachFromFrames();

    std::unique_ptr<Worker> worker;
    // Sent requests by id; the worker gets only what the transfer needs, so call-backs and
    // owner tokens are never touched off the main thread.
    std::unordered_map<uint64_t, HttpRequest> requests;
    uint64_t nextId = 1;
    std::vector<uint64_t> failedAtSend;
    bool dispatching = false;
    bool destroyRequested = false;
};

}  // namespace engine
