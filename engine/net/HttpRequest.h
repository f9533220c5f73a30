#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class HttpClient;
class HttpResponse;

// One GET to send through `HttpClient`: where, how long to wait, how much to accept, and whom to
// tell. A plain value: `send` takes a copy, so changing a request afterwards changes nothing.
class HttpRequest {
public:
    enum class Type { GET };
    // Runs on the main thread; the response lives only for the duration of the call.
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    static constexpr double defaultConnectTimeout = 30.0;
    static constexpr double defaultTimeout = 60.0;
    static constexpr long defaultLowSpeedLimit = 1;
    static constexpr long defaultLowSpeedTime = 20;
    static constexpr size_t defaultMaxBodySize = 8u << 20;

    void setUrl(std::string value) { url = std::move(value); }
    [[nodiscard]] const std::string& getUrl() const { return url; }
    void setTag(std::string value) { tag = std::move(value); }
    [[nodiscard]] const std::string& getTag() const { return tag; }
    void setRequestType(Type value) { type = value; }
    [[nodiscard]] Type getRequestType() const { return type; }
    void setResponseCallback(ResponseCallback value) { callback = std::move(value); }
    [[nodiscard]] const ResponseCallback& getResponseCallback() const { return callback; }

    // Ties the call-back to an owner's lifetime: once every shared_ptr of the owner's token is
    // gone, the response is dropped without running the call-back.
    void setOwner(std::weak_ptr<const void> token);
    [[nodiscard]] bool isOwnerGone() const;

    // Seconds allowed to establish the connection.
    void setConnectTimeout(double seconds) { connectTimeout = seconds; }
    [[nodiscard]] double getConnectTimeout() const { return connectTimeout; }
    // Seconds allowed for the whole transfer, redirects included; 0 means no limit.
    void setTimeout(double seconds) { timeout = seconds; }
    [[nodiscard]] double getTimeout() const { return timeout; }
    // The transfer is aborted when it averages fewer than `bytesPerSecond` over `seconds`
    // (whole seconds); a limit of 0 switches the check off.
    void setLowSpeedLimit(long bytesPerSecond, long seconds);
    [[nodiscard]] long getLowSpeedLimit() const { return lowSpeedLimit; }
    [[nodiscard]] long getLowSpeedTime() const { return lowSpeedTime; }
    // A body longer than this fails the request, whether or not the server announced its length.
    void setMaxBodySize(size_t bytes) { maxBodySize = bytes; }
    [[nodiscard]] size_t getMaxBodySize() const { return maxBodySize; }

private:
    std::string url;
    std::string tag;
    Type type = Type::GET;
    ResponseCallback callback;
    std::weak_ptr<const void> owner;
    bool hasOwner = false;
    double connectTimeout = defaultConnectTimeout;
    double timeout = defaultTimeout;
    long lowSpeedLimit = defaultLowSpeedLimit;
    long lowSpeedTime = defaultLowSpeedTime;
    size_t maxBodySize = defaultMaxBodySize;
};

}  // namespace engine
