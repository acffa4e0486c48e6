#pragma once

#include <gmock/gmock.h>

#include "platform/measure/Measurement.h"
#include "platform/runtime/Settings.h"
#include "support/WebServer.h"

namespace test {

using Beacon = platform::MeasurementLabels;

/// The measurement service and the audience panel, on loopback.
class Collector : public WebServer {
public:
    static constexpr char ACCEPT[] = "location ~ ^/(p|viewing)$ { return 204; }";

    explicit Collector(const std::string& moreDirectives = {}) : WebServer(ACCEPT + moreDirectives) {}

    /// `settings`, changed so that measurements come here and the certificate is trusted.
    platform::Settings receiving(platform::Settings settings = {}) const;

    /// The labels of every request for `path` so far, in order.
    std::vector<Beacon> beacons(std::string_view path = "/p") const;

    /// The values of one label, from the beacons that have it.
    std::vector<std::string> values(const std::string& key) const;
};

/// Matches a beacon that has all these labels. An empty value stands for a label that it must not have.
testing::Matcher<const Beacon&> Carries(const Beacon& labels);

}  // namespace test
