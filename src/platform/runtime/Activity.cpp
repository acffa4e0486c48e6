#include "platform/runtime/Activity.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/Run.h"

namespace platform {

Activity::Activity(Kind kind) : _inbox(loop().inbox().shared_from_this()), _kind(kind) {
    const std::scoped_lock lock(_inbox->_mutex);
    _ticket = _inbox->_nextTicket++;
    ++_inbox->underWay(_kind);
}

Activity::~Activity() {
    const std::scoped_lock lock(_inbox->_mutex);
    --_inbox->underWay(_kind);
    _inbox->_activityEnded.notify_all();
}

void Activity::post(std::function<void()> action) const {
    const std::scoped_lock lock(_inbox->_mutex);
    _inbox->_posts.push_back({_ticket, std::move(action)});
}

std::vector<std::function<void()>> Inbox::take() {
    std::unique_lock lock(_mutex);
    std::vector<Post> posts = std::exchange(_posts, {});
    lock.unlock();

    std::ranges::stable_sort(posts, {}, &Post::ticket);
    std::vector<std::function<void()>> actions;
    actions.reserve(posts.size());
    for (Post& post : posts) {
        actions.push_back(std::move(post.action));
    }
    return actions;
}

void Inbox::waitForLocalWork() {
    std::unique_lock lock(_mutex);
    _activityEnded.wait(lock, [this] { return _local == 0; });
}

bool Inbox::isNetworkBusy() {
    const std::scoped_lock lock(_mutex);
    return _network > 0;
}

}  // namespace platform
