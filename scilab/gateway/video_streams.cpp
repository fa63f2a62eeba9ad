#include "video_streams.hpp"

#include <cctype>
#include <memory>
#include <stdexcept>

#include <unistd.h>

#include <opencv2/imgproc.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace talmo_user {

namespace {

std::runtime_error Failure(const std::string &what) { return std::runtime_error(what); }

struct FormatCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};

std::string CodecName(const AVCodecParameters *par) {
    unsigned tag = par->codec_tag;
    std::string four;
    for (int i = 0; i < 4; ++i) four += char((tag >> (8 * i)) & 0xFF);
    bool printable = tag != 0;
    for (char c : four) printable = printable && std::isprint(static_cast<unsigned char>(c));
    if (printable) return four;
    return avcodec_get_name(par->codec_id);
}

}  // namespace

VideoFacts ProbeVideo(const std::string &path) {
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
        throw Failure("Can not open video file " + path + ".");
    std::unique_ptr<AVFormatContext, FormatCloser> ctx(raw);
    if (avformat_find_stream_info(ctx.get(), nullptr) < 0)
        throw Failure("Can not read the streams of video file " + path + ".");
    int s = av_find_best_stream(ctx.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s < 0) throw Failure("Video file " + path + " holds no video stream.");
    AVStream *stream = ctx->streams[s];

    VideoFacts f;
    f.path = path;
    f.width = stream->codecpar->width;
    f.height = stream->codecpar->height;
    AVRational rate = av_guess_frame_rate(ctx.get(), stream, nullptr);
    f.frame_rate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    f.codec = CodecName(stream->codecpar);
    if (stream->nb_frames > 0) {
        f.frames = static_cast<long>(stream->nb_frames);
    } else {
        // No count in the container (Matroska, raw streams...): count the
        // stream's packets, which demuxes the file but decodes nothing.
        AVPacket *packet = av_packet_alloc();
        if (!packet) throw std::bad_alloc();
        long n = 0;
        while (av_read_frame(ctx.get(), packet) >= 0) {
            if (packet->stream_index == s) ++n;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        f.frames = n;
        f.frames_counted = true;
    }
    return f;
}

// ---------------------------------------------------------------- reading

FrameReader::FrameReader(const std::string &path) : facts_(ProbeVideo(path)) {
    if (!capture_.open(path, cv::CAP_FFMPEG))
        throw Failure("Can not open video file " + path + ". Maybe its codec can not be handled.");
    // The first frame is decoded while the caller does something else.
    wanted_ = true;
    worker_ = std::thread(&FrameReader::run, this);
}

FrameReader::~FrameReader() { close(); }

void FrameReader::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || wanted_; });
        if (stop_) return;
        wanted_ = false;
        lock.unlock();
        bool ok = false;
        try {
            ok = capture_.read(ahead_);
        } catch (...) {
            ok = false;   // a broken frame ends the file as the decoder sees it
        }
        lock.lock();
        ready_ = true;
        ended_ = !ok || ahead_.empty();
        wake_.notify_all();
    }
}

void FrameReader::wait_idle(std::unique_lock<std::mutex> &lock) {
    wake_.wait(lock, [this] { return ready_; });
}

bool FrameReader::has_frame() {
    if (closed_) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    wait_idle(lock);
    return !ended_;
}

const cv::Mat &FrameReader::next() {
    if (closed_) throw Failure("The reader of " + facts_.path + " is closed.");
    std::unique_lock<std::mutex> lock(mutex_);
    wait_idle(lock);
    if (ended_)
        throw Failure("No frame left in " + facts_.path + ": all " + std::to_string(position_) +
                      " frames have been read (use hasFrame).");
    // The decoder is idle: take its frame and let it decode the next one into
    // the buffer given back, while the caller converts this one.
    cv::swap(current_, ahead_);
    ready_ = false;
    wanted_ = true;
    wake_.notify_all();
    ++position_;
    return current_;
}

