// Kernel filtering: imfilter and filter2 are one procedure; the table below names
// where they part (argument order, the depth filtered in, the result's type).
#include <new>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

struct FilterVariant {
    int image_pos;   // argument that holds the image
    int kernel_pos;  // argument that holds the kernel
    // imfilter: the result has the image's type, and 8U, 16U and 32F images are filtered
    // in their own depth.  filter2: always filtered in 32F, the result always real.
    bool keeps_type;
};

const FilterVariant kImfilter = {1, 2, true};
const FilterVariant kFilter2 = {2, 1, false};

// The kernel matrix; false when its memory cannot be had.
bool CreateKernel(cv::Mat &kernel, int rows, int cols) {
    try {
        kernel.create(rows, cols, CV_32FC1);
    } catch (const cv::Exception &e) {
        if (e.code != cv::Error::StsNoMem) throw;
        return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool FiltersInOwnDepth(int depth) {
    return depth == IPL_DEPTH_8U || depth == IPL_DEPTH_16U || depth == IPL_DEPTH_32F;
}

// The old filter's call: the kernel as given (a correlation, neither flipped nor
// normalised), centred, with the border replicated.
void Filter(const IplImage *source, IplImage *destination, const cv::Mat &kernel) {
    cv::Mat s = cv::cvarrToMat(source), d = cv::cvarrToMat(destination);
    cv::filter2D(s, d, d.depth(), kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
}

int Filtering(char *fname, const FilterVariant &variant) {
    TALMO_CHECK_COUNTS(fname, 2, 2, 1, 1);
    return TalmoGuarded(fname, [&]() -> int {
        // Both conversions first, in argument order, before either is tested.
        ImagePtr first(Mat2IplImg(1));
        ImagePtr second(Mat2IplImg(2));
        ImagePtr &image = variant.image_pos == 1 ? first : second;
        ImagePtr &kernel_image = variant.kernel_pos == 1 ? first : second;
        if (!image) {
            Scierror(999, "%s: Internal error for getting the image data.\r\n", fname);
            return -1;
        }
        if (!kernel_image) {
            Scierror(999, "%s: Internal error for getting the src_filter data.\r\n", fname);
            return -1;
        }
        if (kernel_image->nChannels != 1) {
            Scierror(999, "%s: The kernel must be 2D matrix.\r\n", fname);
            return -1;
        }
        cv::Mat kernel;
        if (!CreateKernel(kernel, kernel_image->height, kernel_image->width)) {
            Scierror(999, "%s: Internal error for allocating memory for the kernel.\r\n", fname);
            return -1;
        }
        cv::cvarrToMat(kernel_image.get()).convertTo(kernel, CV_32FC1, 1.0, 0.0);

        CvSize size = cvGetSize(image.get());
        int channels = image->nChannels;
        ImagePtr output;
        if (variant.keeps_type) {
            output = NewImage(size, image->depth, channels);
            if (!output) {
                Scierror(999, "%s: Internal error for allocating memory for the output image.\r\n", fname);
                return -1;
            }
        }
        if (variant.keeps_type && FiltersInOwnDepth(image->depth)) {
            Filter(image.get(), output.get(), kernel);
        } else {
            // Through single precision; filter2's output is made here, with the working images.
            ImagePtr work_in = ConvertedImage(image, IPL_DEPTH_32F);
            ImagePtr work_out = work_in ? NewImage(size, IPL_DEPTH_32F, channels) : nullptr;
            if (work_out && !output) output = NewImage(size, IPL_DEPTH_64F, channels);
            if (!work_in || !work_out || !output) {
                Scierror(999, "%s: Internal error for allocating memory for images.\r\n", fname);
                return -1;
            }
            Filter(work_in.get(), work_out.get(), kernel);
            ConvertImage(work_out.get(), output.get());  // to doubles this only widens: no clamping
        }
        IplImg2Mat(output.get(), Rhs + 1);
        LhsVar(1) = Rhs + 1;
        return 0;
    });
}

}  // namespace

// out = imfilter(image, kernel)   out has the image's type
extern "C" int int_imfilter(char *fname) { return Filtering(fname, kImfilter); }

// out = filter2(kernel, image)   out is real
extern "C" int int_filter2(char *fname) { return Filtering(fname, kFilter2); }
