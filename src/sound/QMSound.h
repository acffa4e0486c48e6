#pragma once

#include <map>

#include "platform/runtime/Run.h"
#include "sound/QWSoundParams.h"

namespace qm {

/// The app's one entry point for sound: the effects by id, the user's sound switch, and silence in the background.
class QMSound : public platform::Singleton<QMSound> {
public:
    static constexpr std::string_view SFX_ALL_PLAY_CYMBALS = "sfx_all_play_cymbols";
    static constexpr std::string_view SFX_ANSWER_SELECT = "sfx_answer_select";
    static constexpr std::string_view SFX_CATEGORY_GAME = "sfx_category_game";
    static constexpr std::string_view SFX_CATEGORY_QUESTION = "sfx_category_question";
    static constexpr std::string_view SFX_ELASTIC_DRAW_STRING = "sfx_elastic_draw_string";
    static constexpr std::string_view SFX_GAME_ANSWER_SELECT = "sfx_game_answer_select";
    static constexpr std::string_view SFX_GAME_QUESTION = "sfx_game_question";
    static constexpr std::string_view SFX_BTN_HOW_TO_PLAY = "sfx_btn_how_to_play";
    static constexpr std::string_view SFX_BTN_MY_PRIZES = "sfx_btn_my_prizes";
    static constexpr std::string_view SFX_MY_PRIZES_TV_PRIZES = "sfx_my_prizes_my_prizes";
    static constexpr std::string_view SFX_MY_PRIZES_YEAR_SPHERES = "sfx_my_prizes_year_sphere";
    static constexpr std::string_view SFX_OPENING_SCREEN = "sfx_opening_screen";
    static constexpr std::string_view SFX_PLAY_ALONG_DONE = "sfx_play_along_done";
    static constexpr std::string_view SFX_QUESTION_ANSWER_CORRECT = "sfx_question_answer_correct";
    static constexpr std::string_view SFX_QUESTION_ANSWER_INCORRECT = "sfx_question_answer_incorrect";
    static constexpr std::string_view SFX_QUESTION_NO_ANSWER = "sfx_question_no_answer";
    static constexpr std::string_view SFX_RETURN_TO_HOME = "sfx_return_to_home";
    static constexpr std::string_view SFX_SHOW_WINNER = "sfx_show_winner";
    static constexpr std::string_view SFX_SOUND_ON_OFF = "sfx_sound_on_off";
    static constexpr std::string_view SFX_THREE_SECOND_COUNTDOWN = "sfx_three_second_countdown";
    static constexpr std::string_view SFX_TIMES_UP_SIREN = "sfx_times_up_siren";
    static constexpr std::string_view SFX_BTN_TV_PLAY_ALONG = "sfx_btn_tv_play_along";
    static constexpr std::string_view SFX_YEAR_SPHERE_ADD_UP = "sfx_year_sphere_add_up";
    static constexpr std::string_view SFX_YEAR_SPHERE_CHOOSE_SELECT = "sfx_year_sphere_choose_select";
    static constexpr std::string_view SFX_YEAR_SPHERE_RESULTS_FOUND_AD = "sfx_year_sphere_results_found_ad";
    static constexpr std::string_view SFX_YEAR_SPHERE_RESULTS_TOTAL_LOOSE = "sfx_year_sphere_results_total_loose";
    static constexpr std::string_view SFX_YEAR_SPHERE_RESULTS_TOTAL_WIN = "sfx_year_sphere_results_total_win";
    static constexpr std::string_view SFX_YEAR_SPHERE_SELECT = "sfx_year_sphere_select";
    static constexpr std::string_view SFX_YEAR_SPHERE_WINNER_NO = "sfx_year_sphere_winner_no";
    static constexpr std::string_view SFX_YEAR_SPHERE_WINNER_YES = "sfx_year_sphere_winner_yes";
    static constexpr std::string_view SFX_YOU_GET_A_POINT = "sfx_you_get_a_point";

    QMSound();

    /// Fills the effect table, and plays one effect silently so that the first real one finds the mixer running.
    void init();

    /// An id that is not in the table plays nothing.
    void playSFX(std::string_view id, const QWSoundParams& options = {});

    /// True when sound is now off. The choice is stored.
    bool toggleMute();

    /// These two follow the app to the foreground and the background, and leave the user's choice as it is.
    void activate();
    void deactivate();

private:
    bool _isMute;
    std::map<std::string_view, const platform::EmbeddedSound*> _effects;
};

}  // namespace qm
