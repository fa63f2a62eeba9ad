// The table of open video streams, shared by the video primitives and talmo_init.
#ifndef TALMO_VIDEO_SLOTS_H
#define TALMO_VIDEO_SLOTS_H

#include "talmo_host.h"

#define VIDEO_CAPTURE 0
#define VIDEO_WRITER 1
#define MAX_VIDEO_SLOTS 32

typedef struct {
    int kind;      // VIDEO_CAPTURE or VIDEO_WRITER, while open
    void *handle;  // the stream; null when the slot is free
    int width;     // a writer's frame size
    int height;
    char fileName[TALMO_PATH_MAX];
} VideoSlot;

// Exported so that the suites can check the record itself (no primitive returns it).
TALMO_EXTERN_C TALMO_API VideoSlot VideoSlots[MAX_VIDEO_SLOTS];

// The lowest free slot's index, or -1 when all 32 are open.
TALMO_EXTERN_C int FindFreeVideoSlot(void);
// 1 when 1 <= n <= 32; otherwise reports the range message for fname and gives 0.
TALMO_EXTERN_C int CheckVideoSlotNumber(const char *fname, int n);
TALMO_EXTERN_C int VideoSlotIsOpen(int index);
// Keeps the first 2047 characters, always terminated; the stream has the whole path.
TALMO_EXTERN_C void StoreVideoFileName(int index, const char *path);
// Closes the stream by its kind and clears fileName; kind, width and height stay.
TALMO_EXTERN_C void ReleaseVideoSlot(int index);
// Closes the stream, then sets every byte of the slot to zero (talmo_init's reset).
TALMO_EXTERN_C void ClearVideoSlot(int index);

// Fetches argument pos as a rows-by-cols integer matrix (letter "i", shape enforced by
// check_dims) and gives its first element's address; null when the host refused it.
TALMO_EXTERN_C int *FetchVideoInts(int pos, int rows, int cols);

#ifdef __cplusplus
#include <unistd.h>

#include <memory>
#include <mutex>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include "files/finish_on_signal.h"

// What a capture slot's handle points to: the capture and the last frame read,
// which belongs to the slot until the next read or the close.
struct VideoCaptureStream {
    cv::VideoCapture capture;
    cv::Mat frame;
};

// What a writer slot's handle points to.  The writer's write() reports nothing,
// so the slot keeps what is needed to tell a refused frame (see addframe).
// Writes and closes hold talmo::FinishingLock(): a SIGTERM finishes the file
// (finish, set once it is open) on a thread of its own.
struct VideoWriterStream {
    cv::VideoWriter writer;
    int watch_fd = -1;    // our own descriptor on the output file, to see it removed
    bool failed = false;  // the output has seen a write error; later frames are lost too
    std::unique_ptr<talmo::FinishOnSignal> finish;
    VideoWriterStream() = default;
    VideoWriterStream(const VideoWriterStream &) = delete;
    VideoWriterStream &operator=(const VideoWriterStream &) = delete;
    ~VideoWriterStream() {
        std::lock_guard<std::recursive_mutex> hold(talmo::FinishingLock());
        finish.reset();
        writer.release();
        if (watch_fd >= 0) ::close(watch_fd);
    }
};

// The stream of an open slot of that kind, or null.
VideoCaptureStream *SlotCapture(int index);
VideoWriterStream *SlotWriter(int index);
#endif

#endif
