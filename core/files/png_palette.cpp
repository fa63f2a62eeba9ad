#include "files/png_palette.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

namespace talmo {

namespace {

struct Header {
    png_uint_32 width = 0, height = 0;
    int colour_type = 0;
    png_colorp palette = nullptr;
    int entries = 0;
    png_bytep opacity = nullptr;
    int opacities = 0;
};

// libpng reports its errors by a long jump back to these two frames, which is
// why they hold nothing with a destructor; the caller owns every object.
struct Source {
    const std::vector<unsigned char> *bytes;
    size_t at;
};

void read_source(png_structp png, png_bytep data, png_size_t length) {
    Source *s = static_cast<Source *>(png_get_io_ptr(png));
    if (length > s->bytes->size() - s->at) png_error(png, "the PNG data end before the image does");
    std::memcpy(data, s->bytes->data() + s->at, length);
    s->at += length;
}

bool read_header(png_structp png, png_infop info, Source *source, Header *h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, read_source);
    png_read_info(png, info);
    h->width = png_get_image_width(png, info);
    h->height = png_get_image_height(png, info);
    h->colour_type = png_get_color_type(png, info);
    if (h->colour_type != PNG_COLOR_TYPE_PALETTE) return true;
    if (!png_get_PLTE(png, info, &h->palette, &h->entries)) h->entries = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS) && !png_get_tRNS(png, info, &h->opacity, &h->opacities, nullptr))
        h->opacities = 0;
    // Indices of 1, 2 or 4 bits, one a byte; every pass of an interlaced file.
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool read_rows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reading() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

}  // namespace

bool ReadPalettePng(const std::vector<unsigned char> &bytes, PaletteImage *out) {
    Reading r;
    Source source{&bytes, 0};
    // Quiet: the caller reports a file that is not a palette PNG.  The error
    // handler jumps itself, or libpng's own would print before jumping.
    r.png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
        [](png_structp, png_const_charp) {});
    if (!r.png) throw std::bad_alloc();
    r.info = png_create_info_struct(r.png);
    if (!r.info) throw std::bad_alloc();
    Header h;
    if (!read_header(r.png, r.info, &source, &h) || h.colour_type != PNG_COLOR_TYPE_PALETTE || h.entries <= 0)
        return false;
    if (uint64_t(h.width) * h.height > uint64_t(INT_MAX)) throw std::bad_alloc();
    cv::Mat indices(int(h.height), int(h.width), CV_8UC1);
    std::vector<png_bytep> rows(h.height);
    for (png_uint_32 y = 0; y < h.height; ++y) rows[y] = indices.ptr<png_byte>(int(y));
    if (!read_rows(r.png, rows.data())) return false;

    cv::Mat map(h.entries, 3, CV_64FC1);
    for (int k = 0; k < h.entries; ++k) {
        map.at<double>(k, 0) = h.palette[k].red / 255.0;
        map.at<double>(k, 1) = h.palette[k].green / 255.0;
        map.at<double>(k, 2) = h.palette[k].blue / 255.0;
    }
    cv::Mat alpha;
    if (h.opacities > 0) {
        // Entries past the tRNS chunk's, and indices past the palette, are opaque.
        png_byte opacity[256];
        for (int k = 0; k < 256; ++k) opacity[k] = k < h.opacities ? h.opacity[k] : 255;
        alpha.create(indices.size(), CV_8UC1);
        for (int y = 0; y < indices.rows; ++y) {
            const png_byte *in = indices.ptr<png_byte>(y);
            png_byte *o = alpha.ptr<png_byte>(y);
            for (int x = 0; x < indices.cols; ++x) o[x] = opacity[in[x]];
        }
    }
    out->indices = indices;
    out->map = map;
    out->alpha = alpha;
    return true;
}

}  // namespace talmo
