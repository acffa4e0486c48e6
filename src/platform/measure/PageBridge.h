#pragma once

#include <memory>
#include <string>

namespace platform {

/// The web page that hosts the app, where there is one. A phone or a desktop has none.
class PageBridge {
public:
    virtual ~PageBridge() = default;

    /// Null without a hosting page.
    static const PageBridge* current();
    /// For the rest of the run.
    static void install(std::shared_ptr<const PageBridge> page);

    /// "https:" on a page that was loaded so; otherwise, and without a page, "http:".
    static std::string protocolOrHttp();

    /// With its colon.
    virtual std::string protocol() const = 0;
    virtual std::string hostname() const = 0;
    /// "name=value; name=value"
    virtual std::string cookies() const = 0;
};

}  // namespace platform
