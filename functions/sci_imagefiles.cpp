// Image files with MATLAB's conventions: imwrite.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "files/file_checks.h"
#include "gateways.hpp"
#include "colour/classes.hpp"
#include "image_args.hpp"

using namespace talmo_user;

namespace {

// The formats imwrite writes, by the names MATLAB accepts (extensions or
// format names), with what each can hold.
struct Format {
    const char *names[4];
    const char *encoder;  // the extension OpenCV's encoder is found by
    bool sixteen_bits;
    bool alpha;
};
const Format kFormats[] = {
    {{"png"}, ".png", true, true},
    {{"jpg", "jpeg", "jpe"}, ".jpg", false, false},
    {{"tif", "tiff"}, ".tiff", true, true},
    {{"bmp"}, ".bmp", false, false},
    {{"webp"}, ".webp", false, true},
    {{"jp2"}, ".jp2", true, false},
    {{"pgm"}, ".pgm", true, false},
    {{"ppm"}, ".ppm", true, false},
    {{"pbm"}, ".pbm", false, false},
    {{"pnm"}, ".pnm", true, false},
    {{"ras"}, ".ras", false, false},
};
const char *const kFormatList = "png, jpg, tif, bmp, webp, jp2, pgm, ppm, pbm, pnm or ras";

const Format *FindFormat(const std::string &name) {
    const std::string n = Lower(name);
    for (const Format &f : kFormats)
        for (const char *alias : f.names)
            if (alias && n == alias) return &f;
    return nullptr;
}

std::string Extension(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

// The folder a file would go into ("." for a bare name).
std::string Folder(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDirectory(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// 8-bit (or 16-bit) pixels in host order for any accepted class: uint8 as it
// is, logical as 0/255, double in [0, 1] scaled, clipped and rounded as
// im2uint8 does, uint16 kept for formats of 16 bits or else scaled to 8.
Image EightOrSixteenBits(const Image &im, bool keep_sixteen, std::vector<unsigned char> *store) {
    if (im.cls == kUInt8 || (im.cls == kUInt16 && keep_sixteen)) return im;
    store->resize(im.elements());
    unsigned char *dst = store->data();
    ScaleClass(CvDepth(im.cls), CV_8U, im.data, dst, im.elements());
    Image out = im;
    out.cls = kUInt8;
    out.data = dst;
    return out;
}

}  // namespace

// imwrite(im, filename [, fmt] [, "Quality", q])
// imwrite(X, map, filename [, fmt] [, "Quality", q])
TALMO_GATEWAY(sci_imwrite) {
    const char *fname = "imwrite";
    return Guarded(fname, [&]() -> int {
        if (!CheckInputCount(fname, nin, 2, 7)) return STATUS_ERROR;
        if (nout > 0) {  // checked first: a refused call writes nothing
            Scierror(78, "%s: Wrong number of output argument(s): %d expected.\n", fname, 0);
            return STATUS_ERROR;
        }
        // An indexed image comes with its colour map before the file name.
        const bool indexed = nin >= 3 && !IsString(env, in[1]);
        const int name_pos = indexed ? 2 : 1;
        Image im;
        if (indexed) {
            if (!GetImage(env, in[0], fname, 1, kUInt8 | kUInt16 | kDouble, "A uint8, uint16 or double indexed image",
                          &im) ||
                !CheckChannels(fname, 1, im, Channels(1), "An H x W indexed image"))
                return STATUS_ERROR;
        } else if (!GetImage(env, in[0], fname, 1, kUInt8 | kUInt16 | kDouble | kLogical,
                             "A uint8, uint16, double or boolean image", &im) ||
                   !CheckChannels(fname, 1, im, Channels(1) | Channels(3) | Channels(4),
                                  "A grey (H x W), RGB (H x W x 3) or RGBA (H x W x 4) image")) {
            return STATUS_ERROR;
        }
        if (im.empty()) {
            Scierror(999, "%s: Wrong size for input argument #1: A non-empty image expected.\n", fname);
            return STATUS_ERROR;
        }
        std::string path;
        if (!GetString(env, in[name_pos], fname, name_pos + 1, &path)) return STATUS_ERROR;
        // The format: argument after the name if it is not an option name, else the extension.
        int next = name_pos + 1;
        std::string format_name = Extension(path);
        if (next < nin && (nin - next) % 2 == 1) {
            if (!GetString(env, in[next], fname, next + 1, &format_name)) return STATUS_ERROR;
            ++next;
        }
        const Format *format = FindFormat(format_name);
        if (!format) {
            if (format_name.empty())
                Scierror(999, "%s: Can not tell the format of %s: a file extension or a format (%s) expected.\n",
                         fname, path.c_str(), kFormatList);
            else
                Scierror(999, "%s: Unknown image format \"%s\": %s expected.\n", fname, format_name.c_str(),
                         kFormatList);
            return STATUS_ERROR;
        }
        int quality = 75;  // MATLAB's default
        if (!ForEachOption(env, in, nin, next, fname, [&](const std::string &name, scilabVar v, int pos) {
                if (name != "quality") {
                    Scierror(999, "%s: Wrong value for input argument #%d: \"Quality\" expected.\n", fname, pos - 1);
                    return false;
                }
                double q;
                if (!GetRealScalar(env, v, fname, pos, &q)) return false;
                if (!(q >= 0 && q <= 100)) {
                    Scierror(999, "%s: Wrong value for input argument #%d: A quality from 0 to 100 expected.\n", fname,
                             pos);
                    return false;
                }
                quality = int(q + 0.5);
                return true;
            }))
            return STATUS_ERROR;
        const std::string folder = Folder(path);
        if (!IsDirectory(folder)) {
            Scierror(999, "%s: Can not write %s: the folder %s does not exist.\n", fname, path.c_str(), folder.c_str());
            return STATUS_ERROR;
        }
        // A FIFO, a device or a folder in the file's place, or a folder that
        // cannot be written, is refused before anything is encoded or opened.
        try {
            talmo::RequireWritableTarget(path);
        } catch (const std::runtime_error &e) {
            Scierror(999, "%s: %s.\n", fname, e.what());
            return STATUS_ERROR;
        }

        cv::Mat pixels;
        if (indexed) {
            // A true-colour file made through the map (the index classes as ind2rgb takes them).
            Image map;
            if (!GetImage(env, in[1], fname, 2, kDouble, "An N x 3 double colour map", &map)) return STATUS_ERROR;
            if (map.channels != 1 || map.cols != 3 || map.rows < 1) {
                Scierror(999, "%s: Wrong size for input argument #2: An N x 3 double colour map expected.\n", fname);
                return STATUS_ERROR;
            }
            std::vector<unsigned char> lut(size_t(map.rows) * 3);
            const double *m = static_cast<const double *>(map.data);
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < map.rows; ++k) {
                    double v = m[size_t(c) * map.rows + k] * 255.0;
                    v = v > 0 ? (v < 255 ? v : 255) : 0;
                    lut[size_t(k) * 3 + c] = (unsigned char)(int(v + 0.5));
                }
            pixels.create(im.rows, im.cols, CV_8UC3);
            for (int r = 0; r < im.rows; ++r) {
                unsigned char *row = pixels.ptr<unsigned char>(r);
                for (int c = 0; c < im.cols; ++c) {
                    const size_t i = size_t(c) * im.rows + r;
                    double k = im.cls == kUInt8    ? double(static_cast<const uint8_t *>(im.data)[i])
                               : im.cls == kUInt16 ? double(static_cast<const uint16_t *>(im.data)[i])
                                                   : static_cast<const double *>(im.data)[i] - 1;
                    if (!(k >= 0 && k < map.rows && k == double(int64_t(k)))) {
                        Scierror(999, "%s: Wrong value for input argument #1: indices into the %d colours of the map expected.\n",
                                 fname, map.rows);
                        return STATUS_ERROR;
                    }
                    const unsigned char *rgb = &lut[size_t(k) * 3];
                    row[3 * c] = rgb[2], row[3 * c + 1] = rgb[1], row[3 * c + 2] = rgb[0];
                }
            }
        } else {
            if (im.channels == 4 && !format->alpha) {
                Scierror(999, "%s: The %s format holds no alpha plane: a grey or RGB image, or png, tif or webp, expected.\n",
                         fname, format->names[0]);
                return STATUS_ERROR;
            }
            std::vector<unsigned char> store;
            const Image bits = EightOrSixteenBits(im, format->sixteen_bits, &store);
            if (bits.channels == 4) {
                // R G B A planes: OpenCV wants B G R A.
                cv::Mat rgba = ToMat(bits, false);
                cv::cvtColor(rgba, pixels, cv::COLOR_RGBA2BGRA);
            } else {
                pixels = ToMat(bits);
            }
        }

        std::vector<int> params;
        if (format->encoder == std::string(".jpg")) params = {cv::IMWRITE_JPEG_QUALITY, quality};
        if (format->encoder == std::string(".webp")) params = {cv::IMWRITE_WEBP_QUALITY, quality > 0 ? quality : 1};
        std::vector<unsigned char> bytes;
        bool encoded = false;
        try {
            encoded = cv::imencode(format->encoder, pixels, bytes, params);
        } catch (const cv::Exception &e) {
            Scierror(999, "%s: The %s encoder refused the image: %s.\n", fname, format->names[0], e.err.c_str());
            return STATUS_ERROR;
        }
        if (!encoded) {
            Scierror(999, "%s: The %s encoder refused the image.\n", fname, format->names[0]);
            return STATUS_ERROR;
        }
        // Whole or not at all: a failure (a full disk) leaves no partial file
        // and an earlier file as it was.
        try {
            talmo::WriteWholeFile(path, bytes);
        } catch (const std::runtime_error &e) {
            Scierror(999, "%s: %s.\n", fname, e.what());
            return STATUS_ERROR;
        }
        return STATUS_OK;
    });
}
