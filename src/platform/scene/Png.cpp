/*
 * Converts between PNG data and bitmaps in memory with libspng. Decoding ends with colours
 * multiplied by alpha, and bad input yields no bitmap; a failed encoding throws instead.
 */
#include "platform/scene/Png.h"

#include <spng.h>

#include <cstdlib>
#include <stdexcept>

namespace platform {
namespace {

// Limits the pixel buffer to 4096 * 4096 * 4 bytes, which is 64 MiB.
constexpr std::uint32_t MAX_SIDE = 4096;

using Context = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// Expects four bytes to a pixel, with alpha last. Adding 127 rounds to the nearest value: 100 at
// alpha 129 is 13027 / 255 = 51, where plain division would give 50.
void premultiply(std::vector<std::uint8_t>& pixels) {
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        const unsigned alpha = pixels[at + 3];
        if (alpha == 255) {
            continue;
        }
        for (std::size_t channel = at; channel < at + 3; ++channel) {
            pixels[channel] = static_cast<std::uint8_t>((pixels[channel] * alpha + 127) / 255);
        }
    }
}

}  // namespace

std::optional<Bitmap> decodePng(std::string_view data) {
    const Context context(spng_ctx_new(0), &spng_ctx_free);
    spng_ihdr header{};
    // The limits are set before the header is read, so an oversized picture is refused before its
    // pixels are allocated. A single chunk may take 1 MiB and the cached chunks 8 MiB together.
    if (!context || spng_set_image_limits(context.get(), MAX_SIDE, MAX_SIDE) != 0 ||
        spng_set_chunk_limits(context.get(), std::size_t{1} << 20U, std::size_t{8} << 20U) != 0 ||
        spng_set_png_buffer(context.get(), data.data(), data.size()) != 0 ||
        spng_get_ihdr(context.get(), &header) != 0) {
        return std::nullopt;
    }
    Bitmap bitmap{{static_cast<int>(header.width), static_cast<int>(header.height)},
                  std::vector<std::uint8_t>(std::size_t{4} * header.width * header.height)};
    // The output is 8-bit RGBA whatever format the file uses, and the flag applies transparency
    // stored in a separate tRNS chunk.
    if (spng_decode_image(context.get(), bitmap.pixels.data(), bitmap.pixels.size(), SPNG_FMT_RGBA8,
                          SPNG_DECODE_TRNS) != 0) {
        return std::nullopt;
    }
    premultiply(bitmap.pixels);
    return bitmap;
}

// Pixels are written as they are, with alpha not divided out again. At alpha 255 both forms are
// equal, which is why the picture has to be opaque.
std::string encodePng(const Bitmap& bitmap) {
    const Context context(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    spng_ihdr header{.width = static_cast<std::uint32_t>(bitmap.size.width),
                     .height = static_cast<std::uint32_t>(bitmap.size.height),
                     .bit_depth = 8,
                     .color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA};
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 2);
    spng_set_ihdr(context.get(), &header);
    int error = spng_encode_image(context.get(), bitmap.pixels.data(), bitmap.pixels.size(), SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE);
    std::size_t size = 0;
    // libspng hands this buffer over to the caller, who must release it with `free`. The returned
    // string copies the bytes before that happens.
    const std::unique_ptr<void, decltype(&std::free)> buffer(
        error == 0 ? spng_get_png_buffer(context.get(), &size, &error) : nullptr, &std::free);
    if (!buffer) {
        throw std::runtime_error(std::string("cannot encode a picture: ") + spng_strerror(error));
    }
    return {static_cast<const char*>(buffer.get()), size};
}

}  // namespace platform
