// Writes the seed corpus: one valid call of every primitive, and the short
// sequences that reach the stateful primitives' second steps.
#include <cstdio>
#include <string>

#include "fuzz_format.h"

using fuzzfmt::Writer;
namespace fin = talmo_primitives::fin;

namespace {

void save(const std::string &dir, const std::string &name, const Writer &w) {
    std::string path = dir + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return;
    }
    std::fwrite(w.bytes.data(), 1, w.bytes.size(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-dir\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    Writer w;
    auto seed = [&](const std::string &name) {
        save(dir, name, w);
        w = Writer();
    };

    w.call(fin::int_test, 0, 1), w.rgb(4, 4, 0, 9), seed("01_talmotest");
    w.call(fin::int_talmo_init, 0, 1), w.word("t"), seed("02_talmo_init");
    w.call(fin::int_imread, 1, 1), w.word("a.png"), seed("03_imread");
    w.call(fin::int_imwrite, 1, 2), w.rgb(6, 8, 3, 7), w.word("x.jpg"), seed("04_int_imwrite");
    w.call(fin::int_imfinfo, 1, 1), w.word("a.png"), seed("05_imfinfo");
    w.call(fin::int_aviinfo, 1, 1), w.word("v.avi"), seed("06_aviinfo");
    w.call(fin::int_aviopen, 1, 1), w.word("v.avi"), seed("07_aviopen");
    w.call(fin::int_camopen, 1, 1), w.scalar(0), seed("08_camopen");
    w.call(fin::int_avifile, 1, 2), w.word("w.avi"), w.column2(32, 24), seed("09_avifile");
    w.call(fin::int_aviopen, 1, 1), w.word("v.avi"), w.call(fin::int_aviclose, 0, 1), w.scalar(1), seed("10_aviclose");
    w.call(fin::int_aviopen, 1, 1), w.word("v.avi"), w.call(fin::int_avicloseall, 0, 0), seed("11_avicloseall");
    w.call(fin::int_aviopen, 1, 1), w.word("v.avi"), w.call(fin::int_avilistopened, 1, 0), seed("12_avilistopened");
    w.call(fin::int_aviopen, 1, 1), w.word("v.avi"), w.call(fin::int_avireadframe, 1, 1), w.scalar(1), w.call(fin::int_avireadframe, 1, 2), w.scalar(1), w.scalar(3),
        seed("13_avireadframe");
    w.call(fin::int_avifile, 1, 3), w.word("w.avi"), w.column2(32, 24), w.scalar(10), w.call(fin::int_addframe, 1, 2), w.scalar(1),
        w.rgb(6, 8, 10, 3), w.call(fin::int_addframe, 1, 2), w.scalar(1), w.rgb(10, 10, 0, 1), w.call(fin::int_aviclose, 0, 1), w.scalar(1),
        seed("14_addframe");
    w.call(fin::int_imresize, 1, 3), w.rgb(5, 7, 0, 5), w.scalar(0.5), w.word("bilinear"), seed("15_int_imresize");
    w.call(fin::int_imresize, 1, 2), w.grey(5, 7, 0, 5), w.row2(10, 20), seed("15_int_imresize_size");
    w.call(fin::int_imabsdiff, 1, 2), w.rgb(5, 6, 0, 5), w.rgb(5, 6, 9, 3), seed("16_int_imabsdiff");
    w.call(fin::int_imadd, 1, 2), w.rgb(5, 6, 0, 5), w.scalar(10), seed("17_int_imadd");
    w.call(fin::int_imsubtract, 1, 2), w.grey(5, 6, 0, 5), w.grey(5, 6, 2, 1), seed("18_int_imsubtract");
    w.call(fin::int_immultiply, 1, 2), w.rgb(5, 6, 0, 5), w.scalar(0.5), seed("19_int_immultiply");
    w.call(fin::int_imdivide, 1, 2), w.grey(5, 6, 0, 5), w.scalar(2), seed("20_int_imdivide");
    w.call(fin::int_imfilter, 1, 2), w.grey(8, 8, 0, 7), w.real_ramp(3, 3, 0.1, 0.0), seed("21_imfilter");
    w.call(fin::int_filter2, 1, 2), w.real_ramp(3, 3, 0.1, 0.0), w.grey(8, 8, 0, 7), seed("22_filter2");
    w.call(fin::int_mat2utfimg, 1, 1), w.rgb(2, 3, 0, 60), seed("23_mat2utfimg");
    w.call(fin::int_canny, 1, 4), w.grey(10, 10, 0, 25), w.scalar(50), w.scalar(150), w.scalar(3), seed("24_int_canny");
    w.call(fin::int_sobel, 2, 4), w.grey(10, 10, 0, 25), w.scalar(1), w.scalar(0), w.scalar(0.2), seed("25_int_sobel");
    w.call(fin::int_cvtcolor, 1, 2), w.real_hyper(4, 5, 3, 0.0, 0.01), w.word("rgb2hsv"), seed("26_int_cvtcolor");
    w.call(fin::int_ind2rgb, 1, 2), w.integer_ramp(3, 4, 0, 1, 1), w.real_ramp(4, 3, 0.0, 0.1), seed("27_ind2rgb");
    w.call(fin::int_detectobjects, 1, 2), w.rgb(10, 10, 0, 3), w.word("haarcascade_frontalface_default.xml"), seed("28_detectobjects");
    w.call(fin::int_camshift, 1, 2), w.rgb(10, 10, 0, 37), w.vector4(2, 2, 5, 5), w.call(fin::int_camshift, 1, 1), w.rgb(10, 10, 5, 37),
        seed("29_camshift");
    w.call(fin::int_meanshift, 1, 2), w.rgb(10, 10, 0, 37), w.vector4(2, 2, 5, 5), w.call(fin::int_meanshift, 1, 1), w.rgb(10, 10, 5, 37),
        seed("30_meanshift");
    w.call(fin::int_detectforeground, 1, 2), w.rgb(8, 8, 0, 3), w.word("GMM"), w.call(fin::int_detectforeground, 1, 1), w.rgb(8, 8, 1, 3), seed("31_detectforeground");
    w.call(fin::int_impyramid, 1, 2), w.rgb(5, 7, 0, 3), w.word("reduce"), seed("32_impyramid");
    return 0;
}
