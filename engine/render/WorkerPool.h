#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A fixed set of threads that run the pieces of one job together with the calling thread:
// run(count, job) calls job(0) ... job(count - 1), each exactly once, spread over every thread,
// and returns when all have finished.
class WorkerPool {
public:
    // `threads` counts the caller; 0 means one per core this process may run on.
    explicit WorkerPool(int threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void run(int count, const std::function<void(int)>& job);
    [[nodiscard]] int getThreadCount() const { return static_cast<int>(workers.size()) + 1; }

    // Cores in this process's affinity mask (what taskset allows), at least 1.
    [[nodiscard]] static int availableCores();

private:
    void workerLoop();
    void takePieces();

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    const std::function<void(int)>* job = nullptr;
    std::atomic<int> nextPiece{0};
    int pieceCount = 0;
    uint64_t generation = 0;
    int busy = 0;
    bool stopping = false;
};

}  // namespace engine
