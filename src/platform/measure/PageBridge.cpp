/*
 * Keeps the hosting page in the state of the current run: `install` stores a shared owner there,
 * and `current` lends out its bare pointer, null until something is installed.
 */
#include "platform/measure/PageBridge.h"

#include "platform/runtime/Run.h"

namespace platform {
namespace {

struct HostingPage {
    std::shared_ptr<const PageBridge> bridge;
};

}  // namespace

const PageBridge* PageBridge::current() {
    return runState<HostingPage>().bridge.get();
}

void PageBridge::install(std::shared_ptr<const PageBridge> page) {
    runState<HostingPage>().bridge = std::move(page);
}

std::string PageBridge::protocolOrHttp() {
    const auto* page = current();
    return page && page->protocol() == "https:" ? "https:" : "http:";
}

}  // namespace platform