void FrameReader::seek(long k) {
    if (closed_) throw Failure("The reader of " + facts_.path + " is closed.");
    std::unique_lock<std::mutex> lock(mutex_);
    wait_idle(lock);
    if (!capture_.set(cv::CAP_PROP_POS_FRAMES, static_cast<double>(k)))
        throw Failure("Can not go to frame " + std::to_string(k + 1) + " of " + facts_.path + ".");
    position_ = k;
    ready_ = false;
    ended_ = false;
    wanted_ = true;
    wake_.notify_all();
}

void FrameReader::close() {
    if (closed_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        wake_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
    capture_.release();
    ahead_.release();
    current_.release();
    closed_ = true;
}

// ---------------------------------------------------------------- writing

namespace {

struct WriterCodec {
    const char *name;
    char fourcc[5];
    const char *encoder;   // FFmpeg's encoder behind it
};

const WriterCodec kWriterCodecs[] = {
    {"XVID", "XVID", "mpeg4"},
    {"MJPG", "MJPG", "mjpeg"},
    {"FFV1", "FFV1", "ffv1"},
};

std::string Upper(std::string s) {
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Folder(const std::string &path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

const char *WriterCodecs() { return "\"XVID\", \"MJPG\" or \"FFV1\""; }

FrameWriter::FrameWriter(const std::string &path, const std::string &codec, double frame_rate)
    : path_(path), codec_(Upper(codec)), frame_rate_(frame_rate), fourcc_(0) {
    const WriterCodec *found = nullptr;
    for (const WriterCodec &c : kWriterCodecs)
        if (codec_ == c.name) found = &c;
    if (!found) throw Failure("Unknown codec \"" + codec + "\": " + WriterCodecs() + " expected.");
    if (!avcodec_find_encoder_by_name(found->encoder))
        throw Failure("This FFmpeg has no " + codec_ + " encoder (" + found->encoder + ").");
    if (!(frame_rate > 0) || frame_rate > 1000)
        throw Failure("The frame rate must be in ]0, 1000], not " + std::to_string(frame_rate) + ".");
    if (access(Folder(path).c_str(), W_OK | X_OK) != 0)
        throw Failure("Can not create video file " + path + ": its folder " + Folder(path) +
                      " does not exist or is not writable.");
    fourcc_ = cv::VideoWriter::fourcc(found->fourcc[0], found->fourcc[1], found->fourcc[2], found->fourcc[3]);
}

FrameWriter::~FrameWriter() { close(); }

void FrameWriter::write(const cv::Mat &frame) {
    if (closed_) throw Failure("The writer of " + path_ + " is closed.");
    if (frame.depth() != CV_8U || (frame.channels() != 1 && frame.channels() != 3))
        throw Failure("A grey or RGB frame of 8-bit values expected.");
    if (frame.empty()) throw Failure("An empty frame can not be written.");
    if (!writer_.isOpened()) {
        bool colour = frame.channels() == 3;
        if (!writer_.open(path_, cv::CAP_FFMPEG, fourcc_, frame_rate_, frame.size(), colour) ||
            !writer_.isOpened())
            throw Failure("Can not create video file " + path_ + " (" + codec_ + ", " +
                          std::to_string(frame.cols) + "x" + std::to_string(frame.rows) + ").");
        size_ = frame.size();
        colour_ = colour;
    }
    // OpenCV drops a frame of another size or kind without a word: check first.
    if (frame.size() != size_)
        throw Failure("A frame of " + std::to_string(frame.cols) + "x" + std::to_string(frame.rows) +
                      " pixels refused: the frames of " + path_ + " are " + std::to_string(size_.width) + "x" +
                      std::to_string(size_.height) + " (set by the first frame).");
    if (!colour_ && frame.channels() == 3)
        throw Failure("An RGB frame refused: " + path_ + " was started with a grey frame and holds grey frames.");
    if (colour_ && frame.channels() == 1) {
        cv::cvtColor(frame, widened_, cv::COLOR_GRAY2BGR);
        writer_.write(widened_);
    } else {
        writer_.write(frame);
    }
    ++frames_;
}

void FrameWriter::close() {
    if (closed_) return;
    writer_.release();   // writes the index: every frame written is in the file
    widened_.release();
    closed_ = true;
}

}  // namespace talmo_user
