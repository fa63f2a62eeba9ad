// Shapes and text drawn into an image with OpenCV's drawing functions.  Each
// shape is drawn as a coverage mask (0 to 255) over its bounding box, then its
// colour is laid over the pixels the mask covers, with the opacity given: one
// way for every class, antialiased edges included.
//
// The image comes as its colour planes (R, G, B), each seen as the transpose
// of the image (columns x rows), which is how a column-major plane looks to a
// row-major Mat; positions are the image's own (x along a row, y down).
#ifndef TALMO_CORE_DRAWING_HPP
#define TALMO_CORE_DRAWING_HPP

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace talmo {

enum class ShapeKind { Rectangle, FilledRectangle, Line, Polygon, FilledPolygon, Circle, FilledCircle };

struct Canvas {
    std::vector<cv::Mat> planes;  // CV_8U, CV_16U, CV_16S or CV_64F, each cols x rows
    int rows = 0, cols = 0;
};

struct Paint {
    double colour[3] = {0, 0, 0};  // in the image's class range
    double opacity = 1;
    bool smooth = true;  // antialiased edges
};

// One shape, from 0-based coordinates: Rectangle/FilledRectangle x y w h
// (pixels x .. x+w-1), Line x1 y1 x2 y2 ... (a polyline), Polygon x1 y1 ...,
// Circle x y r.  A rectangle's border of line_width pixels lies inside it.
void DrawShape(Canvas &canvas, ShapeKind kind, const std::vector<double> &pos, int line_width, const Paint &paint);

// OpenCV fills a polygon row by row, keeping the edges that cross the row in
// a list it re-sorts by bubble sort: the time grows with the square of the
// edges across one row (self-crossing polygons of many vertices take minutes),
// not with the polygon's size.  A filled polygon is accepted with at most this
// many edges across any row above the image's bottom (a simple polygon has a
// handful, whatever its vertices).
constexpr int kMostPolygonEdgesPerRow = 2000;
// The most edges of the polygon x1 y1 x2 y2 ... (0-based, closed) that cross
// one row above `rows`, counted as the fill counts them.
int MostEdgesAcrossARow(const std::vector<double> &pos, int rows);

enum class Anchor { LeftTop, LeftCenter, LeftBottom, CenterTop, Center, CenterBottom, RightTop, RightCenter, RightBottom };

// Text in a box; (x, y) is the box's anchor point, 0-based.  font_size is the
// height of capital letters in pixels; box_opacity 0 draws no box.
void DrawText(Canvas &canvas, double x, double y, const std::string &text, int font_size, const Paint &text_paint,
              const Paint &box_paint, Anchor anchor);

}  // namespace talmo

#endif
