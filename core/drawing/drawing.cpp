#include "drawing/drawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <opencv2/imgproc.hpp>

#include "layout/pixel_loops.hpp"

namespace talmo {

namespace {

// Whole pixels; far-off positions are held where no sum of them overflows
// (anything beyond the image is cut off anyway).
inline int Round(double v) {
    constexpr double kFar = double(1 << 28);
    return int(std::lround(std::max(-kFar, std::min(kFar, v))));
}

template <typename T>
inline T Blend(T old, double colour, double a) {
    const double v = a * colour + (1 - a) * double(old);
    if constexpr (std::is_floating_point<T>::value)
        return T(v);
    else
        return RoundSaturate<T>(v);
}

template <typename T>
void CompositeT(cv::Mat &plane, const cv::Mat &cover, double colour, double opacity) {
    for (int r = 0; r < cover.rows; ++r) {
        const uint8_t *m = cover.ptr<uint8_t>(r);
        T *p = plane.ptr<T>(r);
        for (int c = 0; c < cover.cols; ++c) {
            if (!m[c]) continue;
            p[c] = m[c] == 255 && opacity == 1 ? Blend<T>(p[c], colour, 1.0)
                                                : Blend<T>(p[c], colour, opacity * m[c] / 255.0);
        }
    }
}

// Lays the paint over the pixels `mask` covers; the mask spans `box` of the image.
void Composite(Canvas &canvas, const cv::Mat &mask, const cv::Rect &box, const Paint &paint) {
    if (paint.opacity <= 0) return;
    cv::Mat cover;
    cv::transpose(mask, cover);  // the planes are the image's transposes
    const cv::Rect t(box.y, box.x, box.height, box.width);
    for (size_t p = 0; p < canvas.planes.size(); ++p) {
        cv::Mat plane = canvas.planes[p](t);
        switch (plane.depth()) {
            case CV_8U: CompositeT<uint8_t>(plane, cover, paint.colour[p], paint.opacity); break;
            case CV_16U: CompositeT<uint16_t>(plane, cover, paint.colour[p], paint.opacity); break;
            case CV_16S: CompositeT<int16_t>(plane, cover, paint.colour[p], paint.opacity); break;
            default: CompositeT<double>(plane, cover, paint.colour[p], paint.opacity); break;
        }
    }
}

// The part of the image a shape may touch: its points' extent and a margin.
cv::Rect Reach(double x0, double y0, double x1, double y1, double margin, const Canvas &canvas) {
    const double lo_x = std::floor(std::min(x0, x1) - margin), hi_x = std::ceil(std::max(x0, x1) + margin);
    const double lo_y = std::floor(std::min(y0, y1) - margin), hi_y = std::ceil(std::max(y0, y1) + margin);
    const int ax = int(std::max(0.0, lo_x)), ay = int(std::max(0.0, lo_y));
    const int bx = int(std::min(double(canvas.cols), hi_x + 1)), by = int(std::min(double(canvas.rows), hi_y + 1));
    return bx > ax && by > ay ? cv::Rect(ax, ay, bx - ax, by - ay) : cv::Rect();
}

// The polygon cut to the rows below `top`: the fill visits every row from the
// highest vertex down, so a vertex far above the image would cost a pass per
// row (2^28 of them at most).  Each edge keeps its part below the cut and the
// cut line joins the parts, which no row below it meets: the rows below are
// filled as before, their crossings rounded from the cut points.
std::vector<cv::Point> CutAbove(const std::vector<cv::Point> &in, int top) {
    std::vector<cv::Point> out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const cv::Point a = in[i], b = in[(i + 1) % n];
        const bool a_in = a.y >= top, b_in = b.y >= top;
        if (a_in) out.push_back(a);
        if (a_in != b_in) {
            const double t = double(top - a.y) / double(b.y - a.y);
            out.push_back(cv::Point(int(std::lround(a.x + t * (b.x - a.x))), top));
        }
    }
    return out;
}

}  // namespace

