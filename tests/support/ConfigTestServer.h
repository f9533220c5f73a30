#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// A real HTTP server on 127.0.0.1 serving configuration documents and pictures from routes
// the test sets. Unknown paths answer 404. Routes that hold a connection open are let go when
// the server stops, so it always stops by itself.
class ConfigTestServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        std::string redirect;  // answered as a 302 to this address instead
        int dripMs = 0;        // > 0: one byte of the body every dripMs, for ever
        int delayMs = 0;       // waits this long before answering
    };

    // A plain answer.
    static Route answer(int status, std::string body, std::string contentType = "application/json");

    ConfigTestServer();
    ~ConfigTestServer();
    ConfigTestServer(const ConfigTestServer&) = delete;
    ConfigTestServer& operator=(const ConfigTestServer&) = delete;

    void set(const std::string& path, Route route);
    void clear();
    [[nodiscard]] int hits(const std::string& path) const;
    [[nodiscard]] int totalHits() const;
    [[nodiscard]] std::string url(const std::string& path) const;
    [[nodiscard]] int getPort() const { return port; }

private:
    bool waitReleased(int ms);

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable releasedSignal;
    bool released = false;
    std::map<std::string, Route> routes;
    std::map<std::string, int> hitCounts;
};

// PNG bytes of a plain picture.
std::string pngBytes(int width, int height, unsigned char r = 200, unsigned char g = 80, unsigned char b = 40);
