#pragma once
// The five-pointed star the interface draws wanted levels (and any other star) with.
#include "engine/platform/Picture.h"

#include <memory>

namespace scenes {

/// A white five-pointed star, one point straight up, on a transparent square of 64 pixels, its
/// edges smoothed; tint it with the image's colour. Made once and shared by every image showing it.
std::shared_ptr<engine::Picture> starPicture();

/// True when the point (x, y), in a unit square with y growing downwards, lies inside the star
/// starPicture() draws (the star fills the square to 0.02 of its edges).
bool insideStar(float x, float y);

} // namespace scenes
