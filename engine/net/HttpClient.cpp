/*
 * Sends GET requests and brings their results back to the main thread. send stores the request
 * under a fresh id and queues a Transfer; the Worker runs it and leaves an Outcome with the same
 * id, which dispatchResponses matches to the stored request before running its call-back. In the
 * native build the Worker is a thread running libcurl transfers, and one mutex guards the two
 * queues and the stop flag shared with it; under Emscripten an included header supplies a Worker
 * with the same methods. destroyInstance ends the worker before it frees the client.
 */
#include "engine/net/HttpClient.h"

#include "engine/app/Director.h"
#include "engine/net/HttpResponse.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <atomic>
#include <cmath>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

HttpClient* instance = nullptr;

// A function-local static is built on first use, so setUserAgent can run before any client exists,
// and the text outlives destroyInstance.
std::string& userAgent() {
    static std::string agent;
    return agent;
}

// What the worker needs to run one request: copied on the main thread at `send`.
struct Transfer {
    uint64_t id = 0;
    std::string url;
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    long lowSpeedLimit = 0;
    long lowSpeedTime = 0;
    size_t maxBodySize = 0;
    std::string userAgent;
};

// The id ties the result to the request kept in the client's map. A code of 0 means no HTTP answer
// came; a completed 404 keeps its body and code although succeeded is false.
struct Outcome {
    uint64_t id = 0;
    long responseCode = 0;
    std::vector<char> body;
    std::string errorText;
    bool succeeded = false;
};

// Rounds up so a tiny positive time does not become 0, which libcurl reads as no limit or as its
// default: 0.0004 s gives 1 ms. The negated test also sends NaN to 0, and the ceiling of 1e9 fits
// a 32-bit long.
long toMilliseconds(double seconds) {
    if (!(seconds > 0.0)) return 0;
    double ms = std::ceil(seconds * 1000.0);
    return ms > 1e9 ? 1000000000L : static_cast<long>(ms);
}

std::string capText(size_t cap) { return "response body larger than the limit of " + std::to_string(cap) + " bytes"; }

#ifndef __EMSCRIPTEN__
// A transfer the multi handle is running.
struct Active {
    uint64_t id = 0;
    CURL* easy = nullptr;
    size_t maxBodySize = 0;
    // Set by writeBody, since libcurl itself reports only a write error; collect then names the
    // cap in the error text.
    bool overCap = false;
    std::vector<char> body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// libcurl's own file-size limit only sees announced lengths; chunked bodies are capped here.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* active = static_cast<Active*>(user);
    size_t bytes = size * count;
    // The body never outgrows the cap, so the subtraction cannot wrap. With a cap of 10 and 8
    // bytes held, a chunk of 2 fits and one of 3 ends the transfer; a cap of 0 refuses the first
    // byte.
    if (bytes > active->maxBodySize - active->body.size()) {
        active->overCap = true;
        return CURL_WRITEFUNC_ERROR;
    }
    active->body.insert(active->body.end(), data, data + bytes);
    return bytes;
}

#endif

}  // namespace

#ifdef __EMSCRIPTEN__
}  // namespace engine
#include "engine/net/HttpFetchWorker.h"
namespace engine {
#else

class HttpClient::Worker {
public:
    Worker() : multi(curl_multi_init()) {
        // Started in the body, not the initializer list, because run uses the mutex and queues,
        // which are declared after the thread member and built later.
        if (multi) thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        // The flag is set before the wake-up so the loop sees it on its next pass. The join must
        // come before the cleanup, as the thread uses multi until run returns.
        if (multi) {
            curl_multi_wakeup(multi);
            if (thread.joinable()) thread.join();
            curl_multi_cleanup(multi);
        }
    }

    // False when the client could not start, so the caller fails the request itself.
    bool queue(Transfer transfer) {
        if (!multi) return false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            incoming.push_back(std::move(transfer));
        }
        // A wake-up sent while the thread is not polling makes its next poll return at once, so
        // the request does not wait out the poll's full second.
        curl_multi_wakeup(multi);
        return true;
    }

    std::vector<Outcome> takeFinished() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(finished, {});
    }

