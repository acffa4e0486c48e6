/*
 * Renders an animated recipe into two MP4 files. bakeFilm reads the XML into a tree of layers,
 * writes the soundtrack to a temporary WAV file and starts ffmpeg; encode then paints the frames
 * and pipes them to it as raw pixels. Layers do not change once they are read, which lets several
 * threads paint frames from the same tree.
 */
#include "Film.h"

#include <cmath>
#include <numbers>

#include "Process.h"
#include "Sheet.h"
#include "Sounds.h"
#include "Track.h"

namespace bake {
namespace {

/// In logical units, and in pixels of the full-size film.
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

// Half of WIDTH by half of HEIGHT, so both films have the same shape; the three belong together.
constexpr const char* LOW_SIZE = "512x384";
constexpr int FRAMES_A_SECOND = 30;

/// Frames that are painted side by side before they go to the encoder.
constexpr size_t BATCH = 16;

/// A picture, or a group of layers, in motion.
struct Layer {
    // Without attributes a layer shows from the start of its parent's clock, never ends and does
    // not loop.
    explicit Layer(pugi::xml_node element, double centreX, double centreY)
        : x(element, "x", centreX),
          y(element, "y", centreY),
          scale(element, "scale", 1),
          scaleX(element, "scale-x", 1),
          scaleY(element, "scale-y", 1),
          rotation(element, "rotation", 0),
          alpha(element, "alpha", 1),
          from(element.attribute("from").as_double()),
          until(element.attribute("until").as_double(HUGE_VAL)),
          loop(element.attribute("loop").as_double()) {}

    Track x, y, scale, scaleX, scaleY, rotation, alpha;
    double from;
    // Like `from`, measured on the parent's clock; the layer is already gone at this very moment.
    double until;
    // Length of one cycle in seconds; at 0 or less the layer plays straight through.
    double loop;
    std::shared_ptr<const Bitmap> image;
    // The pivot is the point of the picture, in its own pixels, that lands on (x, y) and that it
    // turns and scales about.
    double pivotX = 0;
    double pivotY = 0;
    std::vector<Layer> children;
};

/// Reads a recipe's layers, with the pictures that they show.
class LayerReader {
public:
    LayerReader(fs::path recipe, ClipArt& clipArt, Output& output)
        : _recipe(std::move(recipe)), _clipArt(clipArt), _output(output) {}

    /// A layer that gives no place stands at (x, y).
    std::vector<Layer> childrenOf(pugi::xml_node parent, double x, double y) {
        std::vector<Layer> layers;
        for (const auto element : parent.children("layer")) {
            // The reference holds because the recursion below fills a vector of its own, and
            // nothing is added to this one until the layer is finished.
            Layer& layer = layers.emplace_back(element, x, y);
            if (element.attribute("picture")) {
                layer.image = pictureOf(element);
                layer.pivotX = element.attribute("pivot-x").as_double(layer.image->width() / 2.0);
                layer.pivotY = element.attribute("pivot-y").as_double(layer.image->height() / 2.0);
            }
            // Children are placed relative to their parent's origin, so their default is (0, 0)
            // and not the middle of the film.
            layer.children = childrenOf(element, 0, 0);
        }
        return layers;
    }

private:
    std::shared_ptr<const Bitmap> pictureOf(pugi::xml_node element) {
        const std::string name = element.attribute("picture").value();
        // On this XPath axis [1] is the nearest match, so a layer's own sheet attribute beats
        // those of the elements around it.
        const auto sheetName = element.select_node("ancestor-or-self::*[@sheet][1]/@sheet").attribute();
        const fs::path path = _recipe.parent_path() / sheetName.as_string("stills.svg");
        // Layers that show the same picture share one rendered bitmap.
        auto& image = _images[{path, name}];
        if (!image) {
            _output.dependOn(path);
            // The first path is the key; the rest builds the Sheet, which happens only if the path
            // is new.
            const Sheet& sheet = _sheets.try_emplace(path, path, _clipArt).first->second;
            _output.dependOn(sheet.lenders());
            image = std::make_shared<const Bitmap>(sheet.render(sheet.picture(name), 1));
        }
        return image;
    }

