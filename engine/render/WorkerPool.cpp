/*
 * Shares one job's pieces between the calling thread and waiting workers. run() publishes the job
 * under the mutex and raises the generation, the threads draw piece numbers from one atomic
 * counter, and run() returns once each worker has reported back. The fields describe a single job,
 * so calls to run() must not overlap.
 */
#include "engine/render/WorkerPool.h"

#include <sched.h>

#include <algorithm>

namespace engine {

int WorkerPool::availableCores() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // a build without threads draws on the page's own thread
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#endif
}

WorkerPool::WorkerPool(int threads) {
    if (threads <= 0) threads = availableCores();
    threads = std::clamp(threads, 1, 64);
    // The caller is one of the threads: 4 means 3 workers, 1 means none.
    workers.reserve(static_cast<size_t>(threads - 1));
    for (int i = 1; i < threads; ++i) workers.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : workers) t.join();
}

void WorkerPool::takePieces() {
    for (int i = nextPiece.fetch_add(1, std::memory_order_relaxed); i < pieceCount;
         i = nextPiece.fetch_add(1, std::memory_order_relaxed)) {
        (*job)(i);
    }
}

void WorkerPool::run(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    if (workers.empty() || count == 1) {
        for (int i = 0; i < count; ++i) work(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        job = &work;
        pieceCount = count;
        nextPiece.store(0, std::memory_order_relaxed);
        // Counts workers, not pieces: even one that finds no piece left must check in before the
        // job can go away.
        busy = static_cast<int>(workers.size());
        ++generation;
    }
    wake.notify_all();
    takePieces();
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [this] { return busy == 0; });
    job = nullptr;
}

void WorkerPool::workerLoop() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // The generation makes up for a missed notification, and comparing it keeps a worker
            // from taking the same job twice.
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
        }
        takePieces();
        std::lock_guard<std::mutex> lock(mutex);
        if (--busy == 0) done.notify_one();
    }
}

}  // namespace engine
