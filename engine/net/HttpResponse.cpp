/*
 * Bundles a finished request with its status, body and error text by moving them in.
 */
#include "engine/net/HttpResponse.h"

#include <utility>

namespace engine {

HttpResponse::HttpResponse(HttpRequest request, long responseCode, std::vector<char> responseData,
                           std::string errorText, bool succeeded)
    : request(std::move(request)),
      responseCode(responseCode),
      responseData(std::move(responseData)),
      errorText(std::move(errorText)),
      succeeded(succeeded) {}

// Copies by length, so zero bytes inside the body are kept.
std::string HttpResponse::getResponseDataString() const {
    return std::string(responseData.begin(), responseData.end());
}

}  // namespace engine
