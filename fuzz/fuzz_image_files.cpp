// libFuzzer target: structured TIFF files through core's reading path.  Each
// input is a recipe for a small TIFF: the fuzzer's first bytes choose its
// tags (size, samples, bits per sample, sample format, compression,
// photometric, planar configuration, rows per strip, page count) and how its
// strip offsets and byte counts lie, a cut point, and the rest are the strips'
// bytes.  The file is written, read back whole (ReadWholeFile) and decoded as
// imread decodes it (DecodeImage, PageCount, ReadPage).
//
// Checked besides the sanitizers: a decoded page has the size its tags give;
// a compression libtiff has no codec for never gives an image (it gave one
// of zeros); an uncompressed 8-bit grey page whose strips tell the truth
// decodes to its strips' bytes; the bytes read back are the bytes written.
//
// The seeds (fuzz/corpus_image_files) are recipes of valid files: grey and
// colour, uncompressed, PackBits, LZW and Deflate, one strip or several, one
// page or three.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <tiffio.h>

#include "files/file_checks.h"
#include "files/image_file.h"

namespace {

bool g_cut = false;  // the last file made was cut short

struct Reader {
    const uint8_t *data;
    size_t size, at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint16_t word() { return uint16_t(byte() | byte() << 8); }
};

// Values the decoders handle, with an occasional raw one.
const uint16_t kBits[] = {1, 2, 4, 8, 8, 8, 10, 12, 14, 16, 16, 24, 32, 64};
const uint16_t kCompressions[] = {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 32773, 32946, 34712, 34925, 50000, 50001, 99, 65000};

struct Page {
    uint32_t width, height, rows_per_strip;
    uint16_t spp, bps, compression, photometric, planar, format;
    int32_t offset_shift, count_shift;
    uint32_t strips() const {
        const uint32_t per_plane = (height + rows_per_strip - 1) / rows_per_strip;
        return planar == 2 ? per_plane * spp : per_plane;
    }
};

void put16(std::vector<uint8_t> &b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
}
void set32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

Page ReadPageRecipe(Reader &r) {
    Page p;
    p.width = 1 + r.byte() % 40;
    p.height = 1 + r.byte() % 40;
    p.spp = uint16_t(1 + r.byte() % 5);
    const uint8_t bits = r.byte();
    p.bps = bits < 240 ? kBits[bits % (sizeof kBits / sizeof *kBits)] : bits - 240;
    const uint8_t comp = r.byte();
    p.compression = comp < 250 ? kCompressions[comp % (sizeof kCompressions / sizeof *kCompressions)] : r.word();
    const uint8_t photo = r.byte();
    p.photometric = photo < 200 ? uint16_t(photo % 2 == 0 ? (p.spp >= 3 ? 2 : 1) : photo % 11) : photo;
    const uint8_t plan = r.byte();
    p.planar = plan < 200 ? uint16_t(1 + plan % 2) : plan;
    const uint8_t fmt = r.byte();
    p.format = fmt < 128 ? 1 : uint16_t(fmt % 5);
    p.rows_per_strip = 1 + r.byte() % p.height;
    const uint8_t lie = r.byte();
    p.offset_shift = lie < 224 ? 0 : int32_t(int8_t(r.byte())) * 16;
    p.count_shift = (lie & 3) == 3 ? int32_t(int8_t(r.byte())) : 0;
    return p;
}

// One IFD per page, each followed by its strip arrays and strips.
std::vector<uint8_t> MakeTiff(Reader &r, std::vector<Page> *pages) {
    const int count = 1 + r.byte() % 3;
    for (int k = 0; k < count; ++k) pages->push_back(ReadPageRecipe(r));
    const uint8_t cut = r.byte();
    g_cut = cut >= 240;
    std::vector<uint8_t> pixels(r.data + std::min(r.at, r.size), r.data + r.size);
    size_t used = 0;
    std::vector<uint8_t> b = {'I', 'I', 42, 0};
    put32(b, 8);
    for (size_t k = 0; k < pages->size(); ++k) {
        const Page &p = (*pages)[k];
        const uint32_t strips = p.strips();
        const uint32_t strip_rows = std::min(p.rows_per_strip, p.height);
        const uint64_t row_bytes = (uint64_t(p.width) * (p.planar == 2 ? 1 : p.spp) * p.bps + 7) / 8;
        const uint32_t strip_bytes = uint32_t(std::min<uint64_t>(row_bytes * strip_rows, 1 << 16));
        struct Tag {
            uint16_t tag, type;
            uint32_t count, value;
        };
        std::vector<Tag> tags = {{256, 4, 1, p.width},        {257, 4, 1, p.height},       {258, 3, 1, p.bps},
                                 {259, 3, 1, p.compression},  {262, 3, 1, p.photometric},  {273, 4, strips, 0},
                                 {277, 3, 1, p.spp},          {278, 4, 1, p.rows_per_strip}, {279, 4, strips, 0},
                                 {284, 3, 1, p.planar},       {339, 3, 1, p.format}};
        if (p.spp == 2 || p.spp == 4) tags.insert(tags.begin() + 10, Tag{338, 3, 1, 0});
        put16(b, uint16_t(tags.size()));
        // Strip offsets and byte counts: the value itself for one strip, the
        // offset of an array for several; both filled in below.
        size_t offsets_at = 0, counts_at = 0;
        for (const Tag &t : tags) {
            put16(b, t.tag);
            put16(b, t.type);
            put32(b, t.count);
            if (t.tag == 273) offsets_at = b.size();
            if (t.tag == 279) counts_at = b.size();
            if (t.type == 3) {
                put16(b, uint16_t(t.value));
                put16(b, 0);
            } else {
                put32(b, t.value);
            }
        }
        const size_t next_at = b.size();
        put32(b, 0);
        // Strip arrays (when more than one), then the strips.
        size_t offsets = offsets_at, counts = counts_at;
        if (strips > 1) {
            set32(b, offsets_at, uint32_t(b.size()));
            offsets = b.size();
            b.resize(b.size() + 4 * size_t(strips));
            set32(b, counts_at, uint32_t(b.size()));
            counts = b.size();
            b.resize(b.size() + 4 * size_t(strips));
        }
        for (uint32_t s = 0; s < strips; ++s) {
            set32(b, offsets + 4 * s, uint32_t(int64_t(b.size()) + p.offset_shift));
            set32(b, counts + 4 * s, uint32_t(int64_t(strip_bytes) + p.count_shift));
            for (uint32_t i = 0; i < strip_bytes; ++i)
                b.push_back(pixels.empty() ? uint8_t(i * 7) : pixels[used++ % pixels.size()]);
        }
        if (k + 1 < pages->size()) set32(b, next_at, uint32_t(b.size()));
    }
    // A cut: the file as a reader may find it while it is still being written.
    if (cut >= 240) b.resize(b.size() * (cut - 239) / 17);
    return b;
}

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // In memory where there is a tmpfs: every write is synced to its disk.
    const char *tmp = std::getenv("TMPDIR");
    const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : tmp && *tmp ? tmp : "/tmp";
    g_path = folder + "/fuzz_image_files." + std::to_string(::getpid()) + ".tif";
    TIFFSetWarningHandler(nullptr);
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Reader r{data, size};
    std::vector<Page> pages;
    const std::vector<uint8_t> tiff = MakeTiff(r, &pages);
    talmo::WriteWholeFile(g_path, tiff);
    const std::vector<unsigned char> bytes = talmo::ReadWholeFile(g_path, talmo::kMaxImageFileBytes);
    if (bytes != tiff) {
        std::fprintf(stderr, "fuzz_image_files: the bytes read back differ from those written\n");
        std::abort();
    }
    std::string why;
    const cv::Mat first = talmo::DecodeImage(bytes, cv::IMREAD_UNCHANGED, &why);
    const Page &p = pages[0];
    if (!first.empty()) {
        if (uint32_t(first.cols) != p.width || uint32_t(first.rows) != p.height) {
            std::fprintf(stderr, "fuzz_image_files: a %ux%u page decoded as %dx%d\n", p.width, p.height, first.cols,
                         first.rows);
            std::abort();
        }
        // The plain case: the strips are the pixels, row after row.
        if (!g_cut && p.compression == 1 && p.bps == 8 && p.spp == 1 && p.photometric == 1 && p.format == 1 &&
            p.offset_shift == 0 && p.count_shift == 0 && first.type() == CV_8UC1) {
            const size_t ifd_end = 8 + 2 + 12 * 11 + 4;
            const uint32_t strips = p.strips();
            const size_t start = ifd_end + (strips > 1 ? 8 * size_t(strips) : 0);
            for (int y = 0; y < first.rows; ++y)
                if (std::memcmp(first.ptr<uint8_t>(y), bytes.data() + start + size_t(y) * p.width, p.width) != 0) {
                    std::fprintf(stderr, "fuzz_image_files: row %d of a plain 8-bit grey page is not its bytes\n", y);
                    std::abort();
                }
        }
        if (!TIFFIsCODECConfigured(p.compression)) {
            std::fprintf(stderr, "fuzz_image_files: compression %u has no codec, yet an image came out\n",
                         p.compression);
            std::abort();
        }
    }
    const size_t count = talmo::PageCount(bytes);
    for (size_t k = 1; k < std::min<size_t>(count, 3); ++k) {
        const cv::Mat page = talmo::ReadPage(bytes, int(k), &why);
        if (!page.empty() && k < pages.size() && !TIFFIsCODECConfigured(pages[k].compression)) {
            std::fprintf(stderr, "fuzz_image_files: page %zu's compression %u has no codec, yet an image came out\n",
                         k + 1, pages[k].compression);
            std::abort();
        }
    }
    return 0;
}
