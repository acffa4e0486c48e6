#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class Inbox;

/// Work under way on another thread, from construction (on the loop) to destruction (on any thread), and that
/// thread's way back to the loop. A scripted device waits between two frames until no local activity is left, and
/// keeps to real time while there is a network activity; so post the last result before letting go of it.
class Activity {
public:
    enum class Kind { local, network };

    explicit Activity(Kind kind);
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;
    ~Activity();

    /// Has the loop run `action` on its next frame. Safe on any thread, also after the run has ended. Move the
    /// action in, so that what it holds is released on the loop, and `guard` it with its owner.
    void post(std::function<void()> action) const;

private:
    std::shared_ptr<Inbox> _inbox;
    Kind _kind;
    std::uint64_t _ticket;
};

/// Where the activities' posts wait for the loop.
class Inbox : public std::enable_shared_from_this<Inbox> {
public:
    /// All that was posted, ordered by when its activity began, so that the threads' timing leaves no trace.
    std::vector<std::function<void()>> take();

    void waitForLocalWork();
    bool isNetworkBusy();

private:
    friend Activity;

    struct Post {
        std::uint64_t ticket;
        std::function<void()> action;
    };

    int& underWay(Activity::Kind kind) { return kind == Activity::Kind::local ? _local : _network; }

    std::mutex _mutex;
    std::condition_variable _activityEnded;
    std::vector<Post> _posts;
    std::uint64_t _nextTicket = 0;
    int _local = 0;
    int _network = 0;
};

}  // namespace platform
