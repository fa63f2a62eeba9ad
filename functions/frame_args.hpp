// Frames for the video, detection, tracking and foreground functions: any
// image Scilab holds as uint8, double in [0, 1] or logical, grey or RGB, made
// into the 8-bit OpenCV image those algorithms take (BGR or grey), in one
// pass over the pixels.
#ifndef TALMO_USER_FRAME_ARGS_HPP
#define TALMO_USER_FRAME_ARGS_HPP

#include <cstdint>
#include <string>

#include <opencv2/core.hpp>

extern "C" {
#include "api_scilab.h"
}

namespace talmo_user {

// Argument #pos as an 8-bit frame: uint8 as is, double scaled by 255 (halves
// away from zero, clipped to [0, 255], NaN as 0), logical as 0 / 255; H x W
// gives CV_8UC1, H x W x 3 (R G B) CV_8UC3 in B G R order.  With
// colour_only, a grey frame is refused.  Reports the error and returns false.
bool GetFrame8(scilabEnv env, scilabVar var, const char *fname, int pos, cv::Mat *frame, bool colour_only = false);

// A row-major one-channel mask into a new Scilab boolean matrix: %t where the
// value is above `above` (for an 8-bit mask; any other, non-zero).
bool PutMask(scilabEnv env, const char *fname, const cv::Mat &mask, scilabVar *out, uint8_t above = 0);

// The toolbox's root folder (the one holding etc/) as this Scilab session
// knows it: its TALMO_ROOT, which the loader sets, or the folder of the
// toolbox's macro library; else the build's toolbox tree.
std::string SessionToolboxRoot();

}  // namespace talmo_user

#endif
