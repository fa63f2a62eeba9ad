#pragma once
// Frame sizes and rates the video writers can take.
//
// FFmpeg's colour conversion into the encoder's frame stores whole words past
// the end of the last chroma row when a frame is under 8 pixels wide (grey and
// colour XVID, colour MJPG), and OpenCV allocates that frame to the byte: such a
// writer corrupts the heap on its first frame.  Writers are refused below it.
constexpr int kMinWriterWidth = 8;

inline bool WriterWidthSupported(int width) { return width >= kMinWriterWidth; }

// OpenCV's writer stores the rate as a fraction to 0.001 (a rate of 0.001 or
// less gets no numerator and the writer fails at its first frame), and the AVI
// files FFmpeg writes above 1000 frames per second are read back at 600.
constexpr double kMinWriterFrameRate = 0.01;
constexpr double kMaxWriterFrameRate = 1000;

inline bool WriterFrameRateSupported(double rate) {
    return rate >= kMinWriterFrameRate && rate <= kMaxWriterFrameRate;
}
