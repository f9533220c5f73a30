/*
 * Answers HTTP requests on a background thread from a table of routes that the test can change
 * while the server runs. The request handler counts the hit and copies the route under the mutex,
 * then delays, redirects, drips or replies without holding it. The destructor sets a flag that
 * wakes handlers still waiting, since joining the thread would otherwise have to wait for them.
 */
#include "tests/support/ConfigTestServer.h"

#include "engine/render/Image.h"

#include <httplib.h>

#include <chrono>
#include <thread>

ConfigTestServer::ConfigTestServer() : server(std::make_unique<httplib::Server>()) {
    server->set_keep_alive_timeout(1);
    server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Route route;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++hitCounts[req.path];
            auto it = routes.find(req.path);
            if (it != routes.end()) {
                // Copied so that a later set() or clear() cannot change the answer under way, and
                // so that the lock is free before waitReleased() takes the same non-recursive
                // mutex.
                route = it->second;
                found = true;
            }
        }
        if (!found) {
            res.status = 404;
            res.set_content("not here", "text/plain");
            return;
        }
        if (route.delayMs > 0 && waitReleased(route.delayMs)) return;
        if (!route.redirect.empty()) {
            res.set_redirect(route.redirect);
            return;
        }
        res.status = route.status;
        if (route.dripMs > 0) {
            // The provider runs after this handler has returned and its local route is gone, so it
            // shares ownership of its own copy.
            auto body = std::make_shared<std::string>(route.body);
            int ms = route.dripMs;
            res.set_chunked_content_provider(route.contentType,
                                             [this, body, ms](size_t offset, httplib::DataSink& sink) {
                                                 if (waitReleased(ms)) return false;
                                                 // The offset counts the bytes sent so far and wraps
                                                 // round the body: with "abc", offset 4 sends b. An
                                                 // empty body sends spaces, which also keeps the
                                                 // modulo from dividing by zero.
                                                 char byte = body->empty() ? ' ' : (*body)[offset % body->size()];
                                                 return sink.write(&byte, 1);
                                             });
            return;
        }
        res.set_content(route.body, route.contentType);
    });
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    // A stop() that comes before the listening loop has begun is lost and the join would wait
    // for ever, so the server is only handed out once it runs.
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ConfigTestServer::Route ConfigTestServer::answer(int status, std::string body, std::string contentType) {
    Route route;
    route.status = status;
    route.body = std::move(body);
    route.contentType = std::move(contentType);
    return route;
}

ConfigTestServer::~ConfigTestServer() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex and before the signal, so a handler between its check and its wait
        // cannot miss it; one that waits later returns at once.
        released = true;
    }
    releasedSignal.notify_all();
    server->stop();
    thread.join();
}

bool ConfigTestServer::waitReleased(int ms) {
    std::unique_lock<std::mutex> lock(mutex);
    // True when the server is shutting down, false when the full time has passed; the predicate
    // sends a spurious wake-up back to waiting.
    return releasedSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return released; });
}

void ConfigTestServer::set(const std::string& path, Route route) {
    std::lock_guard<std::mutex> lock(mutex);
    routes[path] = std::move(route);
}

void ConfigTestServer::clear() {
    std::lock_guard<std::mutex> lock(mutex);
    routes.clear();
    hitCounts.clear();
}

int ConfigTestServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = hitCounts.find(path);
    return it == hitCounts.end() ? 0 : it->second;
}

int ConfigTestServer::totalHits() const {
    std::lock_guard<std::mutex> lock(mutex);
    int total = 0;
    for (const auto& [path, count] : hitCounts) total += count;
    return total;
}

std::string ConfigTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::string pngBytes(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.at(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    }
    std::vector<uint8_t> png = image.encodePng();
    return std::string(png.begin(), png.end());
}
