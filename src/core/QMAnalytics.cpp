#include "core/QMAnalytics.h"

#include <nlohmann/json.hpp>

#include "analytics-client/Hosts.h"
#include "analytics-client/VantraClient.h"
#include "analytics-client/VantraConfigKeys.h"
#include "core/QMLogger.h"
#include "platform/measure/ApplicationTag.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/NamedStore.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

constexpr char SETTINGS_STORE[] = "qmsettings";
constexpr char SWITCH_KEY[] = "analytics";

/// Only the first of each separator becomes "_": the figures collected so far are filed under these forms.
vantra::OptionalText cleanString(std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.starts_with(' ')) {
        text.erase(0, 1);
    }
    if (text.ends_with(' ')) {
        text.pop_back();
    }
    for (const char separator : {',', ' ', '-', '.'}) {
        if (const auto first = text.find(separator); first != std::string::npos) {
            text[first] = '_';
        }
    }
    return platform::lowerCase(text);
}

std::string createEvent(std::string_view page, std::string_view event = {}) {
    std::string counterName = QMAnalytics::EVENT_APP_NAME;
    for (const auto word : {page, event, std::string_view("page")}) {
        if (!word.empty()) {
            counterName.append(QMAnalytics::EVENT_SEPERATOR).append(word);
        }
    }
    return counterName;
}

vantra::Labels createLabels(const QMAnalytics::Labels& labels) {
    vantra::Labels texts;
    for (const auto& [key, value] : labels) {
        texts[key] = value.text;
    }
    return texts;
}

/// The client runs in debug mode, and so throws what it refuses. That is no concern of a screen's.
void droppingErrors(const std::function<void()>& report) {
    try {
        report();
    } catch (const std::exception&) {
        // Dropped on purpose.
    }
}

}  // namespace

QMAnalytics::QMAnalytics() : Singleton("Error: Use QMAnalytics.inst instead of the new keyword.") {}

QMAnalytics::~QMAnalytics() = default;

void QMAnalytics::init(const platform::DisplayObject* context) {
    _context = context;
    loadSetting();
    setConfig();
    getDeviceInfo();
    droppingErrors([this] { ready(); });
}

void QMAnalytics::setConfig() {
    using namespace vantra::VantraConfigKeys;
    _config = {
        {VANTRA_DEBUG, "1"},        {VANTRA_TRACE, APP_NAME},
        {COMSCORE_ENABLED, "true"}, {COMSCORE_HOST, vantra::Hosts::measurement()},
        {BARB_ENABLED, "false"},
    };
}

void QMAnalytics::getDeviceInfo() {
    const auto& facts = platform::device().facts();
    _deviceDetail = cleanString(facts.os);
    if (facts.manufacturer.find("iOS") == std::string::npos) {
        _deviceBrand = cleanString(facts.brand);
        _deviceModel = cleanString(facts.model);
        _deviceOS = cleanString(facts.osVersion);
        return;
    }
    auto words = platform::split(facts.os, ' ');  // such as "iPhone OS 8.4 iPad4,1"
    words.resize(4);
    _deviceBrand = "ios";
    _deviceOS = cleanString(words[2]);
    _deviceModel = cleanString(words[3]);
}

void QMAnalytics::ready() {
    QMLogger::log(this, "DEVICE DETAIL:", _deviceDetail);
    QMLogger::log(this, "DEVICE MAKE:", _deviceBrand);
    QMLogger::log(this, "DEVICE MODEL:", _deviceModel);
    QMLogger::log(this, "DEVICE OS:", _deviceOS);

    _vantra = std::make_unique<vantra::VantraClient>(APP_NAME, vantra::ApplicationType::MOBILE_APP,
                                                     createEvent(PAGE_LAUNCH), _context, _config);
    setPersistantLabels();
    _vantra->appForegrounded();
}

void QMAnalytics::setPersistantLabels() {
    // The client drops a label whose value is empty.
    _vantra->addLabels({
        {"app_version", platform::Application::version()},
        {"language", "en_gb"},
        {"app_type", "mobile_app"},
        {"app_name", "krtv_quagmarsh"},
        {"device_detail", _deviceDetail.value_or("")},
        {"device_brand", _deviceBrand.value_or("")},
        {"device_os", _deviceOS.value_or("")},
        {"device_model", _deviceModel.value_or("")},
    });
}

void QMAnalytics::logEvent(std::optional<std::string_view> page, std::string_view event, const Labels& labels) {
    if (!page || !_active || !_vantra) {
        return;
    }
    droppingErrors([&] {
        const auto counterName = createEvent(*page, event);
        _vantra->viewEvent(counterName, createLabels(labels));
        QMLogger::log(this, "LOG EVENT:", counterName);
    });
}

void QMAnalytics::logAction(std::string_view type, std::string_view action, const Labels& labels) {
    if (!_active || !_vantra) {
        return;
    }
    droppingErrors([&] {
        _vantra->userActionEvent(std::string(type), std::string(action), createLabels(labels));
        QMLogger::log(this, "LOG ACTION:", type, action);
    });
}

void QMAnalytics::appForgrounded() {
    if (_vantra) {
        droppingErrors([this] { _vantra->appForegrounded(); });
    }
}

void QMAnalytics::appBackgrounded() {
    if (_vantra) {
        droppingErrors([this] { _vantra->appBackgrounded(); });
    }
}

void QMAnalytics::setIsActive(bool active) {
    applySwitch(active);
    saveSetting();
}

void QMAnalytics::loadSetting() {
    applySwitch(platform::NamedStore(SETTINGS_STORE).get(SWITCH_KEY) != "0");
}

void QMAnalytics::saveSetting() const {
    platform::NamedStore(SETTINGS_STORE).set(SWITCH_KEY, _active ? "1" : "0");
}

void QMAnalytics::applySwitch(bool active) {
    _active = active;
    if (!active) {
        platform::ApplicationTag::inst().withdrawEvents();
    }
}

}  // namespace qm
