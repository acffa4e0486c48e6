// The floor that the app's speed is measured against: a bare SDL and OpenGL ES 2 window of 1024x768. It shows one
// picture, says so, then blends six full-screen layers again and again and prints the median time that takes.

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int LAYERS = 6;
constexpr int FRAMES = 200;

// The corners run from 0 to 1 and serve unchanged as texture coordinates. For the position they
// are stretched to -1 to 1, so (0, 1) lands at (-1, 1).
constexpr const char* VERTEX_SHADER = R"(
attribute vec2 corner;
varying vec2 texel;
void main() { texel = corner; gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0); })";

constexpr const char* FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D layer;
varying vec2 texel;
void main() { gl_FragColor = texture2D(layer, texel); })";

void prepare() {
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] :
         {std::pair{GL_VERTEX_SHADER, VERTEX_SHADER}, {GL_FRAGMENT_SHADER, FRAGMENT_SHADER}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    // A binding takes effect only at the next link, so it comes before glLinkProgram. Slot 0 is
    // the one that the vertex array below feeds.
    glBindAttribLocation(program, 0, "corner");
    glLinkProgram(program);
    glUseProgram(program);

    // No buffer object is bound, so OpenGL keeps this pointer and reads the corners at every draw,
    // after this function has returned: they have to be static.
    static constexpr std::array<GLfloat, 8> CORNERS{0, 0, 1, 0, 0, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, CORNERS.data());
    glEnableVertexAttribArray(0);

    // Every byte is 128, a half-transparent grey with its colour already multiplied by alpha, as
    // the GL_ONE blend expects. Over black, one layer gives about 0.50 and a second 0.50 + 0.50 *
    // 0.50 = 0.75.
    const std::vector<GLubyte> pixels(std::size_t{4} * WIDTH * HEIGHT, 128);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, WIDTH, HEIGHT, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The height of 768 is no power of two, and OpenGL ES 2 samples such a texture only with
    // clamped edges and a filter without mipmaps; otherwise it reads as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void draw(int layers) {
    glClear(GL_COLOR_BUFFER_BIT);
    for (int layer = 0; layer < layers; ++layer) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    // Waits until the GPU is done, without which the timing could cover little more than queuing
    // the commands.
    glFinish();
}

double medianMilliseconds() {
    std::vector<double> times;
    for (int frame = 0; frame < FRAMES; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        draw(LAYERS);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("Floor", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
    if (window == nullptr || SDL_GL_CreateContext(window) == nullptr) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 2;
    }
    prepare();
    draw(1);
    SDL_GL_SwapWindow(window);
    std::puts("FIRST PICTURE");
    // A pipe makes stdout buffered, so without the flush a waiting reader would see the line only
    // after the timing.
    std::fflush(stdout);
    std::printf("%f\n", medianMilliseconds());
    SDL_Quit();
    return 0;
}
