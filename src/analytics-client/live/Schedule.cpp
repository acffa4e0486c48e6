/*
 * Fetches a broadcast schedule and finds the programme on air in it. The constructor sends one
 * request, whose listeners fill a `Listing` that they hold together with the schedule, so an
 * answer can still arrive after the schedule has gone. The outcome goes to the client through
 * `LiveInterface`, and `getBroadcast` searches whatever has been read by then. The host and the
 * HTTP client are state that schedules share, so the host must be set before a schedule is
 * constructed.
 */
#include "analytics-client/live/Schedule.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "analytics-client/net/HttpClient.h"
#include "platform/measure/PageBridge.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Run.h"
#include "platform/runtime/Trace.h"

namespace vantra {
namespace {

struct Shared {
    std::string pvsHost;
    HttpClient httpClient;
};

/// The name and the value of the request's one parameter.
std::pair<std::string, std::string> queryFor(const Media& media) {
    const std::pair<const char*, const MediaId&> choices[] = {
        {"serviceId", media.getServiceIdObject()},
        {"versionId", media.getVersionIdObject()},
        {"vpid", media.getVpIdObject()},
    };
    // The first id with text wins, so media with both a service id and a version id is looked up
    // by its service.
    for (const auto& [name, id] : choices) {
        if (id.hasText()) {
            return {name, *id.getValue()};
        }
    }
    constexpr char MESSAGE[] = "Unable to determine media content id to query PVS";
    platform::trace(MESSAGE);
    // Leaves through the `Schedule` constructor, before any request is made.
    throw std::runtime_error(MESSAGE);
}

}  // namespace

std::string Schedule::pvsHost() {
    return platform::runState<Shared>().pvsHost;
}

void Schedule::setPvsHost(std::string host) {
    platform::runState<Shared>().pvsHost = std::move(host);
}

std::string Schedule::protocol() {
    return platform::PageBridge::protocolOrHttp();
}

HttpClient& Schedule::httpClient() {
    return platform::runState<Shared>().httpClient;
}

Schedule::Schedule(const Media& media, LiveInterface& liveInterface) {
    fetchData(media, liveInterface);
}

void Schedule::fetchData(const Media& media, LiveInterface& liveInterface) {
    const auto [name, value] = queryFor(media);
    auto host = pvsHost();
    // The address below adds its own slashes, so leading ones go: "//host" becomes "host". A host
    // of nothing but slashes becomes empty.
    host.erase(0, host.find_first_not_of('/'));

    // Captures the listing and not `this`, so it does not depend on the schedule's lifetime. The
    // client is held by reference and must outlive the request.
    const auto onComplete = [listing = _listing, &liveInterface](platform::Event& event) {
        listing->onComplete(*event.data<std::string>(), liveInterface);
    };
    // Only stores the status; `onError` sends it on if the request then fails.
    const auto onHttpStatus = [listing = _listing](platform::Event& event) {
        listing->httpStatus = *event.data<int>();
    };
    const auto onError = [listing = _listing, &liveInterface](platform::Event& event) {
        listing->onError(event.type(), liveInterface);
    };
    httpClient()
        .setUrl(protocol() + "//" + host + "/schedules")
        .addQueryParameter(name, value)
        .addListener(URLLoaderDeluxe::COMPLETE, onComplete)
        .addListener(URLLoaderDeluxe::HTTP_STATUS, onHttpStatus)
        .addListener(URLLoaderDeluxe::SECURITY_ERROR, onError)
        .addListener(URLLoaderDeluxe::IO_ERROR, onError)
        .addListener(URLLoaderDeluxe::TIMEOUT, onError)
        .request(liveInterface);
}

void Schedule::Listing::onComplete(const std::string& body, LiveInterface& liveInterface) {
    // A missing member, a wrong type and an unreadable time all throw, and all end in the one JSON
    // error below.
    try {
        const auto response = platform::parseJson(body);
        // Unparsable text arrives as a discarded value and not as an exception, so it is turned
        // into one to take the same path as the other failures.
        if (response.is_discarded()) {
            throw std::invalid_argument("The schedule is not JSON.");
        }
        liveInterface.setPvsSuccess(true);
        serviceId = Broadcast::idOf(response.at("service"));
        // `get_ref` throws when "items" is not an array; iterating over the value directly would
        // accept null as an empty list.
        for (const auto& item : response.at("items").get_ref<const nlohmann::json::array_t&>()) {
            broadcasts.push_back(Broadcast::fromItem(item));
        }
    } catch (const std::exception&) {
        liveInterface.setPvsError(PvsError::JSON, "1");
        liveInterface.setPvsSuccess(false);
    }
}

void Schedule::Listing::onError(std::string_view event, LiveInterface& liveInterface) const {
    liveInterface.setPvsSuccess(false);
    if (event == URLLoaderDeluxe::TIMEOUT) {
        liveInterface.setPvsError(PvsError::TIMEOUT, "0");
    } else if (event == URLLoaderDeluxe::SECURITY_ERROR) {
        liveInterface.setPvsError(PvsError::SECURITY, "0");
    } else {
        // Here the stored status is the code, so a 404 sends "404"; timeouts and security errors
        // send "0" instead.
        liveInterface.setPvsError(PvsError::STATUS_CODE, std::to_string(httpStatus));
    }
}

// Gives the first match in the listing's order, or null in a gap. The pointer leads into the
// listing, so a caller that keeps the broadcast copies it, as `LiveBroker` does. With broadcasts
// from 0 to 1000 and from 1000 to 2000, the timestamp 1000 finds the second.
const Broadcast* Schedule::getBroadcast(Milliseconds timestamp) const {
    const auto& broadcasts = _listing->broadcasts;
    const auto found =
        std::ranges::find_if(broadcasts, [&](const Broadcast& each) { return each.isPlaying(timestamp); });
    return found == broadcasts.end() ? nullptr : &*found;
}

}  // namespace vantra
