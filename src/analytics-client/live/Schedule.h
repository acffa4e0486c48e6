#pragma once

#include <vector>

#include "analytics-client/interfaces/LiveInterface.h"
#include "analytics-client/live/Broadcast.h"

namespace vantra {

class HttpClient;

/// The broadcasts around a live stream, fetched once from the broadcaster's schedule service.
///
/// The request belongs to the live interface, not to the schedule: its outcome is still reported after the schedule has
/// gone, and is ignored once the live interface has.
class Schedule {
public:
    /// The host of every schedule request of the run.
    static std::string pvsHost();
    static void setPvsHost(std::string host);
    static std::string protocol();
    /// Sends every schedule request of the run, and keeps its time-out from one to the next.
    static HttpClient& httpClient();

    /// Sends the request. Throws when the record has no service id, version id or VPID to ask about.
    Schedule(const Media& media, LiveInterface& liveInterface);

    bool hasData() const { return !_listing->broadcasts.empty(); }
    /// The first one listed that covers the timestamp, or null.
    const Broadcast* getBroadcast(Milliseconds timestamp) const;
    /// Empty until a response has been read.
    const std::string& serviceId() const { return _listing->serviceId; }

private:
    /// What the request fills in.
    struct Listing {
        void onComplete(const std::string& body, LiveInterface& liveInterface);
        void onError(std::string_view event, LiveInterface& liveInterface) const;

        int httpStatus = 0;
        std::string serviceId;
        std::vector<Broadcast> broadcasts;
    };

    void fetchData(const Media& media, LiveInterface& liveInterface);

    std::shared_ptr<Listing> _listing = std::make_shared<Listing>();
};

}  // namespace vantra
