// Image files: imfinfo (and the readers and writers of image files).
#include <sys/stat.h>

#include <cstring>

#include <opencv2/imgcodecs.hpp>

#include "gateway.h"
#include "talmo_guard.h"

namespace {

// Bits per channel element, as the image record's depth gives them with the sign bit cleared.
int bits_of(int cv_depth) {
    switch (cv_depth) {
    case CV_8U:
    case CV_8S: return 8;
    case CV_16U:
    case CV_16S:
    case CV_16F: return 16;
    case CV_32S:
    case CV_32F: return 32;
    case CV_64F: return 64;
    }
    // Any other depth gives 0, which imfinfo stores as the BitDepth instead of failing.
    return 0;
}

// Judged by channel count alone: 4 channels (colour with alpha) still count as truecolor, and 2
// channels give an empty string.
const char *color_type(int channels) {
    if (channels == 1) return "grayscale";
    if (channels == 3 || channels == 4) return "truecolor";
    return "";
}

// Returns 0 when the host refuses the item; the caller then returns at once, leaving LhsVar unset.
int put_double(int pos, int k, double v) {
    int one = 1;
    double *p = &v;
    return createlistvarfromptr_(&pos, &k, (char *)"d", &one, &one, &p, 1);
}

int put_string(int pos, int k, const char *s) {
    int len = static_cast<int>(std::strlen(s)), one = 1;
    return createlistvarfromptr_(&pos, &k, (char *)"c", &len, &one, (void *)s, 1);
}

}  // namespace

// info = imfinfo(filename)
extern "C" int int_imfinfo(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 1, 1);
    // `one` serves first as the argument position, then as a dimension of 1, so its value must
    // stay 1.
    int one = 1, m = 0, n = 0, l = 0;
    if (!getrhsvar_(&one, (char *)"c", &m, &n, &l, 1)) return 0;
    const char *file = cstk(l);
    return TalmoGuarded(fname, [&]() -> int {
        // Decodes the whole picture. IMREAD_UNCHANGED keeps the stored depth and channels; the
        // default mode would turn a 16-bit grayscale file into 8-bit colour, reported as 8 and
        // truecolor.
        cv::Mat image = cv::imread(file, cv::IMREAD_UNCHANGED);
        if (image.empty()) {
            Scierror(999, "%s: Can not open image file %s.\r\n", fname, file);
            return -1;
        }
        int pos = 2, seven = 7, rows = 7;
        // This overwrites l, the argument's stack position; `file` was taken from it beforehand.
        if (!createvar_(&pos, (char *)"m", &seven, &one, &l, 1)) return 0;
        // Item 1 of the list is this array itself: the type name, then six field names. So
        // names[1], Filename, labels item 2, and ColorType item 7.
        static const char *names[] = {"V", "Filename", "FileSize", "Width", "Height", "BitDepth", "ColorType"};
        int k = 1;
        if (!createlistvarfromptr_(&pos, &k, (char *)"S", &rows, &one, (void *)names, 1)) return 0;
        if (!put_string(pos, 2, file)) return 0;
        // A 64-bit size: files of 2 GiB and more keep their true size.
        struct stat st;
        if (stat(file, &st) != 0) {
            Scierror(999, "%s: Can not get the information of file %s.\r\n", fname, file);
            return -1;
        }
        if (!put_double(pos, 3, static_cast<double>(st.st_size))) return 0;
        if (!put_double(pos, 4, image.cols)) return 0;
        if (!put_double(pos, 5, image.rows)) return 0;
        if (!put_double(pos, 6, bits_of(image.depth()))) return 0;
        if (!put_string(pos, 7, color_type(image.channels()))) return 0;
        LhsVar(1) = 2;
        return 0;
    });
}
