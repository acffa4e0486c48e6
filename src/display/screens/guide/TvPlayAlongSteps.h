#pragma once

#include <pugixml.hpp>

#include "display/screens/guide/TvPlayAlongPanel.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Button.h"

namespace qm {

class SyncAlert;

/// A few captioned pictures that the user steps through with Done and Back. The last step shows the listening panel,
/// whose chain towards the help popup runs on until this panel is disposed, also while another tab shows.
class TvPlayAlongStateBase : public TvPlayAlongPanel {
public:
    /// Starts at the first step.
    void show() override;
    void hide() override;

protected:
    /// The steps' pictures are named `picturePrefix` followed by 1, 2 and so on.
    TvPlayAlongStateBase(const AssetStore& assets, pugi::xml_node copy, std::string_view picturePrefix,
                         int totalStates);

private:
    void create(const AssetStore& assets, std::string_view picturePrefix);
    void createText(const AssetStore& assets);
    Ref<Button> createButton(const AssetStore& assets, const std::string& name);

    void showNextState();
    void showPreviousState();
    void showState();
    void hideState();
    void placeButtons();
    void showListening();
    void hideListening();
    bool isLastState() const { return _currentState == _totalStates - 1; }

    pugi::xml_node _copy;
    int _totalStates;
    int _currentState = 0;
    std::vector<Ref<Image>> _stateImages;
    Ref<Image> _textBG;
    Ref<TextField> _textContainer;
    Ref<Button> _btnBack;
    Ref<Button> _btnDone;
    Ref<SyncAlert> _syncAlert;
};

/// Playing along with the broadcast.
class TvPlayAlongStateKRTV : public TvPlayAlongStateBase {
public:
    TvPlayAlongStateKRTV(const AssetStore& assets, pugi::xml_node copy)
        : TvPlayAlongStateBase(assets, copy, "tv_play_along_image_krtv_", 4) {}
};

/// Playing along with the on-demand service.
class TvPlayAlongStateVodlark : public TvPlayAlongStateBase {
public:
    TvPlayAlongStateVodlark(const AssetStore& assets, pugi::xml_node copy)
        : TvPlayAlongStateBase(assets, copy, "tv_play_along_image_vodlark_", 3) {}
};

/// Playing along with a recording.
class TvPlayAlongStateCatchUp : public TvPlayAlongStateBase {
public:
    TvPlayAlongStateCatchUp(const AssetStore& assets, pugi::xml_node copy)
        : TvPlayAlongStateBase(assets, copy, "tv_play_along_image_catchup_", 3) {}
};

}  // namespace qm
