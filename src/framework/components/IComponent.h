#pragma once

#include <string>

namespace lv {

/// A piece of second-screen content that a components document can name.
class IComponent {
public:
    virtual ~IComponent() = default;

    virtual std::string id() const = 0;
    virtual std::string name() const = 0;

    virtual void init() = 0;
    virtual void dispose() = 0;
    virtual void start() = 0;
    virtual void startAt(double time) = 0;
    virtual void stop() = 0;
};

}  // namespace lv
