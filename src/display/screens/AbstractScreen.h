#pragma once

#include "display/screens/IQMScreen.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace qm {

/// What a caller may tell any screen or popup. What only one class understands goes to its constructor.
struct ScreenData {
    /// The state to start in; empty for none.
    std::string_view state;

    /// These replace a popup's own flags.
    std::optional<bool> closeWithScreen;
    std::optional<bool> canClose;
    std::optional<bool> canOverride;
};

/// The base of every screen and popup. It fixes the order of their life, and subclasses fill in the hooks:
/// `getAssets` or `loadAssets`, `init` (which ends with `initalised`), `addChildren`, `addListeners`, `show`,
/// `updateState`, `removeListeners`, `hide`, `destroy`.
class AbstractScreen : public Sprite, public virtual IQMScreen {
public:
    explicit AbstractScreen(std::string_view id = {});

    /// Empty after `unload`.
    const std::string& id() const { return _id; }

    /// Whether the screen's texture folder lists more than one entry, and the content is not mixed after a failed
    /// update.
    bool canLoad() const override;
    virtual void setData(const ScreenData& data);
    void load() override;
    bool isLoaded() const override { return _isLoaded; }
    void show() override {}
    void setState(std::string_view state, std::string_view id = {}) override;
    void advanceTime(Seconds /*passed*/) override {}
    void leave() override;
    Seconds hide() override { return 0s; }
    void unload() override;

protected:
    /// Makes the screen a store of its own, which `loadAssets` fills. A screen with a shared store overrides this
    /// to call `useSharedAssets`.
    virtual void getAssets();
    virtual void loadAssets() {}
    void useSharedAssets(Ref<AssetStore> assets);

    /// These queue files: a folder's, one of the texture folder, of the global folder, of its "data/".
    void loadAll(const std::filesystem::path& folder);
    void loadTexture(const std::filesystem::path& path);
    void loadAsset(const std::filesystem::path& path);
    void loadData(const std::filesystem::path& path);

    /// Calls `init` once no episode is loading and the core textures are there.
    void ready();
    virtual void init() {}
    virtual void initalised();
    virtual void addChildren() {}
    virtual void addListeners() {}
    virtual void removeListeners() {}
    virtual void destroy() {}

    /// Has `leave` cancel a listener or a timer, which spares the screen a `removeListeners`.
    void untilLeave(Handle handle) { _untilLeave.push_back(std::move(handle)); }

    virtual bool canSetState(std::string_view /*state*/, std::string_view /*id*/) { return true; }

    /// Applies `_state` and `_stateID`. A state set before the screen has loaded is only stored.
    virtual void updateState() {}
    void enableStateChange() { _canSetState = true; }

    Texture texture(std::string_view name) const { return _assets->texture(name); }

    /// A picture of the screen's store, not yet added to anything.
    Ref<Image> makeImage(std::string_view name) const { return make<Image>(texture(name)); }

    Ref<AssetStore> _assets;
    std::filesystem::path _textureDir;
    std::filesystem::path _globalDir;
    std::filesystem::path _episodeDir;

    /// In lower case; `_rawState` and `_rawStateID` are as they were given. Empty for none.
    std::string _state;
    std::string _stateID;
    std::string _rawState;
    std::string _rawStateID;
    std::string _lastState;
    bool _canSetState = true;

private:
    std::string _id;
    std::vector<Handle> _untilLeave;
    bool _isLoaded = false;
    bool _canDestroyAssets = true;
};

/// A screen that draws from the core set, which ships with the app: it can always load, and builds at once.
class CoreScreen : public AbstractScreen {
public:
    using AbstractScreen::AbstractScreen;

    bool canLoad() const override { return true; }

protected:
    void getAssets() override;
};

}  // namespace qm
