#!/usr/bin/python3
"""frames_at_least.py FILE N: FILE decodes to at least N frames, frame k (1-based)
of grey level 8k mod 240 (within the codec's error): the frames the writer took
before it was stopped are all in the file, in order."""
import sys

import cv2

path, wanted = sys.argv[1], int(sys.argv[2])
capture = cv2.VideoCapture(path, cv2.CAP_FFMPEG)
count = 0
while True:
    ok, frame = capture.read()
    if not ok:
        break
    count += 1
    level = float(frame.mean())
    if abs(level - 8 * count % 240) > 4:
        sys.exit("%s: frame %d has level %.1f, expected %d" % (path, count, level, 8 * count % 240))
if count < wanted:
    sys.exit("%s: %d frames decode, %d were written before the signal" % (path, count, wanted))
print("%s: %d frames decode (%d written)" % (path, count, wanted))
