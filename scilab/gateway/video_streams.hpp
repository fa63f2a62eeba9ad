// The state behind VideoReader and VideoWriter, free of the interpreter.
//
//   FrameReader r("clip.avi");           // container facts at once, decoding starts ahead
//   while (r.has_frame()) use(r.next()); // BGR 8-bit frames, valid until the next call
//   r.seek(k);                           // 0-based; the next frame read is frame k
//
//   FrameWriter w("out.avi", "XVID", 25);
//   w.write(frame);                      // BGR or grey 8-bit; the first frame fixes the size
//   w.close();                           // the file is complete
//
// Failures throw std::runtime_error with a message that names the file; the
// object stays usable (a refused frame changes nothing).
#ifndef TALMO_USER_VIDEO_STREAMS_HPP
#define TALMO_USER_VIDEO_STREAMS_HPP

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

namespace talmo_user {

struct VideoFacts {
    std::string path;        // as given
    int width = 0, height = 0;
    double frame_rate = 0;
    long frames = 0;         // from the container's count where it has one, else counted
    bool frames_counted = false;  // true: the container had no count, the packets were counted
    std::string codec;       // the stream's four-character code, or the codec's name
};

// Reads the container's facts without decoding a frame: the frame count from
// the stream header, or, where the container has none, by counting the video
// packets (demuxing only).  Throws std::runtime_error when the file cannot be
// opened or holds no video stream.
VideoFacts ProbeVideo(const std::string &path);

class FrameReader {
public:
    explicit FrameReader(const std::string &path);
    ~FrameReader();
    FrameReader(const FrameReader &) = delete;
    FrameReader &operator=(const FrameReader &) = delete;

    const VideoFacts &facts() const { return facts_; }
    // Index (0-based) of the frame that next() gives.
    long position() const { return position_; }
    bool has_frame();
    // The next frame, BGR 8UC3.  Throws at the end of the file.
    const cv::Mat &next();
    // Frame k (0-based) becomes the next one; what was read ahead is dropped.
    void seek(long k);
    // Stops the decoding thread and closes the file; idempotent.
    void close();
    bool closed() const { return closed_; }

private:
    void run();
    void wait_idle(std::unique_lock<std::mutex> &lock);

    VideoFacts facts_;
    cv::VideoCapture capture_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Hand-over: the worker decodes into ahead_ while wanted_; the caller swaps
    // it with current_ only when ready_ (the worker is then idle).
    bool wanted_ = false, ready_ = false, ended_ = false, stop_ = false;
    cv::Mat ahead_, current_;
    long position_ = 0;
    bool closed_ = false;
};

class FrameWriter {
public:
    // codec: "XVID", "MJPG" or "FFV1" (compared without regard to case).  The
    // file is created at the first frame, when its size is known; the folder
    // and the codec are checked here.
    FrameWriter(const std::string &path, const std::string &codec, double frame_rate);
    ~FrameWriter();
    FrameWriter(const FrameWriter &) = delete;
    FrameWriter &operator=(const FrameWriter &) = delete;

    // frame: 8UC3 (BGR) or 8UC1.  A grey frame makes a grey file when it is the
    // first; later grey frames in a colour file are widened, colour frames in a
    // grey file refused.
    void write(const cv::Mat &frame);
    void close();
    bool closed() const { return closed_; }

    const std::string &path() const { return path_; }
    const std::string &codec() const { return codec_; }
    double frame_rate() const { return frame_rate_; }
    long frames() const { return frames_; }
    cv::Size size() const { return size_; }
    bool colour() const { return colour_; }

private:
    std::string path_, codec_;
    double frame_rate_;
    int fourcc_;
    cv::VideoWriter writer_;
    cv::Size size_;
    bool colour_ = true;
    long frames_ = 0;
    bool closed_ = false;
    cv::Mat widened_;
};

// The codecs FrameWriter takes, for messages: "XVID", "MJPG" or "FFV1".
const char *WriterCodecs();

}  // namespace talmo_user

#endif
