#include "Workers.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace sim {

void runAll(const std::vector<std::function<void()>>& tasks, int threads) {
    std::atomic<std::size_t> next = 0;
    std::exception_ptr failure;
    std::mutex lock;
    {
        std::vector<std::jthread> workers;
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back([&] {
                for (std::size_t task = next++; task < tasks.size(); task = next++) {
                    try {
                        tasks[task]();
                    } catch (...) {
                        const std::scoped_lock guard(lock);
                        failure = failure ? failure : std::current_exception();
                    }
                }
            });
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace sim
