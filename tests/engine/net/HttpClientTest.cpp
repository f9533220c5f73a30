/*
 * Runs HttpClient against a real HTTP server inside the test process, on 127.0.0.1. A request is
 * sent with a call-back, the transfer runs in the background, and the call-back runs only when the
 * main thread calls dispatchResponses() or the director steps a frame. The tests check outcomes,
 * limits, timing, the delivering thread and what happens when the client is destroyed midway. One
 * server is shared by the suite, so its hit counters carry over between tests, while the client
 * singleton is destroyed after each test.
 */
#include "engine/app/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "tests/support/EngineHarness.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using Clock = std::chrono::steady_clock;

namespace {

class CurlEnvironment : public ::testing::Environment {
public:
    // libcurl asks for its global set-up before other use and, in general, before other threads
    // use it. A test environment runs this once ahead of all tests and the clean-up after them.
    void SetUp() override { ASSERT_EQ(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK); }
    void TearDown() override { curl_global_cleanup(); }
};

// The variable exists only so that its initialiser registers the environment before main() runs
// the tests. Google Test takes ownership of the object and deletes it.
[[maybe_unused]] const auto* curlEnvironment = ::testing::AddGlobalTestEnvironment(new CurlEnvironment);

// Shared by the server's routes and the client's limit, so that /exact sends 1000 bytes and /big
// 1001. The expected error texts spell out 1000 and must be changed along with it.
constexpr size_t cap = 1000;

// Uses the steady clock, so a change of the system time cannot upset the time bounds.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A port on 127.0.0.1 that nobody listens on.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which makes bind() pick a free one; getsockname()
    // then tells which. The socket is closed without ever listening, so connecting to that port is
    // refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// The real server every test talks to; handlers that hold a connection open are let go when
// the suite ends.
class TestServer {
public:
    TestServer() {
        // A kept-open connection that stays idle is dropped after 1 second and so does not occupy
        // a server thread for longer.
        server.set_keep_alive_timeout(1);
        server.Get("/ok",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(cap, 'x'), "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(cap + 1, 'x'), "text/plain");
        });
        server.Get("/exact-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                std::string chunk(300, 'y');
                // The body comes in pieces of 300 bytes and the last one is cut to fit. At offsets
                // 0, 300 and 600 a full piece goes out; at 900 the sum 1200 passes the cap, so the
                // piece shrinks to 100 and the total is exactly 1000, which ends the body.
                if (offset + chunk.size() >= cap) chunk.resize(cap - offset);
                sink.write(chunk.data(), chunk.size());
                if (offset + chunk.size() == cap) sink.done();
                return true;
            });
        });
        // Never ends: only the client's cap stops it.
        server.Get("/endless-chunked", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                std::string chunk(300, 'z');
                // Returning false ends the transfer. That happens when the server is being taken
                // down or when the write fails because the client has gone.
                return !isReleased() && sink.write(chunk.data(), chunk.size());
            });
        });
        server.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test can tell that its request has reached the handler
            // and is being held there.
            ++silentHits;
            std::unique_lock<std::mutex> lock(mutex);
            // The wait ends after 20 seconds or when the destructor sets the flag. The predicate
            // runs with the mutex already held, so it must use isReleasedLocked(); isReleased()
            // would lock the same mutex a second time.
            released.wait_for(lock, std::chrono::seconds(20), [this] { return isReleasedLocked(); });
            res.set_content("late", "text/plain");
        });
        // One byte every 200 ms, far below any sane low-speed limit.
        server.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            ++dripHits;
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return !isReleased() && sink.write("d", 1);
            });
        });
        server.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
            // Counts every visit, the first request and each redirect that was followed, which
            // lets a test check the client's redirect limit.
            ++loopHits;
            res.set_redirect("/loop");
        });
        server.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // Echoes the User-Agent header, or "(none)" when the request carried none.
        server.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.has_header("User-Agent") ? req.get_header_value("User-Agent") : "(none)", "text/plain");
        });
        server.Get("/to-file",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        // Binding comes before the thread starts, so the port is known by the time url() can be
        // called. listen_after_bind() blocks until stop() and therefore needs a thread of its own.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop() before the listening loop has begun would be lost and the join never end.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The order matters: held handlers are released first, then the server is stopped, then its
    // thread is joined. Otherwise a /silent handler could hold up the end for as long as 20
    // seconds.
    ~TestServer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the mutex, so a handler that has just tested the flag and is about to
            // sleep cannot miss the notification.
            releasedFlag = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }

    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Atomic because the server's threads raise the counters while the test thread reads them.
    std::atomic<int> silentHits{0};
    std::atomic<int> dripHits{0};
    std::atomic<int> loopHits{0};

