#pragma once

#include "engine/net/HttpRequest.h"

#include <string>
#include <vector>

namespace engine {

// The outcome of one request, handed to its call-back on the main thread.
class HttpResponse {
public:
    HttpResponse(HttpRequest request, long responseCode, std::vector<char> responseData, std::string errorText,
                 bool succeeded);

    // True only when the transfer completed and the final status was 200.
    [[nodiscard]] bool isSucceed() const { return succeeded; }
    // The last HTTP status received (after redirects); 0 when no answer arrived.
    [[nodiscard]] long getResponseCode() const { return responseCode; }
    // The body as received (also for error statuses); empty when the transfer failed.
    [[nodiscard]] const std::vector<char>& getResponseData() const { return responseData; }
    [[nodiscard]] std::string getResponseDataString() const;
    // Why the request failed, for the log; empty on success.
    [[nodiscard]] const std::string& getErrorText() const { return errorText; }
    [[nodiscard]] const HttpRequest& getHttpRequest() const { return request; }

private:
    HttpRequest request;
    long responseCode;
    std::vector<char> responseData;
    std::string errorText;
    bool succeeded;
};

}  // namespace engine
