// A texture atlas or a bitmap font beside its picture, as the asset store loads them.
#include "FuzzRun.h"
#include "platform/runtime/Files.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRun run;
    static const auto folder = [] {
        const auto path = run.documents() / "atlas";
        test::putFile(path / "assets.png",
                      platform::encodePng({{64, 32}, std::vector<std::uint8_t>(std::size_t{64} * 32 * 4, 0xff)}));
        return path;
    }();
    test::putFile(folder / "assets.xml", fuzz::textOf(data, size));
    const auto store = platform::make<platform::AssetStore>(2);
    bool loaded = false;
    store->enqueue(folder);
    store->load(*store, [&](double progress) { loaded = progress == 1; });
    while (!loaded) {
        run.frames(1);
    }
    (void)store->texture("a");
    store->dispose();
    return 0;
}