private:
    bool isReleased() {
        std::lock_guard<std::mutex> lock(mutex);
        return releasedFlag;
    }
    bool isReleasedLocked() const { return releasedFlag; }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool releasedFlag = false;
};

// What one call-back saw, copied out of the response so that it can be checked after the call-back
// has returned. The code starts at -1 because 0 is a real result, given when no HTTP answer came.
struct Delivery {
    bool succeeded = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string url;
    std::string tag;
    std::thread::id thread;
    double seconds = 0.0;
};

class HttpClientTest : public ::testing::Test {
protected:
    // The server is made once for the suite, which spares each test the start and the join of its
    // thread.
    static void SetUpTestSuite() { server = new TestServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // Runs even after a failed assertion, so no request of one test is left for the client of the
    // next.
    void TearDown() override { HttpClient::destroyInstance(); }

    // Delivers responses on this (the main) thread until `done` holds. No deadline of its own:
    // a response that never comes is caught by the test run's time-out.
    static void pumpUntil(const std::function<bool()>& done) {
        while (!done()) {
            // The instance is asked for anew on every round, so the loop holds no pointer that a
            // call-back could leave dangling by destroying the client.
            HttpClient::getInstance()->dispatchResponses();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // A request whose call-back records what arrived into `into`.
    static HttpRequest recording(const std::string& url, std::optional<Delivery>& into, Clock::time_point start,
                                 const std::string& tag = "") {
        HttpRequest request;
        request.setUrl(url);
        request.setTag(tag);
        request.setRequestType(HttpRequest::Type::GET);
        // The target is captured by reference, so it must stay alive and at the same address until
        // the response is delivered or the client destroyed. The start time is copied.
        request.setResponseCallback([&into, start](HttpClient* client, HttpResponse* response) {
            EXPECT_EQ(client, HttpClient::getInstance());
            Delivery d;
            d.succeeded = response->isSucceed();
            d.code = response->getResponseCode();
            d.body = response->getResponseDataString();
            d.error = response->getErrorText();
            d.url = response->getHttpRequest().getUrl();
            d.tag = response->getHttpRequest().getTag();
            d.thread = std::this_thread::get_id();
            d.seconds = secondsSince(start);
            // Assigned as a whole at the end, so a target that has a value holds a complete
            // record.
            into = d;
        });
        return request;
    }

    static TestServer* server;
};

TestServer* HttpClientTest::server = nullptr;

// One row of the route table: the request to send and the outcome to expect. A null tune leaves
// the request with the client's defaults.
struct RouteCase {
    const char* name;
    std::string url;  // a path on the test server, or a full address
    std::function<void(HttpRequest&)> tune;
    bool succeeded;
    long code;
    std::string body;
    std::string errorPart;  // must appear in the error text; empty means no error text at all
    // The lower bound shows that a time limit was really waited for, and the upper one that it
    // ended the request. Rows that do not test time use 0 and 5.
    double minSeconds;
    double maxSeconds;
};

// Every route runs at once, so the slowest row sets the wall time.
TEST_F(HttpClientTest, RoutesGiveTheirOutcomeOnTheMainThread) {
    auto capped = [](HttpRequest& r) { r.setMaxBodySize(cap); };
    // A body over the cap gives code 200 but no success and no partial body, whether the size was
    // announced or not. A failing HTTP status keeps its body, while refused connections, time-outs
    // and refused addresses give code 0. Stopped redirects report the 302 of the last answer. The
    // part "onnect" matches the word with a capital or a small first letter.
    const std::vector<RouteCase> cases = {
        {"success", "/ok", nullptr, true, 200, "hello", "", 0, 5},
        {"not found keeps its body", "/missing", nullptr, false, 404, "nope", "HTTP status 404", 0, 5},
        {"server error", "/fail", nullptr, false, 500, "broken", "HTTP status 500", 0, 5},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok", nullptr, false, 0, "", "onnect", 0, 5},
        {"body exactly at the cap", "/exact", capped, true, 200, std::string(cap, 'x'), "", 0, 5},
        {"chunked body exactly at the cap", "/exact-chunked", capped, true, 200, std::string(cap, 'y'), "", 0, 5},
        {"announced body over the cap", "/big", capped, false, 200, "", "larger than the limit of 1000", 0, 5},
        {"chunked body over the cap", "/endless-chunked", capped, false, 200, "", "larger than the limit of 1000", 0,
         5},
        {"never answers", "/silent", [](HttpRequest& r) { r.setTimeout(1.0); }, false, 0, "", "timed out", 0.9, 3},
        {"slow drip", "/drip",
         [](HttpRequest& r) {
             // The total limit of 10 seconds is far off, so only the low-speed limit can end this
             // request in under 4 seconds. The route sends about 5 bytes per second against the
             // 1000 demanded.
             r.setTimeout(10.0);
             r.setLowSpeedLimit(1000, 1);
         },
         false, 200, "", "too slow", 0.9, 4},
        {"one redirect is followed", "/hop", nullptr, true, 200, "hello", "", 0, 5},
        {"redirect loop stops", "/loop", nullptr, false, 302, "", "redirects", 0, 5},
        {"redirect to a file is refused", "/to-file", nullptr, false, 302, "", "file", 0, 5},
        {"file address is refused", "file:///etc/hostname", nullptr, false, 0, "", "file", 0, 5},
    };

    // The server outlives single tests, so the counter is cleared for the exact count at the end.
    server->loopHits = 0;
    // Sized in advance because the call-backs keep references to the elements; growing the vector
    // later would move them.
    std::vector<std::optional<Delivery>> arrived(cases.size());
    // One start time serves all rows, so the seconds measured include any wait behind other
    // requests.
    auto start = Clock::now();
    for (size_t i = 0; i < cases.size(); ++i) {
        const RouteCase& c = cases[i];
        std::string url = c.url.front() == '/' ? server->url(c.url) : c.url;
        HttpRequest request = recording(url, arrived[i], start, c.name);
        if (c.tune) c.tune(request);
        HttpClient::getInstance()->send(request);
    }
    // Waits for the pending count and not for the records, so a response that was dropped shows up
    // below as a failure of its row.
    pumpUntil([&] { return HttpClient::getInstance()->getPendingCount() == 0; });

    for (size_t i = 0; i < cases.size(); ++i) {
        const RouteCase& c = cases[i];
        SCOPED_TRACE(c.name);
        if (!arrived[i]) {
            ADD_FAILURE() << "no response";
            // Goes on with the next row, since an empty optional must not be read and the other
            // rows are still worth checking.
            continue;
        }
        const Delivery& d = *arrived[i];
        EXPECT_EQ(d.succeeded, c.succeeded);
        EXPECT_EQ(d.code, c.code);
        EXPECT_EQ(d.body, c.body);
        if (c.errorPart.empty()) {
            EXPECT_EQ(d.error, "");
        } else {
            EXPECT_NE(d.error.find(c.errorPart), std::string::npos) << d.error;
        }
        EXPECT_EQ(d.tag, c.name);
        // The address reported is the one that was asked for, not the one reached: the /hop row
        // expects /hop although its body comes from /ok.
        EXPECT_EQ(d.url, c.url.front() == '/' ? server->url(c.url) : c.url);
        EXPECT_EQ(d.thread, std::this_thread::get_id());
        EXPECT_GE(d.seconds, c.minSeconds);
        EXPECT_LE(d.seconds, c.maxSeconds);
    }
    // The first request and exactly three redirects.
    EXPECT_EQ(server->loopHits.load(), 4);
}

// The engine sends no name of its own; the program's name goes out once it is handed in, and
// only on requests sent after that.
TEST_F(HttpClientTest, TheUserAgentIsTheOneHandedIn) {
    auto start = Clock::now();
    std::optional<Delivery> unnamed, named;
    HttpClient::getInstance()->send(recording(server->url("/agent"), unnamed, start));
    // Set while the first request may still be under way. That request must arrive without a name
    // all the same, so the name has to be fixed when a request is sent.
    HttpClient::setUserAgent("somegame");
    HttpClient::getInstance()->send(recording(server->url("/agent"), named, start));
    // The name is static and would outlive this test's client, so it is cleared here. The second
    // request was already sent and still has to carry "somegame".
    HttpClient::setUserAgent("");
    pumpUntil([&] { return unnamed.has_value() && named.has_value(); });
    EXPECT_EQ(unnamed->body, "(none)");
    EXPECT_EQ(named->body, "somegame");
}

TEST_F(HttpClientTest, CallbackOfAGoneOwnerIsNotRun) {
    auto start = Clock::now();
    std::optional<Delivery> gone, alive, unowned;
    auto goneToken = std::make_shared<int>(0);
    auto aliveToken = std::make_shared<int>(0);

    HttpRequest toGone = recording(server->url("/ok"), gone, start);
    // The request must not keep its owner alive: the test holds the only other reference, and
    // dropping it has to be enough to silence the call-back.
    toGone.setOwner(goneToken);
    HttpRequest toAlive = recording(server->url("/ok"), alive, start);
    toAlive.setOwner(aliveToken);
    HttpClient::getInstance()->send(toGone);
    HttpClient::getInstance()->send(toAlive);
    HttpClient::getInstance()->send(recording(server->url("/ok"), unowned, start));
    // Dropped before the first dispatch, so even a response that has already arrived finds its
    // owner gone.
    goneToken.reset();

    // Waiting for a record would not end for the silenced request. The pending count must reach 0
    // even though one call-back is skipped.
    pumpUntil([&] { return HttpClient::getInstance()->getPendingCount() == 0; });
    EXPECT_FALSE(gone.has_value());
    ASSERT_TRUE(alive.has_value());
    EXPECT_TRUE(alive->succeeded);
    ASSERT_TRUE(unowned.has_value());
    EXPECT_TRUE(unowned->succeeded);
}

TEST_F(HttpClientTest, ShutdownDuringTransfersIsPromptAndSilent) {
    auto start = Clock::now();
    std::optional<Delivery> silent, drip;
    // Other tests may have used these routes already, so the counters are compared with their
    // values from before.
    int silentBefore = server->silentHits, dripBefore = server->dripHits;
    HttpRequest toSilent = recording(server->url("/silent"), silent, start);
    toSilent.setTimeout(30.0);
    HttpRequest toDrip = recording(server->url("/drip"), drip, start);
    toDrip.setTimeout(30.0);
    // Turns the low-speed limit off, so the slow transfer is still running when the client is
    // destroyed.
    toDrip.setLowSpeedLimit(0, 0);
    HttpClient::getInstance()->send(toSilent);
    HttpClient::getInstance()->send(toDrip);
    // Both requests must be inside their handlers first; otherwise the client might be destroyed
    // before any transfer had begun.
    pumpUntil([&] { return server->silentHits > silentBefore && server->dripHits > dripBefore; });

    // Both transfers would run for 30 s; stopping must not wait for them. A third of that is a
    // bound no loaded machine reaches, and still far below the transfers' own time.
    auto stopping = Clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(secondsSince(stopping), 10.0);

    // A new client starts clean: nothing of the old one is delivered, and it works.
    std::optional<Delivery> fresh;
    HttpClient::getInstance()->send(recording(server->url("/ok"), fresh, start));
    pumpUntil([&] { return fresh.has_value(); });
    EXPECT_TRUE(fresh->succeeded);
    // Checked after the new client has dispatched, when a response left over from the old one
    // would have had its chance to arrive.
    EXPECT_FALSE(silent.has_value());
    EXPECT_FALSE(drip.has_value());
}

TEST_F(HttpClientTest, DestroyInsideACallbackStopsFurtherCallbacks) {
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        HttpRequest request;
        request.setUrl(server->url("/ok"));
        request.setResponseCallback([&calls](HttpClient*, HttpResponse* response) {
            ++calls;
            EXPECT_TRUE(response->isSucceed());
            // Destroys the client whose dispatchResponses() is running this very call-back. The
            // other requests, finished or not, must not call back afterwards.
            HttpClient::destroyInstance();
        });
        HttpClient::getInstance()->send(request);
    }
    // Every dispatch below after the first destroy runs on a new, empty client.
    while (calls == 0) {
        HttpClient::getInstance()->dispatchResponses();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Gives any leftover response many chances to arrive; the count must still be 1.
    for (int i = 0; i < 50; ++i) HttpClient::getInstance()->dispatchResponses();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

// In the game nobody calls dispatchResponses: the director's frame delivers, and only then.
TEST_F(HttpClientTest, DirectorFramesDeliverResponses) {
    using testsupport::EngineHarness;
    // The harness sets up the engine before the director is used, and the scene gives it frames to
    // run.
    EngineHarness::setUp();
    EngineHarness::runEmptyScene();
    engine::Director* director = engine::Director::getInstance();

    // Zero stands for not delivered yet. The call-back stores at least 1, so the two cannot be
    // confused.
    uint64_t deliveredInFrame = 0;
    std::thread::id deliveredOn;
    HttpRequest request;
    request.setUrl(server->url("/ok"));
    request.setResponseCallback([&](HttpClient*, HttpResponse* response) {
        EXPECT_TRUE(response->isSucceed());
        // During the sixth frame the count still reads 5, so 6 is stored, and it equals the total
        // once that frame has ended. The comparison below thus shows that delivery happened in the
        // last frame stepped.
        deliveredInFrame = director->getTotalFrames() + 1;  // the frame count rises at its end
        deliveredOn = std::this_thread::get_id();
    });
    HttpClient::getInstance()->send(request);

    // Finished on the worker long before this, yet held until a frame runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(deliveredInFrame, 0u);
    while (deliveredInFrame == 0) EngineHarness::stepFrames(1);
    EXPECT_EQ(deliveredInFrame, director->getTotalFrames());
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);

    // The client goes before the engine is taken down. TearDown() calls destroyInstance() once
    // more, when there is no client left.
    HttpClient::destroyInstance();
    EngineHarness::tearDown();
}

}  // namespace
