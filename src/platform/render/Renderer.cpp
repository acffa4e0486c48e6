#include "platform/render/Renderer.h"

#include <GLES2/gl2.h>

#include <stdexcept>

#include "platform/runtime/Files.h"
#include "platform/runtime/Trace.h"
#include "platform/scene/Png.h"
#include "platform/scene/Stage.h"

namespace platform {
namespace {

constexpr const char* VERTEX_SHADER = R"(
attribute vec2 position;
attribute vec2 texel;
attribute vec4 color;
uniform vec2 scale;
varying vec2 vTexel;
varying vec4 vColor;
void main() {
    vTexel = texel;
    vColor = color;
    gl_Position = vec4(position * scale + vec2(-1.0, 1.0), 0.0, 1.0);
})";

constexpr const char* FRAGMENT_SHADER = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D page;
varying vec2 vTexel;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(page, vTexel) * vColor;
})";

enum Attribute : GLuint { POSITION, TEXEL, COLOR };

constexpr int VERTICES_PER_QUAD = 6;

GLuint linkProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] :
         {std::pair{GL_VERTEX_SHADER, VERTEX_SHADER}, {GL_FRAGMENT_SHADER, FRAGMENT_SHADER}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glBindAttribLocation(program, POSITION, "position");
    glBindAttribLocation(program, TEXEL, "texel");
    glBindAttribLocation(program, COLOR, "color");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        throw std::runtime_error("the graphics driver cannot run the shaders");
    }
    return program;
}

void setBlend(BlendMode blend) {
    if (blend == BlendMode::none) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(blend == BlendMode::multiply ? GL_DST_COLOR : GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void setScissor(const Rect& area, PixelSize surface) {
    const auto whole = [](double value) { return static_cast<GLint>(std::lround(value)); };
    glScissor(whole(area.x), surface.height - whole(area.bottom()), whole(area.right()) - whole(area.x),
              whole(area.bottom()) - whole(area.y));
}

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

}  // namespace

struct Renderer::Uploaded {
    explicit Uploaded(std::weak_ptr<const int> owner) : context(std::move(owner)) { glGenTextures(1, &name); }
    Uploaded(const Uploaded&) = delete;
    Uploaded& operator=(const Uploaded&) = delete;

    ~Uploaded() {
        if (!context.expired()) {
            glDeleteTextures(1, &name);
        }
    }

    std::weak_ptr<const int> context;
    GLuint name = 0;
};

Renderer::Renderer() {
    const GLuint program = linkProgram();
    glUseProgram(program);
    glDeleteProgram(program);
    _scaleUniform = glGetUniformLocation(program, "scale");
    for (const Attribute attribute : {POSITION, TEXEL, COLOR}) {
        glEnableVertexAttribArray(attribute);
    }
    glDisable(GL_DITHER);
    glClearColor(0, 0, 0, 1);
}

std::string Renderer::description() {
    return glText(GL_VERSION) + ", " + glText(GL_RENDERER);
}

int Renderer::draw(PixelSize surface, Point origin) {
    const Matrix toSurface{.tx = origin.x, .ty = origin.y};
    const PixelSize size = NativeStage::inst().size();
    const Rect screen{origin.x, origin.y, static_cast<double>(size.width), static_cast<double>(size.height)};

    _list.clear();
    Stage::inst().render(Painter(_list, toSurface * Stage::inst().toScreen()));
    NativeStage::inst().render(Painter(_list, toSurface));
    const std::vector<Batch> batches = makeBatches(_list, screen);

    _vertices.clear();
    for (const Batch& batch : batches) {
        for (const PaintedQuad* quad : batch.quads) {
            appendVertices(*quad);
        }
    }

    glViewport(0, 0, surface.width, surface.height);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    if (batches.empty()) {
        return 0;
    }
    glEnable(GL_SCISSOR_TEST);
    glUniform2f(_scaleUniform, 2.0F / static_cast<float>(surface.width), -2.0F / static_cast<float>(surface.height));
    glVertexAttribPointer(POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &_vertices.front().x);
    glVertexAttribPointer(TEXEL, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &_vertices.front().u);
    glVertexAttribPointer(COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &_vertices.front().color);

    GLint first = 0;
    for (const Batch& batch : batches) {
        const auto count = static_cast<GLsizei>(batch.quads.size() * VERTICES_PER_QUAD);
        bind(*batch.page, batch.smoothing);
        setBlend(batch.blend);
        setScissor(batch.clip.value_or(screen).intersected(screen), surface);
        glDrawArrays(GL_TRIANGLES, std::exchange(first, first + count), count);
    }
    return static_cast<int>(batches.size());
}

void Renderer::appendVertices(const PaintedQuad& quad) {
    const auto channel = [&](Color value) {
        return static_cast<std::uint8_t>(std::lround((value & 0xFFU) * quad.alpha));
    };
    const std::array color{channel(quad.color >> 16U), channel(quad.color >> 8U), channel(quad.color), channel(0xFF)};
    const PixelSize page = quad.page->size();
    constexpr Point CORNERS[VERTICES_PER_QUAD] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    for (const auto [across, down] : CORNERS) {
        const Point at = quad.matrix.apply(
            Point{quad.target.x + across * quad.target.width, quad.target.y + down * quad.target.height});
        _vertices.push_back({static_cast<float>(at.x), static_cast<float>(at.y),
                             static_cast<float>((quad.source.x + across * quad.source.width) / page.width),
                             static_cast<float>((quad.source.y + down * quad.source.height) / page.height), color});
    }
}

void Renderer::bind(TexturePage& page, Smoothing smoothing) {
    auto uploaded = std::static_pointer_cast<Uploaded>(page._uploaded);
    if (!uploaded || uploaded->context.expired()) {
        page._uploaded = uploaded = std::make_shared<Uploaded>(_context);
        glBindTexture(GL_TEXTURE_2D, uploaded->name);
        upload(page);
    }
    glBindTexture(GL_TEXTURE_2D, uploaded->name);
    if (std::exchange(page._changed, false)) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.size().width, page.size().height, GL_RGBA, GL_UNSIGNED_BYTE,
                        page.pixels().data());
    }

    const GLint filter = smoothing == Smoothing::none ? GL_NEAREST : GL_LINEAR;
    GLint minifying = filter;
    if (page._mipmaps && smoothing != Smoothing::none) {
        minifying = smoothing == Smoothing::trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minifying);
}