int MostEdgesAcrossARow(const std::vector<double> &pos, int rows) {
    std::vector<std::pair<int, int>> events;  // row, +1 where an edge begins, -1 past its end
    const size_t n = pos.size() / 2;
    events.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        int y0 = Round(pos[2 * i + 1]), y1 = Round(pos[2 * j + 1]);
        if (y0 == y1) continue;  // horizontal edges cross no row
        if (y0 > y1) std::swap(y0, y1);
        if (y0 >= rows) continue;
        events.push_back({y0, 1});
        events.push_back({std::min(y1, rows), -1});
    }
    std::sort(events.begin(), events.end());
    int across = 0, most = 0;
    for (const auto &e : events) most = std::max(most, across += e.second);
    return most;
}

void DrawShape(Canvas &canvas, ShapeKind kind, const std::vector<double> &pos, int line_width, const Paint &paint) {
    const int type = paint.smooth ? cv::LINE_AA : cv::LINE_8;
    cv::Rect box;
    cv::Mat mask;
    switch (kind) {
        case ShapeKind::Rectangle:
        case ShapeKind::FilledRectangle: {
            const int x = Round(pos[0]), y = Round(pos[1]), w = Round(pos[2]), h = Round(pos[3]);
            if (w <= 0 || h <= 0) return;
            if (kind == ShapeKind::Rectangle && w > 2 * line_width && h > 2 * line_width) {
                // The border lies inside the rectangle: four strips, so that
                // only the border's pixels are visited.
                const int lw = line_width;
                const double strips[4][4] = {{double(x), double(y), double(w), double(lw)},
                                             {double(x), double(y + h - lw), double(w), double(lw)},
                                             {double(x), double(y + lw), double(lw), double(h - 2 * lw)},
                                             {double(x + w - lw), double(y + lw), double(lw), double(h - 2 * lw)}};
                for (const auto &strip : strips)
                    DrawShape(canvas, ShapeKind::FilledRectangle, std::vector<double>(strip, strip + 4), lw, paint);
                return;
            }
            box = cv::Rect(x, y, w, h) & cv::Rect(0, 0, canvas.cols, canvas.rows);
            if (box.empty()) return;
            mask = cv::Mat(box.size(), CV_8U, cv::Scalar(255));
            break;
        }
        case ShapeKind::Line:
        case ShapeKind::Polygon:
        case ShapeKind::FilledPolygon: {
            double x0 = pos[0], x1 = pos[0], y0 = pos[1], y1 = pos[1];
            for (size_t i = 0; i + 1 < pos.size(); i += 2) {
                x0 = std::min(x0, pos[i]), x1 = std::max(x1, pos[i]);
                y0 = std::min(y0, pos[i + 1]), y1 = std::max(y1, pos[i + 1]);
            }
            box = Reach(x0, y0, x1, y1, line_width + 2, canvas);
            if (box.empty()) return;
            std::vector<cv::Point> points;
            for (size_t i = 0; i + 1 < pos.size(); i += 2)
                points.push_back(cv::Point(Round(pos[i]) - box.x, Round(pos[i + 1]) - box.y));
            mask = cv::Mat::zeros(box.size(), CV_8U);
            // Only far above the image: nearer polygons are OpenCV's own.
            constexpr int kFarAbove = 4096;
            if (kind == ShapeKind::FilledPolygon &&
                std::any_of(points.begin(), points.end(), [](const cv::Point &q) { return q.y < -kFarAbove; }))
                points = CutAbove(points, -kFarAbove / 2);
            const std::vector<std::vector<cv::Point>> polys{points};
            if (kind == ShapeKind::FilledPolygon)
                cv::fillPoly(mask, polys, cv::Scalar(255), type);
            else
                cv::polylines(mask, polys, kind == ShapeKind::Polygon, cv::Scalar(255), line_width, type);
            break;
        }
        case ShapeKind::Circle:
        case ShapeKind::FilledCircle: {
            const double r = pos[2];
            if (r < 0) return;
            box = Reach(pos[0], pos[1], pos[0], pos[1], r + line_width + 2, canvas);
            if (box.empty()) return;
            // OpenCV walks the whole circumference, 2^28 pixels at most: a
            // circle around the image is settled without it, the disc covering
            // every pixel and the ring none (their edges are all outside).
            const double cx = Round(pos[0]), cy = Round(pos[1]);
            double farthest = 0;
            for (double x : {double(box.x), double(box.x + box.width - 1)})
                for (double y : {double(box.y), double(box.y + box.height - 1)})
                    farthest = std::max(farthest, std::hypot(x - cx, y - cy));
            if (farthest + line_width + 4 < Round(r)) {
                if (kind == ShapeKind::Circle) return;
                mask = cv::Mat(box.size(), CV_8U, cv::Scalar(255));
                break;
            }
            mask = cv::Mat::zeros(box.size(), CV_8U);
            // A rim that crosses the image at a radius beyond this would be
            // walked in full (or drawn as a 72-sided polygon): each pixel of
            // the part seen takes its cover from its distance to the centre.
            constexpr int kWalkedRadius = 1 << 16;
            if (Round(r) > kWalkedRadius) {
                const double R = Round(r), half = line_width / 2.0;
                const bool filled = kind == ShapeKind::FilledCircle, smooth = paint.smooth;
                for (int y = 0; y < box.height; ++y) {
                    uint8_t *m = mask.ptr<uint8_t>(y);
                    for (int x = 0; x < box.width; ++x) {
                        const double d = std::hypot(box.x + x - cx, box.y + y - cy);
                        const double inside = filled ? R - d : half - std::abs(d - R);
                        const double cover = smooth ? std::max(0.0, std::min(1.0, inside + 0.5)) : inside >= 0 ? 1 : 0;
                        m[x] = uint8_t(std::lround(cover * 255));
                    }
                }
                break;
            }
            cv::circle(mask, cv::Point(Round(pos[0]) - box.x, Round(pos[1]) - box.y), Round(r), cv::Scalar(255),
                       kind == ShapeKind::FilledCircle ? cv::FILLED : line_width, type);
            break;
        }
    }
    Composite(canvas, mask, box, paint);
}

