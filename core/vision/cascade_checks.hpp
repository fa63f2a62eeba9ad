// What a cascade file must be before OpenCV reads it, and what a search must
// be before OpenCV runs it.  OpenCV's reader recurses once per nested element
// and its detector follows every index of a cascade without a check, so a
// file is read by these functions first: bounded in size and nesting, parsed,
// and every count, index and rectangle checked against the table it points
// into.  OpenCV then reads the very tree that was checked.
#ifndef TALMO_CORE_VISION_CASCADE_CHECKS_HPP
#define TALMO_CORE_VISION_CASCADE_CHECKS_HPP

#include <cstddef>
#include <memory>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

namespace talmo {

// The largest cascade file read (opencv-data's largest is 2.7 MB), and the
// deepest nesting of elements (its cascades nest 10 deep).
constexpr size_t kMaxCascadeBytes = 64u << 20;
constexpr int kMaxCascadeDepth = 64;
// The largest detection window a cascade may have, each way.
constexpr int kMaxCascadeWindow = 4096;

// The outcome of reading a cascade file: the cascade, or null and what is
// wrong with the file in words that follow "the cascade file F" (e.g. "nests
// its elements 100000 deep, more than the 64 accepted").  The fault is empty
// when the file is missing or is no storage of OpenCV's at all.
struct CascadeRead {
    std::shared_ptr<cv::CascadeClassifier> cascade;
    std::string fault;
};
CascadeRead ReadCascadeFile(const std::string &file);
// The same from the file's bytes.
CascadeRead ReadCascadeText(const std::string &text);

// Whether a search of an image of `image` pixels with this cascade window
// fits OpenCV's detector (the same scales it would make, and the integral
// images of them in one buffer its int offsets must reach); "" when it does,
// else the fault in words, saying which scale factor would do.  `planes`:
// the integral images a scale takes, 1 for LBP, up to 3 for Haar.
std::string SearchFault(cv::Size window, int planes, cv::Size image, double scale_factor, cv::Size min_size,
                        cv::Size max_size);
// The same for a loaded cascade.
std::string SearchFault(const cv::CascadeClassifier &cascade, cv::Size image, double scale_factor,
                        cv::Size min_size, cv::Size max_size);

}  // namespace talmo

#endif
