#pragma once

#include <deque>
#include <thread>

#include "platform/runtime/Activity.h"
#include "platform/runtime/Object.h"

namespace platform {

/// A thread that does slow local work, one job after another in the order given. A job touches nothing that the
/// loop uses (no trace, no `inst()`, no display object) and reports failure in its result: it must not throw.
/// Destroying the worker waits for the job in hand and drops the rest.
class Worker {
public:
    Worker();

    /// Runs `work` on the thread, then `done` with its result on the loop, unless `owner` has gone by then or the
    /// handle was cancelled. The work itself is done either way.
    template <class Work, class Done>
    Handle run(Lifetime owner, Work work, Done done) {
        using Result = std::invoke_result_t<Work&>;
        if constexpr (std::is_void_v<Result>) {
            return enqueue(std::move(owner), std::move(work), std::move(done));
        } else {
            auto result = std::make_shared<Result>();
            return enqueue(
                std::move(owner), [result, work = std::move(work)]() mutable { *result = work(); },
                [result, done = std::move(done)]() mutable { done(std::move(*result)); });
        }
    }

    /// Blocks until every job given so far has been done.
    void finish();

private:
    struct Job {
        std::unique_ptr<Activity> activity;
        std::function<void()> work;
        std::function<void()> completion;
    };

    Handle enqueue(Lifetime owner, std::function<void()> work, std::function<void()> done);
    void serve(const std::stop_token& stop);

    std::mutex _mutex;
    std::condition_variable_any _changed;
    std::deque<Job> _jobs;
    int _unfinished = 0;
    std::jthread _thread;
};

}  // namespace platform
