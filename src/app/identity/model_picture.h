#pragma once
// The About window's model pictures: picture n belongs to catalogue model n
// (0, "Unknown", is a blank front panel). Drawn, not loaded: a front panel with
// the model's code, its input keys and its display.

#include <QPixmap>

namespace varnel::app {

inline constexpr QSize kModelPictureSize(260, 96);

QPixmap modelPicture(int model);

}  // namespace varnel::app
