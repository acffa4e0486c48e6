#include "core/QMWatermarkController.h"

#include "framework/watermark/LumivaneWatermarkDelegate.h"
#include "framework/watermark/WatermarkManager.h"

namespace qm {

QMWatermarkController::QMWatermarkController()
    : Singleton("Error: Use QMWatermarkController.inst instead of the new keyword.") {}

void QMWatermarkController::init(std::filesystem::path episodePath, std::string_view episodeFileName,
                                 std::string_view episodeFolderName) {
    _episodePath = std::move(episodePath);
    _episodeFileName = episodeFileName;
    _episodeFolderName = episodeFolderName;
}

void QMWatermarkController::start() {
    _isRunning = true;
}

}  // namespace qm