private:
    void run() {
        std::vector<Transfer> starting;
        std::vector<Outcome> done;
        while (true) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                // Swapping keeps the lock short: the libcurl calls below run without it, and
                // incoming gets back the emptied vector.
                starting.swap(incoming);
            }
            for (Transfer& transfer : starting) start(transfer, done);
            starting.clear();
            int running = 0;
            curl_multi_perform(multi, &running);
            collect(done);
            if (!done.empty()) {
                std::lock_guard<std::mutex> lock(mutex);
                for (Outcome& outcome : done) finished.push_back(std::move(outcome));
                done.clear();
            }
            // Returns early when a request is queued, when stopping, or when libcurl has a
            // time-out to check.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (Active& active : transfers) {
            curl_multi_remove_handle(multi, active.easy);
            curl_easy_cleanup(active.easy);
        }
        transfers.clear();
    }

    void start(const Transfer& transfer, std::vector<Outcome>& done) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            done.push_back({transfer.id, 0, {}, "could not create a transfer", false});
            return;
        }
        // The record exists before the options are set, since libcurl gets pointers into it for
        // the private data, error buffer and write target.
        Active& active = transfers.emplace_back();
        active.id = transfer.id;
        active.easy = easy;
        active.maxBodySize = transfer.maxBodySize;
        curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &active);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &active);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Abandoned name look-ups must not hold up shutdown.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer.timeoutMs);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, transfer.lowSpeedLimit);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, transfer.lowSpeedTime);
        // Refuses an announced oversized body before any of it is read (0 would mean no limit).
        if (transfer.maxBodySize > 0) {
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodySize));
        }
        if (!transfer.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, transfer.userAgent.c_str());
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            done.push_back({transfer.id, 0, {}, "could not start the transfer", false});
            // The easy handle still points into the record, so it goes first; the record is the
            // last in the list, so pop_back drops exactly this one.
            curl_easy_cleanup(easy);
            transfers.pop_back();
        }
    }

    void collect(std::vector<Outcome>& done) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out here because removing the handle below invalidates
            // the message.
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            char* privateData = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
            auto* active = reinterpret_cast<Active*>(privateData);
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);

            Outcome outcome;
            outcome.id = active->id;
            outcome.responseCode = code;
            // Both ways of passing the cap end in the same text: libcurl's own file-size error and
            // the flag set by writeBody.
            if (active->overCap || result == CURLE_FILESIZE_EXCEEDED) {
                outcome.errorText = capText(active->maxBodySize);
            } else if (result != CURLE_OK) {
                outcome.errorText = active->errorBuffer[0] ? active->errorBuffer : curl_easy_strerror(result);
            } else if (code != 200) {
                outcome.errorText = "HTTP status " + std::to_string(code);
            }
            outcome.succeeded = result == CURLE_OK && code == 200;
            // A failed transfer's partial body is not worth keeping.
            if (result == CURLE_OK) outcome.body = std::move(active->body);
            done.push_back(std::move(outcome));

            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            transfers.remove_if([active](const Active& a) { return &a == active; });
        }
    }

    CURLM* multi;
    std::thread thread;
    std::mutex mutex;
    bool stopping = false;           // guarded by mutex
    std::vector<Transfer> incoming;  // guarded by mutex
    std::vector<Outcome> finished;   // guarded by mutex
    std::list<Active> transfers;     // worker thread only; stable addresses for libcurl
};
#endif

HttpClient* HttpClient::getInstance() {
    if (!instance) instance = new HttpClient();
    return instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = std::exchange(instance, nullptr);
    if (!client) return;
    client->worker.reset();
    client->requests.clear();
    client->detachFromFrames();
    // Inside a call-back the dispatch loop still runs on this object; it deletes it when done.
    if (client->dispatching) {
        client->destroyRequested = true;
    } else {
        delete client;
    }
}

HttpClient::HttpClient() : worker(std::make_unique<Worker>()) {}

// Defined here, where Worker is complete, as the unique_ptr needs that to delete it.
HttpClient::~HttpClient() = default;

void HttpClient::setUserAgent(std::string agent) { userAgent() = std::move(agent); }

void HttpClient::send(HttpRequest request) {
    // destroyInstance inside a call-back has already freed the worker, so a send on this dying
    // client is dropped without an answer.
    if (destroyRequested) return;
    uint64_t id = nextId++;
    Transfer transfer;
    transfer.id = id;
    transfer.url = request.getUrl();
    transfer.connectTimeoutMs = toMilliseconds(request.getConnectTimeout());
    transfer.timeoutMs = toMilliseconds(request.getTimeout());
    transfer.lowSpeedLimit = request.getLowSpeedLimit() > 0 ? request.getLowSpeedLimit() : 0;
    transfer.lowSpeedTime = request.getLowSpeedTime() > 0 ? request.getLowSpeedTime() : 0;
    transfer.maxBodySize = request.getMaxBodySize();
    transfer.userAgent = userAgent();
    requests.emplace(id, std::move(request));
    attachToFrames();
    if (!worker->queue(std::move(transfer))) {
        // Without a worker the request fails at the next dispatch like any other failure.
        failedAtSend.push_back(id);
    }
}

void HttpClient::dispatchResponses() {
    // A call-back that calls this again returns at once, so responses are not delivered nested
    // inside one another.
    if (destroyRequested || dispatching) return;
    std::vector<Outcome> outcomes = worker->takeFinished();
    for (uint64_t id : std::exchange(failedAtSend, {})) {
        outcomes.push_back({id, 0, {}, "the HTTP client could not start", false});
    }
    dispatching = true;
    for (Outcome& outcome : outcomes) {
        if (destroyRequested) break;
        auto found = requests.find(outcome.id);
        if (found == requests.end()) continue;
        // Moved out and erased before the call-back runs, so the call-back may send, which changes
        // the map, and getPendingCount no longer counts this request.
        HttpRequest request = std::move(found->second);
        requests.erase(found);
        if (request.isOwnerGone() || !request.getResponseCallback()) continue;
        HttpResponse response(std::move(request), outcome.responseCode, std::move(outcome.body),
                              std::move(outcome.errorText), outcome.succeeded);
        response.getHttpRequest().getResponseCallback()(this, &response);
    }
    dispatching = false;
    if (destroyRequested) {
        delete this;
        return;
    }
    // A call-back may have sent a new request, so the frame service stays while the map has
    // entries.
    if (requests.empty()) detachFromFrames();
}

void HttpClient::attachToFrames() {
    if (Director* director = Director::getInstanceIfExists()) {
        director->addFrameService(this, [this] { dispatchResponses(); });
    }
}

void HttpClient::detachFromFrames() {
    if (Director* director = Director::getInstanceIfExists()) director->removeFrameService(this);
}

}  // namespace engine