    fs::path _recipe;
    ClipArt& _clipArt;
    Output& _output;
    std::map<fs::path, Sheet> _sheets;
    std::map<std::pair<fs::path, std::string>, std::shared_ptr<const Bitmap>> _images;
};

void paintImage(cairo_t* pen, const Layer& layer, double alpha) {
    // Cairo keeps state in a source surface, so each thread reads the shared pixels through a surface of its own.
    const Bitmap& image = *layer.image;
    cairo_surface_t* view =
        cairo_image_surface_create_for_data(cairo_image_surface_get_data(image.surface()), CAIRO_FORMAT_ARGB32,
                                            image.width(), image.height(), image.width() * int(sizeof(uint32_t)));
    cairo_set_source_surface(pen, view, -layer.pivotX, -layer.pivotY);
    // The pen's source pattern holds its own reference to the view, so this gives up only ours.
    // The pixels still belong to the layer's bitmap.
    cairo_surface_destroy(view);
    cairo_pattern_set_filter(cairo_get_source(pen), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(pen, alpha);
}

void paintLayer(cairo_t* pen, const Layer& layer, double parentSeconds, double parentAlpha) {
    // The end is exclusive: of two layers that meet at 2 seconds, only the second shows at 2.
    if (parentSeconds < layer.from || parentSeconds >= layer.until) {
        return;
    }
    const double elapsed = parentSeconds - layer.from;
    // Children run on this looped clock too. With from 1 and loop 2, the parent's 6.5 gives 5.5
    // elapsed and 1.5 here.
    const double seconds = layer.loop > 0 ? std::fmod(elapsed, layer.loop) : elapsed;
    // Alpha is multiplied down the tree and applied to each picture by itself, so overlapping
    // pictures in a faded group show through one another.
    const double alpha = parentAlpha * layer.alpha.at(seconds);
    const double scaleX = layer.scale.at(seconds) * layer.scaleX.at(seconds);
    const double scaleY = layer.scale.at(seconds) * layer.scaleY.at(seconds);
    // Cairo gives up on a whole frame over one matrix that it cannot invert.
    constexpr double LEAST_SCALE = 0.02;
    if (alpha <= 0 || std::abs(scaleX) < LEAST_SCALE || std::abs(scaleY) < LEAST_SCALE) {
        return;
    }
    cairo_save(pen);
    // Cairo applies the last transformation to the drawing first: a picture is scaled, then
    // turned, then moved into place.
    cairo_translate(pen, layer.x.at(seconds), layer.y.at(seconds));
    cairo_rotate(pen, layer.rotation.at(seconds) * std::numbers::pi / 180);
    cairo_scale(pen, scaleX, scaleY);
    if (layer.image) {
        paintImage(pen, layer, alpha);
    }
    // Children are painted after the layer's own picture, in document order, so later ones lie on
    // top.
    for (const Layer& child : layer.children) {
        paintLayer(pen, child, seconds, alpha);
    }
    cairo_restore(pen);
}

Bitmap paintFrame(const std::vector<Layer>& layers, double seconds) {
    Bitmap frame(WIDTH, HEIGHT);
    const auto pen = frame.canvas();
    // A new Cairo context paints opaque black, which makes the whole frame opaque before any layer
    // is drawn.
    cairo_paint(pen.get());
    for (const Layer& layer : layers) {
        paintLayer(pen.get(), layer, seconds, 1);
    }
    return frame;
}

/// Exactly as long as the film, and faded where the film's end cuts it short.
Samples soundtrack(pugi::xml_node film, double seconds) {
    Samples sound = perform(film.child("sound"));
    // Cuts a longer sound and fills a shorter one up with silence.
    sound.resize(size_t(seconds * SOUND_RATE));
    const size_t fade = std::min<size_t>(sound.size(), SOUND_RATE / 5);
    // Runs backwards from the end: the last sample is multiplied by 0, and the gain rises towards
    // 1 over the fifth of a second before it.
    for (size_t i = 0; i < fade; ++i) {
        sound[sound.size() - 1 - i] *= float(i) / float(fade);
    }
    return sound;
}

// Input rgb32 means packed 32-bit pixels in native byte order, as Cairo stores them, so frames go
// through unconverted. One run writes both films, so each frame is painted and piped once.
std::vector<std::string> encoderCommand(const fs::path& sound, const fs::path& full, const fs::path& low) {
    const std::string size = fmt::format("{}x{}", WIDTH, HEIGHT);
    // clang-format off
    std::vector<std::string> command = {
        "ffmpeg", "-v", "error", "-y",
        "-f", "rawvideo", "-pixel_format", "rgb32", "-video_size", size, "-framerate", std::to_string(FRAMES_A_SECOND),
        "-i", "pipe:", "-i", sound};
    // No B-frames: a player then holds no pictures back for reordering, which saves a phone megabytes per film.
    for (const auto& [outputSize, file] : {std::pair<std::string, fs::path>{size, full}, {LOW_SIZE, low}}) {
        // ffmpeg applies output options only to the next file named, so the full set is repeated
        // for each film.
        command.insert(command.end(), {
            "-s", outputSize, "-c:v", "libx264", "-preset", "veryfast", "-tune", "animation", "-crf", "22", "-bf", "0",
            "-profile:v", "main", "-pix_fmt", "yuv420p", "-colorspace", "smpte170m",
            "-c:a", "aac", "-b:a", "80k", "-movflags", "+faststart", file});
    }
    // clang-format on
    return command;
}

void encode(const std::vector<Layer>& layers, double seconds, Process& encoder) {
    const auto count = size_t(std::lround(seconds * FRAMES_A_SECOND));
    for (size_t first = 0; first < count; first += BATCH) {
        // A full batch is 16 frames of 1024 x 768 x 4 bytes, 48 MiB in all, however long the film
        // is. The last batch may be shorter.
        std::vector<Bitmap> frames(std::min(BATCH, count - first));
        inParallel(frames.size(),
                   [&](size_t i) { frames[i] = paintFrame(layers, double(first + i) / FRAMES_A_SECOND); });
        // The raw stream carries no frame numbers, so frames are written in order once the whole
        // batch is painted.
        for (const Bitmap& frame : frames) {
            encoder.write(std::as_bytes(frame.pixels()));
        }
    }
    encoder.finish();
}

}  // namespace

void bakeFilm(const fs::path& recipe, ClipArt& clipArt, Output& output) {
    const auto document = readXml(recipe);
    const auto film = document.child("film");
    const double seconds = film.attribute("seconds").as_double();
    if (seconds <= 0) {
        fail(recipe, "needs a <film> with its length in seconds");
    }
    try {
        // The reader lives only for this statement; the layers keep their bitmaps alive through
        // shared pointers.
        const auto layers = LayerReader(recipe, clipArt, output).childrenOf(film, WIDTH / 2.0, HEIGHT / 2.0);
        const TemporaryFile sound(".wav", wav(soundtrack(film, seconds)));
        const fs::path name = recipe.stem().concat(".mp4");
        // Declared after the sound, so it is destroyed before the temporary file that ffmpeg
        // reads.
        Process encoder(encoderCommand(sound.path(), output.claim(name), output.claim("low" / name)));
        encode(layers, seconds, encoder);
    } catch (const std::exception& error) {
        // Errors from pictures, sounds or the encoder are raised again with the recipe's path.
        fail(recipe, "{}", error.what());
    }
}

}  // namespace bake
