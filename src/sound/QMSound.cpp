/*
 * Maps effect ids to embedded sounds and hands them to the sound engine for playing. It keeps its
 * own copy of the user's mute flag, which toggleMute flips and passes on to the engine. The
 * foreground and background calls consult that copy or leave it alone, so the choice outlives a
 * stay in the background. init must run before playSFX can find an effect.
 */
#include "sound/QMSound.h"

#include "sound/EmbeddedSounds.h"
#include "sound/QWSoundController.h"

namespace qm {

// The engine's constructor applies the stored settings, so the flag copied here is the choice from
// the last run. Later only toggleMute changes the copy; a mute set directly on the engine does not
// reach it.
QMSound::QMSound()
    : Singleton("Error: Use QMSounds.inst instead of the new keyword."), _isMute(QWSoundController::inst().isMute()) {}

void QMSound::init() {
    _effects = {
        {SFX_ALL_PLAY_CYMBALS, &QMSFXAllPlayCymbals},
        {SFX_ANSWER_SELECT, &QMSFXAnswerSelect},
        {SFX_CATEGORY_GAME, &QMSFXCategoryGame},
        {SFX_CATEGORY_QUESTION, &QMSFXCategoryQuestion},
        {SFX_ELASTIC_DRAW_STRING, &QMSFXElasticDrawStringForGlobalAlert},
        {SFX_GAME_ANSWER_SELECT, &QMSFXGameAnswerSelect},
        {SFX_GAME_QUESTION, &QMSFXGameQuestion},
        {SFX_BTN_HOW_TO_PLAY, &QMSFXHowToPlayBtn},
        {SFX_BTN_MY_PRIZES, &QMSFXMyPrizes},
        {SFX_MY_PRIZES_TV_PRIZES, &QMSFXMyPrizesTVPrizes},
        {SFX_MY_PRIZES_YEAR_SPHERES, &QMSFXMyPrizesYearSphere},
        {SFX_OPENING_SCREEN, &QMSFXOpeningScreen},
        {SFX_PLAY_ALONG_DONE, &QMSFXPlayAlongWithKRTVDoneButton},
        {SFX_QUESTION_ANSWER_CORRECT, &QMSFXQuestionAnswerCorrect},
        {SFX_QUESTION_ANSWER_INCORRECT, &QMSFXQuestionAnswerIncorrect},
        {SFX_QUESTION_NO_ANSWER, &QMSFXQuestionNoAnswer},
        {SFX_RETURN_TO_HOME, &QMSFXReturnToHome},
        {SFX_SHOW_WINNER, &QMSFXShowWinner},
        {SFX_SOUND_ON_OFF, &QMSFXSoundOnOff},
        {SFX_THREE_SECOND_COUNTDOWN, &QMSFXThreeSecondCountdown},
        {SFX_TIMES_UP_SIREN, &QMSFXTimesUpSiren},
        {SFX_BTN_TV_PLAY_ALONG, &QMSFXTVPlayAlongBtn},
        {SFX_YEAR_SPHERE_ADD_UP, &QMSFXYearSphereAddUp},
        {SFX_YEAR_SPHERE_CHOOSE_SELECT, &QMSFXYearSphereChooseSelect},
        {SFX_YEAR_SPHERE_RESULTS_FOUND_AD, &QMSFXYearSphereFoundAD},
        {SFX_YEAR_SPHERE_RESULTS_TOTAL_LOOSE, &QMSFXYearSphereResultsTotalLose},
        {SFX_YEAR_SPHERE_RESULTS_TOTAL_WIN, &QMSFXYearSphereResultsTotalWin},
        {SFX_YEAR_SPHERE_SELECT, &QMSFXYearSphereSelect},
        {SFX_YEAR_SPHERE_WINNER_NO, &QMSFXYearSphereWinnerNo},
        {SFX_YEAR_SPHERE_WINNER_YES, &QMSFXYearSphereWinnerYes},
        {SFX_YOU_GET_A_POINT, &QMSFXYouGetAPoint},
    };
    // Comes after the table is filled, since playSFX looks the id up there.
    playSFX(SFX_SOUND_ON_OFF, {.volume = 0});
}

void QMSound::playSFX(std::string_view id, const QWSoundParams& options) {
    if (const auto effect = _effects.find(id); effect != _effects.end()) {
        QWSoundController::inst().playSound(effect->second, options);
    }
}

bool QMSound::toggleMute() {
    _isMute = !_isMute;
    QWSoundController::inst().toggleMute(_isMute);
    return _isMute;
}

void QMSound::activate() {
    // Unmuting without a key also sets the engine's global flag to false and may store it, so
    // without this check a return to the foreground would erase a sound-off choice.
    if (!_isMute) {
        QWSoundController::inst().unmuteAllSounds();
    }
}

void QMSound::deactivate() {
    // Muting by key silences the two groups without touching the global flag or the store.
    QWSoundController::inst().muteAllSounds(QWSoundController::SG_MUSIC);
    QWSoundController::inst().muteAllSounds(QWSoundController::SG_SOUNDS);
}

}  // namespace qm
