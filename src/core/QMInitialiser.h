#pragma once

#include "core/Prelude.h"
#include "platform/runtime/EventDispatcher.h"
#include "platform/runtime/Run.h"

namespace qm {

class QMInitialiser : public Singleton<QMInitialiser> {
public:
    void show() {}
};

}  // namespace qm
