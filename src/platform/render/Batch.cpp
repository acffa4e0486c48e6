#include "platform/render/Batch.h"

namespace platform {
namespace {

/// How many batches a quad may pass on its way back.
constexpr std::ptrdiff_t REACH = 8;

BlendMode blendOf(const PaintedQuad& quad) {
    return quad.blend == BlendMode::inherit ? BlendMode::normal : quad.blend;
}

bool suits(const Batch& batch, const PaintedQuad& quad) {
    return batch.page == quad.page && batch.blend == blendOf(quad) && batch.smoothing == quad.smoothing &&
           batch.clip == quad.clip;
}

bool overlaps(const Batch& batch, const Rect& area) {
    const auto touches = [&](const Rect& other) { return !other.intersected(area).isEmpty(); };
    return touches(batch.area) && std::ranges::any_of(batch.areas, touches);
}

Batch& batchFor(std::vector<Batch>& batches, const PaintedQuad& quad, const Rect& area) {
    for (auto batch = batches.rbegin(); batch != batches.rend() && batch - batches.rbegin() < REACH; ++batch) {
        if (suits(*batch, quad)) {
            return *batch;
        }
        if (overlaps(*batch, area)) {
            break;
        }
    }
    return batches.emplace_back(Batch{quad.page, blendOf(quad), quad.smoothing, quad.clip, {}, {}, area});
}

}  // namespace

std::vector<Batch> makeBatches(const DrawList& list, const Rect& screen) {
    std::vector<Batch> batches;
    for (const PaintedQuad& quad : list) {
        const Rect area = quad.matrix.apply(quad.target).intersected(quad.clip.value_or(screen)).intersected(screen);
        if (area.isEmpty()) {
            continue;
        }
        Batch& batch = batchFor(batches, quad, area);
        batch.quads.push_back(&quad);
        batch.areas.push_back(area);
        batch.area = batch.area.united(area);
    }
    return batches;
}

}  // namespace platform
