/*
 * Static storage starts zeroed, so each slot's null handle marks it free.
 */
#include "video_slots.h"

VideoSlot VideoSlots[MAX_VIDEO_SLOTS];
