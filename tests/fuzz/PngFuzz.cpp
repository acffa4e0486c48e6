// The picture of an atlas, a font or a film's poster.
#include "FuzzRun.h"
#include "platform/scene/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::decodePng(fuzz::textOf(data, size));
    return 0;
}
