#pragma once

#include "analytics-client/Media.h"

/// How a media record is described to the measurement service.
namespace vantra::ClipLabels {

/// Stands for a value that is missing or not allowed.
inline constexpr char INVALID_DATA_VALUE[] = "invalid-data";

Labels forPlaylist(const Media& media);

/// All but the clip's number, which depends on the clips before it.
Labels forClip(const Media& media);

std::string lengthText(Milliseconds length);

/// Bits a second as the service's 32-bit signed number, which wraps round.
std::string bitrateText(std::int32_t bitrate);

}  // namespace vantra::ClipLabels
