// Set-up, labels and page events. Playback is in ComScoreDelegateStreaming.cpp.

#include "analytics-client/delegate/ComScoreDelegate.h"

#include <fmt/format.h>

#include "analytics-client/Hosts.h"
#include "analytics-client/VantraConfigKeys.h"
#include "analytics-client/VantraLabelKeys.h"
#include "analytics-client/delegate/ClipLabels.h"
#include "analytics-client/enumerations/ReportingProfile.h"
#include "analytics-client/util/Cookies.h"
#include "analytics-client/util/Helper.h"
#include "analytics-client/util/LabelCleanser.h"
#include "analytics-client/util/TKCHelper.h"

namespace vantra {
namespace {

using namespace VantraConfigKeys;
using namespace VantraLabelKeys;
using ClipLabels::INVALID_DATA_VALUE;
using Helper::valueOf;

// Accepts the statistics host anywhere within the configured text, whereas directBeaconAddress
// needs an exact match after trimming.
bool usesStatisticsHost(const Config& config) {
    return Helper::contains(valueOf(config, COMSCORE_HOST), Hosts::statistics());
}

std::string siteOf(const Config& config) {
    return Helper::trim(valueOf(config, COMSCORE_SITE));
}

// For the statistics host the site becomes part of the path, so site "qrb" ends the address in
// "/qrb/qrb/s". Any other unknown host gives nothing, and the constructor then throws unless
// sign-in or the test service supplies an address.
OptionalText directBeaconAddress(const Config& config) {
    const auto host = Helper::trim(valueOf(config, COMSCORE_HOST));
    if (host == Hosts::measurement()) {
        return fmt::format("https://{}/p?", Hosts::secureCollection());
    }
    if (host == Hosts::statistics()) {
        return fmt::format("https://{}/qrb/{}/s", host, siteOf(config));
    }
    return std::nullopt;
}

}  // namespace

// Leaves out the host, the customer id and the publisher secret, which depend on the reporting
// profile and come from getReportingProfileConfig.
Config ComScoreDelegate::getDefaultConfig() {
    return {
        {COMSCORE_ENABLED, "true"},
        {COMSCORE_SITE, "qrb"},
        {USE_TKC, "false"},
        {REPORTING_PROFILE, toString(ReportingProfile::HALVERY)},
        {TEST_SERVICE_ENABLED, "false"},
        {TEST_SERVICE_URL, Hosts::testServiceUrl()},
    };
}

// Returns only what has to be added to the configuration, not the whole of it. An unknown or
// missing profile is treated as HALVERY.
Config ComScoreDelegate::getReportingProfileConfig(const Config& config) {
    const auto profile = findReportingProfile(valueOf(config, REPORTING_PROFILE)).value_or(ReportingProfile::HALVERY);
    Config fillIns{
        {COMSCORE_CUSTOMER_ID, getCustomerId(profile)},
        {COMSCORE_PUBLISHER_SECRET, getPublisherSecret(profile)},
        {COMSCORE_HOST, getComscoreHost(profile)},
        {TKC_HOSTNAME, getTkcHost(profile)},
    };
    // An empty value counts as missing, so the profile fills it in; anything else that the caller
    // configured is kept.
    std::erase_if(fillIns, [&](const auto& entry) { return !valueOf(config, entry.first).empty(); });
    // Comes after the erasing, so that the profile is returned even if the caller named one. This
    // puts HALVERY in place of an unknown name.
    fillIns[REPORTING_PROFILE] = toString(profile);
    return fillIns;
}

// Reports the first problem found, in the order host, profile, site: by throwing in debug mode, by
// returning false otherwise. The host must already be filled in, as a missing one is refused.
bool ComScoreDelegate::validateConfig(const Config& config, bool debug) {
    const auto refuse = [&](std::string_view constant, std::string_view key) {
        if (debug) {
            throw std::invalid_argument(fmt::format("Invalid configuration for VantraConfigKeys.{}: {}", constant,
                                                    Helper::quote(Helper::find(config, key))));
        }
        return false;
    };
    const auto host = Helper::find(config, COMSCORE_HOST);
    if (host != Hosts::measurement() && host != Hosts::statistics()) {
        return refuse("COMSCORE_HOST", COMSCORE_HOST);
    }
    if (!findReportingProfile(valueOf(config, REPORTING_PROFILE))) {
        return refuse("REPORTING_PROFILE", REPORTING_PROFILE);
    }
    // The site is checked only off the statistics host, where it is sent as a label of its own.
    if (!usesStatisticsHost(config) && siteOf(config).empty()) {
        return refuse("COMSCORE_SITE", COMSCORE_SITE);
    }
    return true;
}

// Takes over the provider and both tags, then sets up the shared application tag step by step.
// Since the checks for an address and for the versions come late, a constructor that throws has
// already changed that tag.
ComScoreDelegate::ComScoreDelegate(const Application& application,
                                   std::unique_ptr<VantraDeviceDataProvider> deviceDataProvider,
                                   std::unique_ptr<platform::StreamingTag> streamingTag,
                                   std::unique_ptr<CSAppTag> appTag, Config config)
    : _debug(valueOf(config, VANTRA_DEBUG) == "1"),
      _context(application.context),
      _deviceDataProvider(std::move(deviceDataProvider)),
      _streamingTag(std::move(streamingTag)),
      _appTag(std::move(appTag)) {
    _appTag->setAppContext(_context);
    if (valueOf(config, COMSCORE_HOST).empty()) {
        config[COMSCORE_HOST] = Hosts::statistics();
    }
    // Also writes labels, and needs the host that was filled in just above.
    const auto address = chooseBeaconAddress(config);
    if (!usesStatisticsHost(config)) {
        addLabel(MEASUREMENT_SITE, siteOf(config));
        _appTag->setCustomerC2(valueOf(config, COMSCORE_CUSTOMER_ID));  // resets the address, so it comes first
    }
    _appTag->setAppName(application.appName);
    addLabel(APP_NAME, application.appName);
    addLabel(APP_TYPE, application.appType ? toString(*application.appType) : "");
    if (!address) {
        throw IllegalOperationError();
    }
    // A sign-in address gets a closing slash; the direct ones are used as they are.
    _appTag->setPixelURL(Helper::contains(*address, Hosts::signInStem()) ? *address + "/" : *address);
    _appTag->setPublisherSecret(valueOf(config, COMSCORE_PUBLISHER_SECRET));
    _appTag->setKeepAliveEnabled(COMSCORE_KEEP_ALIVE);

    setCounterName(application.startCounterName);
    addLabel(LIBRARY_NAME, valueOf(config, LIBRARY_NAME));
    addLabel(LIBRARY_VERSION, valueOf(config, LIBRARY_VERSION));
    // Marks the site as invalid-data until a caller supplies one through addManagedLabel.
    addManagedLabel(ManagedLabel::QRB_SITE, INVALID_DATA_VALUE);
    if (const auto traceId = Helper::find(config, VANTRA_TRACE)) {
        setTraceId(*traceId);
    }
    checkVersions();
}

// Chooses between the direct address, the sign-in service and the test service, and sets the
// labels that go with the choice. A device id from the configuration wins over the one in the
// sign-in cookie.
OptionalText ComScoreDelegate::chooseBeaconAddress(const Config& config) {
    TKCHelper signIn({.forceQRBHost = valueOf(config, TKC_HOSTNAME)});
    const bool useSignIn = Helper::isTrue(config, USE_TKC);
    auto deviceId = valueOf(config, VANTRA_DEVICE_ID);
    if (useSignIn && deviceId.empty()) {
        deviceId = signIn.getCookieId();
    }

    auto address = directBeaconAddress(config);
    // With sign-in on but no id known, the address leads to the sign-in service and no alias is
    // set. In the other cases the alias is set, even to empty text when sign-in is off and no id
    // is configured.
    if (useSignIn && deviceId.empty()) {
        address = TKCHelper::getTKCUrl(Helper::trim(signIn.getTKCHostname()));
    } else {
        addLabel(MEASUREMENT_ALIAS, deviceId);
    }
    // Comes last, so that it overrides either address and can record the replaced one in a label.
    // It also means there is an address even for an unknown host.
    if (Helper::isTrue(config, TEST_SERVICE_ENABLED)) {
        addLabel(COMSCORE_ENDPOINT, address.value_or(""));
        address = valueOf(config, TEST_SERVICE_URL) + "/comscore";
    }
    return address;
}

// Both versions must match exactly; a newer library is refused just like an older one.
void ComScoreDelegate::checkVersions() const {
    if (const auto version = _appTag->getVersion(); version != COMSCORE_APP_TAG_VERSION) {
        throw UnsupportedComscoreVersion(fmt::format("Unsupported version ({}) of comscore lib on classpath", version));
    }
    if (const auto version = _streamingTag->getVersion(); version != COMSCORE_STREAMSENSE_VERSION) {
        throw UnsupportedComscoreVersion(
            fmt::format("Unsupported version ({}) of streamsense lib on classpath : expected {}", version,
                        COMSCORE_STREAMSENSE_VERSION));
    }
}

// Read again for each view, because the orientation and the screen reader can change while the app
// runs. The values stay on the tag until the next view.
void ComScoreDelegate::addPersistentLabels() {
    addLabel(ORIENTATION, _deviceDataProvider->getOrientationString(_context));
    addLabel(SCREEN_READER_ENABLED, _deviceDataProvider->getScreenReaderEnabled(_context));
}

void ComScoreDelegate::addEventLabel(Labels& labels, const std::string& event) {
    labels[VANTRA_EVENT_NAME] = event;
}

// Works on a copy, so the caller's labels stay as they were. The event name replaces one that the
// caller may have given, and the event's own labels are laid over the rest.
Labels ComScoreDelegate::eventLabels(Labels callers, const std::string& event, const Labels& own) {
    addEventLabel(callers, event);
    Helper::overlay(callers, own);
    return callers;
}

void ComScoreDelegate::setCacheMode(VantraCacheMode mode) {
    // Repeating the current mode does nothing. OFFLINE puts both kinds of transmission on DEFAULT;
    // any other mode stops both with NEVER.
    if (mode != _cacheMode) {
        allowTransmission(mode == VantraCacheMode::OFFLINE ? CSAppTag::Mode::DEFAULT : CSAppTag::Mode::NEVER);
        _cacheMode = mode;
    }
}

void ComScoreDelegate::allowTransmission(CSAppTag::Mode mode) {
    _appTag->allowLiveTransmission(mode);
    _appTag->allowOfflineTransmission(mode);
}

void ComScoreDelegate::flushCache() {
    _appTag->flushCache();
}

void ComScoreDelegate::setContentLanguage(const std::string& language) {
    addLabel(LANGUAGE, language);
}

void ComScoreDelegate::setCounterName(const std::string& counterName) {
    addLabel(QRB_COUNTER_NAME, counterName);
}

void ComScoreDelegate::setCookiePolicy(const std::string& cookiePolicy) {
    // An invalid policy is ignored and leaves the earlier one in force. A valid one sets both
    // labels, so that opting in again also empties the opt-out mark.
    if (CookieHelper::isValidPolicy(cookiePolicy)) {
        addLabel(COOKIE_POLICY, CookieHelper::getCSCookiePolicy(cookiePolicy));
        addLabel(NO_COOKIES, CookieHelper::hasOptedOut(cookiePolicy) ? "1" : "");
    }
}

void ComScoreDelegate::setLoggedInToQRBId(const OptionalText& hid) {
    addLabel(QRB_ID_LOGGED_IN, "1");
    // Without a usable id the user still counts as signed in, and the hashed-id label is not
    // touched.
    if (hid && !Helper::isBlank(*hid)) {
        addManagedLabel(ManagedLabel::QRB_HASHED_ID, *hid);
    }
}

void ComScoreDelegate::setLoggedOutOfQRBId() {
    removeLabel(QRB_ID_LOGGED_IN);
    removeLabel(QRB_HASHED_ID);
}

void ComScoreDelegate::addManagedLabel(ManagedLabel label, const std::string& value) {
    // A value that fails validation is not dropped but reported as invalid-data, which also
    // replaces an earlier good value.
    addLabel(toString(label), LabelValidator::isValidManagedLabel(label, value) ? value : INVALID_DATA_VALUE);
}

void ComScoreDelegate::addLabels(const Labels& labels) {
    _appTag->setLabels(labels);
}

void ComScoreDelegate::addLabel(const std::string& key, const std::string& value) {
    _appTag->setLabel(key, value);
}

void ComScoreDelegate::removeLabels(const Labels& labels) {
    // Only the keys matter here: a label is removed even if its current value differs from the one
    // passed in.
    for (const auto& [key, value] : labels) {
        removeLabel(key);
    }
}

void ComScoreDelegate::removeLabel(const std::string& key) {
    _appTag->setLabel(key, "");
}

void ComScoreDelegate::setTraceId(const std::string& traceId) {
    addLabel(TRACE, traceId);
}

void ComScoreDelegate::appForegrounded() {
    _appTag->onEnterForeground();
}

void ComScoreDelegate::appBackgrounded() {
    _appTag->onExitForeground();
}

void ComScoreDelegate::viewEvent(const std::string& counterName, const Labels& labels) {
    // Has to run before the view is sent, so that the view goes out with the current device state.
    addPersistentLabels();
    _appTag->view(eventLabels(labels, "view", {{QRB_COUNTER_NAME, counterName}}));
    // The view carries its name in its own labels; setting it on the tag as well keeps it there
    // after the view.
    setCounterName(counterName);
}

void ComScoreDelegate::userActionEvent(const std::string& actionType, const std::string& actionName,
                                       const Labels& labels) {
    // User actions are sent as hidden events and do not refresh the device labels, so those on the
    // tag date from the last view.
    _appTag->hidden(eventLabels(labels, "userAct", {{USER_ACTION_TYPE, actionType}, {USER_ACTION_NAME, actionName}}));
}

}  // namespace vantra
