// Synthetic scenes with known ground truth for the background models: a textured
// static background, a square moving across it, camera noise, and optional
// flickering or newly placed regions.
#ifndef TALMO_SYNTHETIC_SCENE_H
#define TALMO_SYNTHETIC_SCENE_H

#include <cstdlib>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace scene {

// Blocks of random colours, every component in [60, 190].
inline cv::Mat texture(cv::Size size, unsigned seed, int block = 8) {
    cv::RNG rng(seed);
    cv::Mat small((size.height + block - 1) / block, (size.width + block - 1) / block, CV_8UC3);
    rng.fill(small, cv::RNG::UNIFORM, cv::Scalar::all(60), cv::Scalar::all(191));
    cv::Mat big;
    cv::resize(small, big, cv::Size(small.cols * block, small.rows * block), 0, 0, cv::INTER_NEAREST);
    return big(cv::Rect(0, 0, size.width, size.height)).clone();
}

// Far from every texture colour in two components.
const cv::Scalar kSquareColour(20, 235, 240);

// Position 0..range bouncing between the ends.
inline int bounce(int start, int speed, int t, int range) {
    int p = (start + speed * t) % (2 * range);
    return p <= range ? p : 2 * range - p;
}

struct Scene {
    cv::Mat background;            // CV_8UC3
    cv::Size square{40, 40};
    cv::Point start{10, 30}, speed{3, 2};
    double noise_sigma = 2.0;
    // Flickering region: each `flicker_period` frames it switches between two colours.
    cv::Rect flicker;
    cv::Scalar flicker_a{200, 60, 60}, flicker_b{60, 60, 200};
    int flicker_period = 1;
    // An object placed at frame `placed_at` and left there.
    cv::Rect placed;
    cv::Scalar placed_colour{230, 30, 230};
    int placed_at = -1;

    cv::Rect square_at(int t) const {
        return cv::Rect(bounce(start.x, speed.x, t, background.cols - square.width),
                        bounce(start.y, speed.y, t, background.rows - square.height), square.width, square.height);
    }

    // Frame t, with noise from rng (the same rng sequence gives the same frames).
    cv::Mat frame(int t, cv::RNG &rng) const {
        cv::Mat f = background.clone();
        if (placed_at >= 0 && t >= placed_at) f(placed).setTo(placed_colour);
        if (flicker.area() > 0) f(flicker).setTo((t / flicker_period) % 2 ? flicker_b : flicker_a);
        f(square_at(t)).setTo(kSquareColour);
        if (noise_sigma > 0) {
            cv::Mat n(f.size(), CV_16SC3);
            rng.fill(n, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(noise_sigma));
            cv::Mat wide;
            f.convertTo(wide, CV_16SC3);
            wide += n;
            wide.convertTo(f, CV_8UC3);
        }
        return f;
    }
};

inline Scene standard(cv::Size size = cv::Size(320, 240), unsigned seed = 7) {
    Scene s;
    s.background = texture(size, seed);
    return s;
}

}  // namespace scene

#endif
