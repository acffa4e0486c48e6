#include "platform/runtime/Worker.h"

namespace platform {

Worker::Worker() : _thread([this](const std::stop_token& stop) { serve(stop); }) {}

Handle Worker::enqueue(Lifetime owner, std::function<void()> work, std::function<void()> done) {
    auto task = std::make_shared<Task>(std::move(owner));
    Handle handle(task);
    auto completion = [task = std::move(task), done = std::move(done)] {
        if (task->isActive()) {
            task->end();
            task->owner().run(done);
        }
    };

    const std::scoped_lock lock(_mutex);
    _jobs.push_back({std::make_unique<Activity>(Activity::Kind::local), std::move(work), std::move(completion)});
    ++_unfinished;
    _changed.notify_all();
    return handle;
}

void Worker::finish() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _unfinished == 0; });
}

void Worker::serve(const std::stop_token& stop) {
    std::unique_lock lock(_mutex);
    while (_changed.wait(lock, stop, [this] { return !_jobs.empty(); }) && !stop.stop_requested()) {
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();

        std::exchange(job.work, {})();
        job.activity->post(std::move(job.completion));
        job.activity.reset();

        lock.lock();
        --_unfinished;
        _changed.notify_all();
    }
}

}  // namespace platform
