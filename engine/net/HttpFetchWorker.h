#pragma once
// The browser's side of HttpClient: every transfer is one fetch() of the page, with the
// request's time-outs, low-speed check and body cap applied by the script below. Included by
// HttpClient.cpp alone, where Transfer and Outcome are defined. Cross-origin servers must
// answer with CORS headers, or the browser refuses the answer.

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

// Starts one fetch; when it ends (whatever the reason) fowlnetFetchDone is called with the same
// id. The body is read as a stream so an unannounced length is capped as it arrives.
// clang-format off
EM_JS(void, startFetch, (double id, const char* urlText, double connectMs, double totalMs, double lowSpeed,
                         double lowSpeedSeconds, double maxBody), {
    var url = UTF8ToString(urlText);
    var fetches = Module.fowlnetFetches || (Module.fowlnetFetches = {});
    var controller = new AbortController();
    var timers = [];
    var state = {controller: controller, timers: timers, reason: "", done: false};
    fetches[id] = state;
    function stop(reason) {
        if (!state.reason) state.reason = reason;
        controller.abort();
    }
    function finish(status, chunks, length, error) {
        if (state.done) return;
        state.done = true;
        timers.forEach(function(t) { clearTimeout(t); clearInterval(t); });
        delete fetches[id];
        if (Module.fowlnetFetchesStopped) return;
        var data = 0;
        if (length > 0) {
            data = _malloc(length);
            var at = data;
            chunks.forEach(function(c) { HEAPU8.set(c, at); at += c.length; });
        }
        var errorText = stringToNewUTF8(error || "");
        _fowlnetFetchDone(id, status, data, length, errorText);
    }
    if (!/^https?:/i.test(url)) {
        setTimeout(function() { finish(0, [], 0, "only http and https are spoken: " + url); }, 0);
        return;
    }
    var seconds = function(ms) { return (ms / 1000) + " s"; };
    var connectTimer = connectMs > 0 ? setTimeout(function() { stop("no answer within " + seconds(connectMs)); }, connectMs) : 0;
    if (connectTimer) timers.push(connectTimer);
    if (totalMs > 0) timers.push(setTimeout(function() { stop("transfer not done within " + seconds(totalMs)); }, totalMs));
    var received = 0;
    fetch(url, {method: "GET", signal: controller.signal, redirect: "follow", cache: "no-store"})
        .then(function(response) {
            clearTimeout(connectTimer);
            var announced = Number(response.headers.get("Content-Length"));
            if (announced > maxBody) {
                stop("response body larger than the limit of " + maxBody + " bytes");
                throw new Error(state.reason);
            }
            if (lowSpeed > 0 && lowSpeedSeconds > 0) {
                var mark = 0;
                timers.push(setInterval(function() {
                    if (received - mark < lowSpeed * lowSpeedSeconds) stop("transfer slower than " + lowSpeed + " bytes/s");
                    mark = received;
                }, lowSpeedSeconds * 1000));
            }
            var chunks = [];
            if (!response.body) {
                return response.arrayBuffer().then(function(buffer) {
                    var all = new Uint8Array(buffer);
                    if (all.length > maxBody) throw new Error("response body larger than the limit of " + maxBody + " bytes");
                    finish(response.status, [all], all.length, response.status == 200 ? "" : "HTTP status " + response.status);
                });
            }
            var reader = response.body.getReader();
            function pump() {
                return reader.read().then(function(part) {
                    if (part.done) {
                        finish(response.status, chunks, received, response.status == 200 ? "" : "HTTP status " + response.status);
                        return;
                    }
                    if (received + part.value.length > maxBody) {
                        stop("response body larger than the limit of " + maxBody + " bytes");
                        reader.cancel();
                        throw new Error(state.reason);
                    }
                    received += part.value.length;
                    chunks.push(part.value);
                    return pump();
                });
            }
            return pump();
        })
        .catch(function(e) { finish(0, [], 0, state.reason || String(e && e.message || e)); });
});

// Abandons every transfer in flight; their answers are dropped.
EM_JS(void, stopFetches, (), {
    var fetches = Module.fowlnetFetches || {};
    Object.keys(fetches).forEach(function(id) { fetches[id].controller.abort(); });
    Module.fowlnetFetches = {};
});

EM_JS(void, allowFetches, (int allowed), { Module.fowlnetFetchesStopped = !allowed; });
// clang-format on

// Where finished transfers go: the live worker's queue, none while no worker exists.
std::vector<Outcome>* finishedTransfers = nullptr;

}  // namespace

class HttpClient::Worker {
public:
    Worker() {
        finishedTransfers = &finished;
        allowFetches(1);
    }

    ~Worker() {
        finishedTransfers = nullptr;
        allowFetches(0);
        stopFetches();
    }

    bool queue(Transfer transfer) {
        startFetch(static_cast<double>(transfer.id), transfer.url.c_str(),
                   static_cast<double>(transfer.connectTimeoutMs), static_cast<double>(transfer.timeoutMs),
                   static_cast<double>(transfer.lowSpeedLimit), static_cast<double>(transfer.lowSpeedTime),
                   static_cast<double>(transfer.maxBodySize));
        return true;
    }

    std::vector<Outcome> takeFinished() { return std::exchange(finished, {}); }

private:
    std::vector<Outcome> finished;
};

}  // namespace engine

// Called by the page's script when a fetch ends; takes the buffers the script allocated.
extern "C" EMSCRIPTEN_KEEPALIVE void fowlnetFetchDone(double id, int status, char* data, int length, char* errorText) {
    if (engine::finishedTransfers) {
        engine::Outcome outcome;
        outcome.id = static_cast<uint64_t>(id);
        outcome.responseCode = status;
        outcome.errorText = errorText ? errorText : "";
        outcome.succeeded = status == 200 && outcome.errorText.empty();
        // A failed transfer's partial body is not worth keeping; an error status's is.
        if (data && length > 0 && status > 0) outcome.body.assign(data, data + length);
        engine::finishedTransfers->push_back(std::move(outcome));
    }
    std::free(data);
    std::free(errorText);
}
