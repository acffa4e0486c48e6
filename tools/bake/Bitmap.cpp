/*
 * Holds a picture in a Cairo image surface and encodes it as a PNG file in memory through libspng.
 * Cairo works on premultiplied 32-bit pixels, whereas PNG stores straight alpha, so png() converts
 * each pixel before it encodes.
 */
#include "Bitmap.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace bake {
namespace {

using Rgba = std::array<uint8_t, 4>;

/// zlib's higher levels take several times as long to save a few per cent on flat art.
constexpr int COMPRESSION_LEVEL = 4;

// Divides the premultiplication out again, adding half of alpha to round to the nearest value. For
// 0x80400000, alpha is 128 and red 64, which gives (64 * 255 + 64) / 128 = 128. Alpha 0 returns
// early because it cannot be divided by.
Rgba straightened(uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    if (alpha == 0) {
        return {};
    }
    const auto channel = [&](int shift) { return uint8_t((((argb >> shift) & 0xff) * 255 + alpha / 2) / alpha); };
    return {channel(16), channel(8), channel(0), uint8_t(alpha)};
}

// Called by libspng for each piece of output; `file` is the string that png() registered, and 0
// reports success.
int appendTo(spng_ctx*, void* file, void* bytes, size_t count) {
    static_cast<std::string*>(file)->append(static_cast<const char*>(bytes), count);
    return 0;
}

}  // namespace

Bitmap::Bitmap(int width, int height)
    : _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy) {
    // Cairo returns an error surface instead of null on failure, so only the status tells.
    if (const auto status = cairo_surface_status(surface()); status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(cairo_status_to_string(status));
    }
}

// The span points into the surface itself: it must not outlive the bitmap, and writing through it
// changes the picture even though the method is const.
std::span<uint32_t> Bitmap::pixels() const {
    // Rows of four-byte pixels are never padded.
    return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface())), size_t(width()) * height()};
}

void Bitmap::paste(const Bitmap& source, int x, int y, int border) {
    const auto pen = canvas();
    // SOURCE replaces what lies beneath, transparent pixels included, where the default operator
    // would blend.
    cairo_set_operator(pen.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(pen.get(), source.surface(), x, y);
    cairo_pattern_set_extend(cairo_get_source(pen.get()), CAIRO_EXTEND_PAD);
    // The rectangle is larger than the source, and PAD fills the excess with edge pixels. A 10 x
    // 10 picture at (2, 2) with border 2 covers 14 x 14 from (0, 0).
    cairo_rectangle(pen.get(), x - border, y - border, source.width() + 2 * border, source.height() + 2 * border);
    cairo_fill(pen.get());
}

std::string Bitmap::png() const {
    std::vector<Rgba> rgba(pixels().size());
    std::ranges::transform(pixels(), rgba.begin(), straightened);

    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> encoder(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    std::string file;
    spng_ihdr header{.width = uint32_t(width()),
                     .height = uint32_t(height()),
                     .bit_depth = 8,
                     .color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA};
    spng_set_png_stream(encoder.get(), appendTo, &file);
    spng_set_ihdr(encoder.get(), &header);
    spng_set_option(encoder.get(), SPNG_IMG_COMPRESSION_LEVEL, COMPRESSION_LEVEL);
    spng_set_option(encoder.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    if (const int error = spng_encode_image(encoder.get(), rgba.data(), rgba.size() * sizeof(Rgba), SPNG_FMT_PNG,
                                            SPNG_ENCODE_FINALIZE)) {
        throw std::runtime_error(spng_strerror(error));
    }
    return file;
}

}  // namespace bake
