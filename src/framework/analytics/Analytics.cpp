#include "framework/analytics/Analytics.h"

#include <algorithm>

namespace lv {

void Analytics::addDelegate(const std::shared_ptr<IAnalyticsDelegate>& delegate) {
    auto& delegates = inst()._delegates;
    if (delegate && std::ranges::find(delegates, delegate) == delegates.end()) {
        delegates.push_back(delegate);
    }
}

void Analytics::removeDelegate(const std::shared_ptr<IAnalyticsDelegate>& delegate) {
    std::erase(inst()._delegates, delegate);
}

void Analytics::init() {
    for (const auto& delegate : Delegates(inst()._delegates)) {
        delegate->init();
    }
}

void Analytics::shutdown() {
    for (const auto& delegate : Delegates(inst()._delegates)) {
        delegate->shutdown();
    }
}

void Analytics::logEvent(std::string_view name, const nlohmann::json* properties) {
    for (const auto& delegate : audience(&LogLevels::event)) {
        delegate->logEvent(name, properties);
    }
}

platform::Handle Analytics::addEventListener(platform::Object& owner, std::string_view type,
                                             platform::Listener listener) {
    return owner.listen(inst(), type, std::move(listener));
}

void Analytics::removeEventListener(platform::Object& owner, std::string_view type) {
    owner.stopListening(inst(), type);
}

Analytics::Delegates Analytics::audience(Level level) {
    const auto& facade = inst();
    return facade._levels.*level ? facade._delegates : Delegates();
}

}  // namespace lv
