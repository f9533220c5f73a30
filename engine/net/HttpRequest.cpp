/*
 * Keeps a request's owner token and slow-transfer limits; hasOwner tells a request without an
 * owner from one whose owner expired.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

void HttpRequest::setOwner(std::weak_ptr<const void> token) {
    owner = std::move(token);
    hasOwner = true;
}

bool HttpRequest::isOwnerGone() const { return hasOwner && owner.expired(); }

void HttpRequest::setLowSpeedLimit(long bytesPerSecond, long seconds) {
    lowSpeedLimit = bytesPerSecond;
    lowSpeedTime = seconds;
}

}  // namespace engine
