#include "framework/watermark/WatermarkManager.h"

namespace lv {

bool WatermarkManager::isSupported() {
    return instance().delegate() && instance().delegate()->isSupported();
}

void WatermarkManager::setDelegate(std::shared_ptr<IWatermarkDelegate> delegate) {
    if (delegate != _watermarkDelegate) {
        shutdown();
        _watermarkDelegate = std::move(delegate);
    }
}

void WatermarkManager::reset() {
    _heartbeatTime = 0;
    _gotFirstHeartbeatTime = false;
    _inLostSyncState = false;
    forward(&IWatermarkDelegate::reset);
}

void WatermarkManager::startDetection(int payloadBits, int timestampBits) {
    forward(&IWatermarkDelegate::startDetection, payloadBits, timestampBits);
}

void WatermarkManager::setAudioMonitorThreshold(double amplitude) {
    forward(&IWatermarkDelegate::setAudioMonitorThreshold, amplitude);
}

void WatermarkManager::loadEventsFromXML(const std::string& xml, bool needsLoadRequest) {
    forward(&IWatermarkDelegate::loadEventsFromXML, xml, needsLoadRequest);
}

void WatermarkManager::createEventWithID(const std::string& id, const std::string& type, double start, double end) {
    forward(&IWatermarkDelegate::createEventWithID, id, type, start, end);
}

void WatermarkManager::handleHeartbeatUpdate(double time) {
    checkforTimeshift(time);
    _heartbeatTime = time;
    if (!std::exchange(_gotFirstHeartbeatTime, true)) {
        dispatch(TIME_FIRST, time);
    }
}

void WatermarkManager::handleLostSync() {
    _inLostSyncState = true;
    dispatch(LOST_SYNC);
}

void WatermarkManager::handleResync(double time) {
    _inLostSyncState = false;
    dispatch(RE_SYNC, time);
    handleHeartbeatUpdate(time);
}

void WatermarkManager::handleEventStarted(const std::string& id, const std::string& type, double time) {
    handleHeartbeatUpdate(time);
    dispatch(EVENT_STARTED, TimedEvent{time, id, type});
}

void WatermarkManager::handleEventEnded(const std::string& id, const std::string& type, double time) {
    dispatch(EVENT_ENDED, TimedEvent{time, id, type});
    handleHeartbeatUpdate(time);
}

void WatermarkManager::checkforTimeshift(double time) {
    const double jump = time - _heartbeatTime;
    if (_heartbeatTime != 0 && (jump <= -1 || jump > 1)) {
        dispatch(TIME_SHIFTED, jump);
    }
}

}  // namespace lv
