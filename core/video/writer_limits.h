#pragma once
// Frame sizes the video writers can take.
//
// FFmpeg's colour conversion into the encoder's frame stores whole words past
// the end of the last chroma row when a frame is under 8 pixels wide (grey and
// colour XVID, colour MJPG), and OpenCV allocates that frame to the byte: such a
// writer corrupts the heap on its first frame.  Writers are refused below it.
constexpr int kMinWriterWidth = 8;

inline bool WriterWidthSupported(int width) { return width >= kMinWriterWidth; }
