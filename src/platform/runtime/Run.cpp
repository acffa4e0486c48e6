#include "platform/runtime/Run.h"

#include <malloc.h>

#include <random>

#include "platform/runtime/Application.h"
#include "platform/runtime/Files.h"

namespace platform {
namespace {

Run* currentRun = nullptr;

struct Generator {
    std::mt19937_64 engine{device().randomSeed()};
};

/// Left to itself the allocator learns to keep blocks as large as a picture, and then holds on to a film's worth.
void returnLargeBlocksAtOnce() {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

}  // namespace

Run::Run(Device& device, Environment environment) : _device(device), _environment(std::move(environment)) {
    if (currentRun != nullptr) {
        throw std::logic_error("A run is already under way.");
    }
    currentRun = this;
    returnLargeBlocksAtOnce();
    // The oldest end last: these two serve every other destructor.
    state<Application>();
    state<Files>();
}

Run::~Run() {
    while (!_order.empty()) {
        const void* key = _order.back();
        _order.pop_back();
        _states.extract(key).mapped().value.reset();
    }
    // Posts may hold on to their activities, and those to the inbox.
    _loop.inbox().take();
    currentRun = nullptr;
}

Run& Run::current() {
    if (currentRun == nullptr) {
        throw std::logic_error("No run is under way.");
    }
    return *currentRun;
}

void Run::step() {
    _loop.beginFrame(_device.uptime());
    for (const Input& input : _device.takeInput()) {
        Loop::protect([&] { application().handle(input); });
    }
    _loop.runFrame();
}

bool Run::claim(const void* key) {
    if (currentRun == nullptr) {
        return false;
    }
    const auto found = currentRun->_states.find(key);
    if (found == currentRun->_states.end() || found->second.stage != Stage::begun) {
        return false;
    }
    found->second.stage = Stage::claimed;
    return true;
}

void* Run::find(const void* key) const {
    const auto found = _states.find(key);
    return found == _states.end() ? nullptr : found->second.value.get();
}

void* Run::create(const void* key, std::shared_ptr<void> (*factory)()) {
    if (!_states.try_emplace(key).second) {
        throw std::logic_error("A singleton was asked for during its own construction.");
    }
    try {
        auto value = factory();
        _order.push_back(key);
        return (_states[key] = {Stage::made, std::move(value)}).value.get();
    } catch (...) {
        _states.erase(key);
        throw;
    }
}

double randomUnit() {
    // The standard distributions differ from one library to the next; the top 53 bits do not.
    return static_cast<double>(runState<Generator>().engine() >> 11U) * 0x1p-53;
}

}  // namespace platform
