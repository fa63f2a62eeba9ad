// Colour conversions that other gateways reuse.
#ifndef TALMO_USER_COLOUR_HPP
#define TALMO_USER_COLOUR_HPP

#include "image_args.hpp"

namespace talmo_user {

// The grey image of an H x W x 3 RGB image of class uint8, uint16 or double,
// with rgb2gray's weights and rounding: im.pixels() elements of im's class.
void GreyOfRgb(const Image &im, void *out);

}  // namespace talmo_user

#endif
