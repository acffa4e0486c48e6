#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "analytics-client/Types.h"
#include "platform/runtime/Run.h"
#include "platform/runtime/Trace.h"

namespace vantra {
class VantraClient;
}

namespace qm {

/// The app's one door to audience measurement, and the keeper of the user's statistics switch. Nothing here fails: a
/// report that the client refuses, or that comes before `init`, is dropped.
class QMAnalytics : public platform::Object, public platform::Singleton<QMAnalytics> {
public:
    static constexpr char PAGE_LAUNCH[] = "appstart";
    static constexpr char PAGE_HOME[] = "";
    static constexpr char PAGE_LOADING[] = "loading";
    static constexpr char PAGE_UPDATING[] = "updating";
    static constexpr char PAGE_GAME[] = "play";
    static constexpr char PAGE_RESULTS[] = "results";
    static constexpr char PAGE_HOW_TO_PLAY[] = "howtoplay";
    static constexpr char PAGE_MY_PRIZES[] = "myprizes";
    static constexpr char PAGE_TV_PLAY_ALONG[] = "videoguide";

    static constexpr char LABEL_EPISODE_ID[] = "episode_id";
    static constexpr char LABEL_ROUND_ID[] = "round_id";
    static constexpr char LABEL_QUESTION_ID[] = "question_id";
    static constexpr char LABEL_GAME_ID[] = "game_id";
    static constexpr char LABEL_YEAR_SPHERES[] = "year_spheres";
    static constexpr char LABEL_POSITION[] = "position";

    // The first argument of logAction.
    static constexpr char ACTION_SOUND[] = "sound";
    static constexpr char ACTION_DETECT[] = "detect";
    static constexpr char ACTION_AUDIO_SYNC[] = "audio-sync";
    static constexpr char ACTION_ANSWER[] = "answer";
    static constexpr char ACTION_PLAY[] = "play";
    static constexpr char ACTION_COLLECT[] = "collect";

    // The second argument, except that a sync failure is reported the other way round: ("fail", "audio-sync").
    static constexpr char ACTION_TYPE_SOUND_ON[] = "on";
    static constexpr char ACTION_TYPE_SOUND_OFF[] = "off";
    static constexpr char ACTION_TYPE_TIMESHIFT[] = "timeshift";
    static constexpr char ACTION_TYPE_SYNC_SUCCESS[] = "success";
    static constexpr char ACTION_TYPE_SYNC_FAILED[] = "fail";
    static constexpr char ACTION_TYPE_QUESTION[] = "question";
    static constexpr char ACTION_TYPE_GAME[] = "game";
    static constexpr char ACTION_TYPE_YEAR_SPHERE[] = "year-sphere";
    static constexpr char ACTION_TYPE_VIDEO_GUIDE[] = "video-guide";

    static constexpr char APP_NAME[] = "krtv-quagmarsh";
    static constexpr char EVENT_APP_NAME[] = "krtv.zv_quag_marsh.playalong";
    static constexpr char EVENT_SEPERATOR[] = ".";

    /// A text, a number, a flag, or an optional one of these. A label without a value is not sent.
    struct LabelValue {
        template <class T>
        LabelValue(const T& value) : text(platform::textForm(value)) {}
        template <class T>
        LabelValue(const std::optional<T>& value) : text(value ? platform::textForm(*value) : "") {}

        std::string text;
    };
    using Labels = std::map<std::string, LabelValue>;

    QMAnalytics();
    ~QMAnalytics() override;

    /// Reads the statistics switch and builds the client. `context` is the app's root object, once it is on the stage.
    void init(const platform::DisplayObject* context);

    /// A page view. `event` names a sub-page.
    void logEvent(std::optional<std::string_view> page, std::string_view event = {}, const Labels& labels = {});
    void logAction(std::string_view type, std::string_view action, const Labels& labels = {});

    /// These two are reported whatever the statistics switch says.
    void appForgrounded();
    void appBackgrounded();

    bool isActive() const { return _active; }
    /// Saves the switch at once. Switching off also drops the page views and user actions that still wait on the
    /// device.
    void setIsActive(bool active);

private:
    void loadSetting();
    void saveSetting() const;
    void applySwitch(bool active);
    void setConfig();
    void getDeviceInfo();
    void ready();
    void setPersistantLabels();

    std::unique_ptr<vantra::VantraClient> _vantra;
    vantra::Config _config;
    vantra::Context _context = nullptr;
    vantra::OptionalText _deviceDetail;
    vantra::OptionalText _deviceBrand;
    vantra::OptionalText _deviceModel;
    vantra::OptionalText _deviceOS;
    bool _active = true;
};

}  // namespace qm
