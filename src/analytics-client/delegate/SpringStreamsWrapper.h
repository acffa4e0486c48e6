/*
 * Holds the player details that the sensor reads and a thin owner around the sensor itself,
 * through which SpringDelegate opens its streams.
 */
#pragma once

#include "analytics-client/Types.h"
#include "platform/measure/AudienceSensor.h"

namespace vantra {

/// Tells the sensor which player it is watching.
class SpringMeta final : public platform::PlayerMeta {
public:
    std::string playerName() const override { return _playerName; }
    std::string playerVersion() const override { return _playerVersion; }
    int screenWidth() const override { return _screenWidth; }
    int screenHeight() const override { return _screenHeight; }

    void setPlayerName(std::string name) { _playerName = std::move(name); }
    void setPlayerVersion(std::string version) { _playerVersion = std::move(version); }
    void setScreenWidth(int width) { _screenWidth = width; }
    void setScreenHeight(int height) { _screenHeight = height; }

private:
    std::string _playerName;
    std::string _playerVersion;
    // Both sizes read as 0 until a setter is called.
    int _screenWidth = 0;
    int _screenHeight = 0;
};

/// Owns the TV-audience sensor.
class SpringStreamsWrapper {
public:
    explicit SpringStreamsWrapper(std::string siteCode) : _sensor(std::move(siteCode)) {}

    // The adapter is taken by reference and not owned here, so the caller has to keep it alive
    // while the sensor may use it.
    std::shared_ptr<platform::AudienceStream> track(platform::StreamAdapter& adapter, const Dictionary& attributes) {
        return _sensor.track(adapter, attributes);
    }
    std::string getVersion() const { return platform::AudienceSensor::VERSION; }
    bool isDebug() const { return _sensor.debug; }
    // Compares addresses: true just for the very sensor held here, not for another one with the
    // same site code.
    bool equal(const platform::AudienceSensor& sensor) const { return &sensor == &_sensor; }
    /// Stops every stream.
    void unload() { _sensor.unload(); }

private:
    // Held by value, so the sensor lives exactly as long as this wrapper.
    platform::AudienceSensor _sensor;
};

}  // namespace vantra
