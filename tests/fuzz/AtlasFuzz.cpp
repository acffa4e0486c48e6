// A texture atlas or a bitmap font beside its picture, as the asset store loads them.
#include "FuzzRun.h"
#include "platform/runtime/Files.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/Png.h"
#include "platform/scene/TextField.h"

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
    // A font is read for the text laid out in it: wrapped, shrunk to its box and grown to its lines.
    for (const auto fit : {platform::TextFit::fixed, platform::TextFit::shrink, platform::TextFit::grow}) {
        const platform::TextField field(300, 60, "Who built the pyramids?\nAnswer A, B or C\u00e9",
                                        {.font = "assets", .size = 30, .fit = fit});
        (void)field.textBounds();
    }
    store->dispose();
    return 0;
}