void Renderer::upload(TexturePage& page) {
    Bitmap& bitmap = page._bitmap;
    if (bitmap.pixels.empty()) {
        auto again = decodePng(readFile(page._source).value_or(""));
        if (again && again->size == bitmap.size) {
            bitmap = std::move(*again);
        } else {
            trace("[object Renderer] MISSING OR DAMAGED FILE:", page._source);
            page.update({});
        }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bitmap.size.width, bitmap.size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    page._changed = false;
    if (page._mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    if (!page._source.empty()) {
        bitmap.pixels = std::vector<std::uint8_t>();
    }
}

void Renderer::finish() {
    glFinish();
}

Bitmap Renderer::readPixels(PixelSize surface) {
    const std::ptrdiff_t stride = std::ptrdiff_t{4} * surface.width;
    Bitmap bitmap{surface, std::vector<std::uint8_t>(static_cast<std::size_t>(stride * surface.height))};
    glReadPixels(0, 0, surface.width, surface.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    // OpenGL's first row is the lowest, and a screen has no transparency.
    for (int row = 0; row < surface.height / 2; ++row) {
        const auto top = bitmap.pixels.begin() + row * stride;
        std::swap_ranges(top, top + stride, bitmap.pixels.end() - (row + 1) * stride);
    }
    for (std::size_t alpha = 3; alpha < bitmap.pixels.size(); alpha += 4) {
        bitmap.pixels[alpha] = 255;
    }
    return bitmap;
}

}  // namespace platform
