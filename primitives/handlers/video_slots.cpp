// The video slot table and the operations every video primitive performs on it.
#include "video_slots.h"

#include <cstdlib>
#include <cstring>

VideoSlot VideoSlots[MAX_VIDEO_SLOTS];

int FindFreeVideoSlot(void) {
    for (int i = 0; i < MAX_VIDEO_SLOTS; ++i)
        if (!VideoSlots[i].handle) return i;
    return -1;
}

int CheckVideoSlotNumber(const char *fname, int n) {
    if (n >= 1 && n <= MAX_VIDEO_SLOTS) return 1;
    Scierror(999, "%s: The argument should >=1 and <= %d.\r\n", fname, MAX_VIDEO_SLOTS);
    return 0;
}

int VideoSlotIsOpen(int index) { return VideoSlots[index].handle != nullptr; }

static void ReleaseVideoSlotsAtExit();

void StoreVideoFileName(int index, const char *path) {
    // Called as a stream opens: the streams still open at exit are closed
    // before the statics of OpenCV and FFmpeg that this first opening made go
    // (a handler runs before what was registered ahead of it), not after them
    // as a library destructor would, the library being kept mapped.
    static const bool at_exit = std::atexit(ReleaseVideoSlotsAtExit) == 0;
    (void)at_exit;
    char *name = VideoSlots[index].fileName;
    std::strncpy(name, path, TALMO_PATH_MAX - 1);
    name[TALMO_PATH_MAX - 1] = 0;
}

void ReleaseVideoSlot(int index) {
    std::lock_guard<std::recursive_mutex> hold(talmo::FinishingLock());   // not beside a SIGTERM's finish
    VideoSlot &slot = VideoSlots[index];
    if (!slot.handle) return;
    // Closing must always free the slot, even if the dependency throws while
    // finishing the file: the exception would otherwise leave a C caller.
    if (slot.kind == VIDEO_CAPTURE) {
        auto *stream = static_cast<VideoCaptureStream *>(slot.handle);
        try {
            stream->capture.release();
        } catch (...) {
        }
        delete stream;
    } else {
        auto *stream = static_cast<VideoWriterStream *>(slot.handle);
        try {
            stream->writer.release();
        } catch (...) {
        }
        delete stream;
    }
    slot.handle = nullptr;
    std::memset(slot.fileName, 0, sizeof slot.fileName);
}

// Scilab unloads the library when it quits.  Streams still open then are closed
// here: a writer's file is only finished (headers, index) when the writer is
// released, and one left open would stay empty.
__attribute__((destructor)) static void ReleaseVideoSlotsAtUnload() {
    for (int i = 0; i < MAX_VIDEO_SLOTS; ++i) ReleaseVideoSlot(i);
}
static void ReleaseVideoSlotsAtExit() { ReleaseVideoSlotsAtUnload(); }

void ClearVideoSlot(int index) {
    // Zeroing an open slot would lose its stream (a writer's file never finished),
    // so the stream is closed first.
    ReleaseVideoSlot(index);
    std::memset(&VideoSlots[index], 0, sizeof VideoSlots[index]);
}

VideoCaptureStream *SlotCapture(int index) {
    const VideoSlot &slot = VideoSlots[index];
    return slot.handle && slot.kind == VIDEO_CAPTURE ? static_cast<VideoCaptureStream *>(slot.handle) : nullptr;
}

VideoWriterStream *SlotWriter(int index) {
    const VideoSlot &slot = VideoSlots[index];
    return slot.handle && slot.kind == VIDEO_WRITER ? static_cast<VideoWriterStream *>(slot.handle) : nullptr;
}

int *FetchVideoInts(int pos, int rows, int cols) {
    int m = 0, n = 0, l = 0;
    if (!getrhsvar_(&pos, (char *)"i", &m, &n, &l, 1)) return nullptr;
    if (!check_dims(pos, m, n, rows, cols)) return nullptr;
    return istk(l);
}