void DrawText(Canvas &canvas, double x, double y, const std::string &text, int font_size, const Paint &text_paint,
              const Paint &box_paint, Anchor anchor) {
    const int font = cv::FONT_HERSHEY_SIMPLEX;
    const int thickness = std::max(1, Round(font_size / 16.0));
    const double scale = cv::getFontScaleFromHeight(font, font_size, thickness);
    int baseline = 0;
    const cv::Size size = cv::getTextSize(text.empty() ? " " : text, font, scale, thickness, &baseline);
    const int margin = std::max(1, Round(font_size / 6.0));
    const int bw = size.width + 2 * margin, bh = size.height + baseline + 2 * margin;
    int bx = Round(x), by = Round(y);
    const int col = int(anchor) / 3, row = int(anchor) % 3;  // left/center/right, top/center/bottom
    bx -= col == 0 ? 0 : col == 1 ? bw / 2 : bw - 1;
    by -= row == 0 ? 0 : row == 1 ? bh / 2 : bh - 1;
    const cv::Rect whole(bx, by, bw, bh);
    const cv::Rect box = whole & cv::Rect(0, 0, canvas.cols, canvas.rows);
    if (box.empty()) return;
    if (box_paint.opacity > 0) Composite(canvas, cv::Mat(box.size(), CV_8U, cv::Scalar(255)), box, box_paint);
    // The glyphs are drawn over the whole box and cut to the visible part;
    // a box far larger than the image (a long text) only over that part,
    // with the strokes shifted and cut by OpenCV, so that no mask of the whole
    // text is made.
    if (double(whole.width) * whole.height <= double(1 << 24)) {
        cv::Mat glyphs = cv::Mat::zeros(whole.size(), CV_8U);
        cv::putText(glyphs, text, cv::Point(margin, margin + size.height), font, scale, cv::Scalar(255), thickness,
                    cv::LINE_AA);
        Composite(canvas, glyphs(cv::Rect(box.x - bx, box.y - by, box.width, box.height)), box, text_paint);
        return;
    }
    cv::Mat glyphs = cv::Mat::zeros(box.size(), CV_8U);
    cv::putText(glyphs, text, cv::Point(margin - (box.x - bx), margin + size.height - (box.y - by)), font, scale,
                cv::Scalar(255), thickness, cv::LINE_AA);
    Composite(canvas, glyphs, box, text_paint);
}

}  // namespace talmo
