// The table of open video streams, shared by the video primitives and talmo_init.
#ifndef TALMO_VIDEO_SLOTS_H
#define TALMO_VIDEO_SLOTS_H

#include "gateway.h"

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

TALMO_EXTERN_C VideoSlot VideoSlots[MAX_VIDEO_SLOTS];

#endif
