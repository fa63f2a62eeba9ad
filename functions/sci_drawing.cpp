// insertShape and insertText: a new RGB image of the input's class with shapes
// or text drawn in; the input is untouched.  Drawing is in core/drawing/.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gateways.hpp"
#include "image_args.hpp"
#include "layout/pixel_loops.hpp"
#include "drawing/drawing.hpp"
#include "text/utf8.hpp"

using namespace talmo_user;

namespace {

// Boolean images are left out, so they are refused. kDrawWhat is the wording users see for this
// set, so the two have to change together.
const ClassSet kDrawClasses = kUInt8 | kUInt16 | kInt16 | kDouble;
const char *const kDrawWhat = "A uint8, uint16, int16 or double image";

// The rgb values are fractions of the image class's range, not pixel values; GetColours scales
// them.
struct NamedColour {
    const char *name, *short_name;
    double rgb[3];
};
// Names are compared after lowering the user's text, so entries here must be lower case. Black
// takes "k" because "b" is blue.
const NamedColour kColours[] = {
    {"blue", "b", {0, 0, 1}},    {"green", "g", {0, 1, 0}},   {"red", "r", {1, 0, 0}},
    {"cyan", "c", {0, 1, 1}},    {"magenta", "m", {1, 0, 1}}, {"yellow", "y", {1, 1, 0}},
    {"black", "k", {0, 0, 0}},   {"white", "w", {1, 1, 1}},
};

// Colours, one per shape or one for all: names ("yellow", "y"), a string
// vector of names, or rows of [R G B] in the image's class range.
bool GetColours(scilabEnv env, scilabVar var, const char *fname, int pos, PixelClass cls, size_t count,
                std::vector<Paint> *paints) {
    // Both input forms are first turned into rows of three numbers in the class's range, then
    // handed out to the shapes. *paints must already hold count elements, because they are filled
    // by index and never added.
    double lo, hi;
    ClassRange(cls, &lo, &hi);
    std::vector<std::vector<double>> rows;
    const int type = scilab_getType(env, var);
    if (type == sci_strings) {
        wchar_t **names = nullptr;
        const int n = scilab_getSize(env, var);
        // On failure names stays null, the loop is skipped, and the empty rows lead to the general
        // type message below.
        if (n < 1 || scilab_getStringArray(env, var, &names) != STATUS_OK) names = nullptr;
        for (int i = 0; names && i < n; ++i) {
            // Lowering the text first lets "Yellow", "YELLOW" and "Y" all match.
            const std::string s = Lower(talmo::EncodeUtf8(names[i]));
            const NamedColour *found = nullptr;
            for (const NamedColour &c : kColours)
                if (s == c.name || s == c.short_name) found = &c;
            if (!found) {
                Scierror(999,
                         "%s: Wrong value for input argument #%d: A colour name (\"blue\", \"green\", \"red\", \"cyan\", "
                         "\"magenta\", \"yellow\", \"black\", \"white\" or their first letter, \"k\" for black) "
                         "expected.\n",
                         fname, pos);
                return false;
            }
            // Maps 0 to the low end of the range and 1 to the high end. In a range of 0 to 255,
            // yellow {1, 1, 0} becomes {255, 255, 0}.
            rows.push_back({lo + found->rgb[0] * (hi - lo), lo + found->rgb[1] * (hi - lo), lo + found->rgb[2] * (hi - lo)});
        }
    } else if (type == sci_matrix && !scilab_isComplex(env, var)) {
        int *dims = nullptr;
        double *d = nullptr;
        // Exactly three columns are needed, so a 3 x 1 column is refused. The numbers are used as
        // given, without a range check here.
        if (scilab_getDimArray(env, var, &dims) == 2 && dims[1] == 3 && dims[0] >= 1 &&
            scilab_getDoubleArray(env, var, &d) == STATUS_OK) {
            // Scilab stores matrices by columns: with two rows, the first colour is d[0], d[2],
            // d[4].
            for (int i = 0; i < dims[0]; ++i) rows.push_back({d[i], d[i + dims[0]], d[i + 2 * dims[0]]});
        }
    }
    if (rows.empty()) {
        Scierror(999, "%s: Wrong type for input argument #%d: A colour name, a vector of names or rows of [R G B] expected.\n",
                 fname, pos);
        return false;
    }
    // With no shapes at all, a single colour still passes and is simply not used, while two
    // colours are refused.
    if (rows.size() != 1 && rows.size() != count) {
        Scierror(999, "%s: Wrong size for input argument #%d: One colour or one per shape (%d) expected.\n", fname, pos,
                 int(count));
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        // A single row serves every shape. Only the colour is written, so opacity and smoothing
        // set by other options survive whatever the option order.
        const std::vector<double> &c = rows[rows.size() == 1 ? 0 : i];
        for (int k = 0; k < 3; ++k) (*paints)[i].colour[k] = c[size_t(k)];
    }
    return true;
}

// Accepts both ends of the interval and refuses NaN. *v is overwritten even when the value is
// refused, which is why callers read into a local variable and copy it on only after success.
bool GetUnitValue(scilabEnv env, scilabVar var, const char *fname, int pos, double *v) {
    if (!GetRealScalar(env, var, fname, pos, v)) return false;
    if (*v >= 0 && *v <= 1) return true;
    Scierror(999, "%s: Wrong value for input argument #%d: A value in [0, 1] expected.\n", fname, pos);
    return false;
}

// Reads a double and converts it only after the range and whole-number tests, so 2.5 is refused
// rather than cut to 2. *v changes only on success, which lets callers pass a variable that
// already holds the default.
bool GetPositiveInt(scilabEnv env, scilabVar var, const char *fname, int pos, int top, int *v) {
    double d;
    if (!GetRealScalar(env, var, fname, pos, &d)) return false;
    if (d >= 1 && d <= top && d == std::floor(d)) {
        *v = int(d);
        return true;
    }
    Scierror(999, "%s: Wrong value for input argument #%d: An integer from 1 to %d expected.\n", fname, pos, top);
    return false;
}

// Accepts only a Scilab boolean scalar: the number 1 is refused, so %t or %f must be written.
bool GetFlag(scilabEnv env, scilabVar var, const char *fname, int pos, bool *v) {
    int b = 0;
    if (scilab_getType(env, var) != sci_boolean || !scilab_isScalar(env, var) ||
        scilab_getBoolean(env, var, &b) != STATUS_OK) {
        Scierror(999, "%s: Wrong type for input argument #%d: A boolean expected.\n", fname, pos);
        return false;
    }
    *v = b != 0;
    return true;
}

// Rows of positions: a real matrix, `count` rows of `width` numbers.
bool GetPositions(scilabEnv env, scilabVar var, const char *fname, int pos, const char *what, int *count, int *width,
                  const double **data) {
    // On success, column k of row i is at (*data)[i + k * *count], because the storage is by
    // columns. The width is handed back unchecked, since the callers know how many numbers their
    // rows need. An empty matrix passes with a count of 0.
    int *dims = nullptr;
    double *d = nullptr;
    if (scilab_getType(env, var) != sci_matrix || scilab_isComplex(env, var) || scilab_getDimArray(env, var, &dims) != 2 ||
        scilab_getDoubleArray(env, var, &d) != STATUS_OK) {
        Scierror(999, "%s: Wrong type for input argument #%d: %s expected.\n", fname, pos, what);
        return false;
    }
    *count = dims[0];
    *width = dims[1];
    *data = d;
    // NaN and infinities are stopped here because the callers go on to do arithmetic and drawing
    // with these numbers. This runs before the callers' width test, so a matrix with both problems
    // is reported for its values first.
    for (int i = 0; i < dims[0] * dims[1]; ++i) {
        if (!std::isfinite(d[i])) {
            Scierror(999, "%s: Wrong value for input argument #%d: Finite positions expected.\n", fname, pos);
            return false;
        }
    }
    return true;
}

// The result: the input's class, always three planes (a grey input's plane
// repeated, as MATLAB makes it RGB), seen as the drawing code wants it.
bool NewCanvas(scilabEnv env, const char *fname, const Image &im, scilabVar *out, Canvas *canvas) {
    // The canvas is the output variable's own memory, so shapes are drawn straight into the result
    // and no copy back is needed.
    void *data = CreateImage(env, fname, im.cls, im.rows, im.cols, 3, out);
    if (!data) return false;
    // Counted in bytes, so one memcpy serves every class.
    const size_t plane = im.pixels() * ElementBytes(im.cls);
    // The copy is most of the cost: split over OpenCV's threads.
    ParallelRuns(3 * plane, [&](size_t begin, size_t end) {
        // A thread's byte range can cross plane borders, so each pass copies at most to the end of
        // the current plane. With planes of 100 bytes, the range 150 to 250 is copied as 50 bytes
        // of plane 1 and then 50 of plane 2. For a grey input the source offset stays within its
        // only plane. An empty range skips the loop, so an empty image never reaches the division
        // by plane.
        while (begin < end) {
            const size_t p = begin / plane, at = begin % plane, len = std::min(end - begin, plane - at);
            std::memcpy(static_cast<char *>(data) + begin,
                        static_cast<const char *>(im.data) + (im.channels == 3 ? p * plane : 0) + at, len);
            begin += len;
        }
    });
    // Only the description is copied: it is pointed at the new data and given three channels, so
    // the plane views refer to the output and never to the input.
    Image result = im;
    result.channels = 3;
    result.data = data;
    canvas->rows = im.rows;
    canvas->cols = im.cols;
    // Planes are appended, so the canvas must come in without any.
    for (int p = 0; p < 3; ++p) canvas->planes.push_back(PlaneView(result, p));
    return true;
}

// Both drawing functions take the image as their first argument, so the position in the messages
// is fixed at 1.
bool GetDrawImage(scilabEnv env, scilabVar var, const char *fname, Image *im) {
    return GetImage(env, var, fname, 1, kDrawClasses, kDrawWhat, im) &&
           CheckChannels(fname, 1, *im, Channels(1) | Channels(3), "An H x W grey or H x W x 3 RGB image");
}

}  // namespace

// out = insertShape(im, shape, position, "Color", c, "LineWidth", w, "Opacity", o, "SmoothEdges", tf)
//   shape "Rectangle" | "FilledRectangle" [x y w h], "Line" [x1 y1 x2 y2 ...], "Polygon" |
//   "FilledPolygon" [x1 y1 x2 y2 x3 y3 ...], "Circle" | "FilledCircle" [x y r]; one shape a row
TALMO_GATEWAY(sci_insertShape) {
    const char *fname = "insertShape";
    return Guarded(fname, [&]() -> int {
        // Eleven inputs are the three required ones and four name/value pairs. "ShapeColor" is a
        // second name for "Color" and gets no extra room.
        if (!CheckInputCount(fname, nin, 3, 11) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetDrawImage(env, in[0], fname, &im)) return STATUS_ERROR;
        std::string shape;
        if (!GetString(env, in[1], fname, 2, &shape)) return STATUS_ERROR;
        struct Kind {
            const char *name;
            ShapeKind kind;
            int width, min_width;  // numbers per row: exactly `width`, or an even count >= min_width
            bool filled;
        };
        // A width of 0 marks the shapes with a free number of points, for which min_width applies:
        // 4 numbers make a line of two points and 6 a triangle. Names are in lower case because
        // the user's text is lowered before comparing.
        static const Kind kinds[] = {
            {"rectangle", ShapeKind::Rectangle, 4, 0, false},     {"filledrectangle", ShapeKind::FilledRectangle, 4, 0, true},
            {"line", ShapeKind::Line, 0, 4, false},               {"polygon", ShapeKind::Polygon, 0, 6, false},
            {"filledpolygon", ShapeKind::FilledPolygon, 0, 6, true}, {"circle", ShapeKind::Circle, 3, 0, false},
            {"filledcircle", ShapeKind::FilledCircle, 3, 0, true},
        };
        const Kind *kind = nullptr;
        for (const Kind &k : kinds)
            if (Lower(shape) == k.name) kind = &k;
        if (!kind) {
            Scierror(999,
                     "%s: Wrong value for input argument #%d: \"Rectangle\", \"FilledRectangle\", \"Line\", \"Polygon\", "
                     "\"FilledPolygon\", \"Circle\" or \"FilledCircle\" expected.\n",
                     fname, 2);
            return STATUS_ERROR;
        }
        // The same wording serves both the type error in GetPositions and the size error below.
        const char *what = kind->width == 4   ? "Rows of [x y width height]"
                           : kind->width == 3 ? "Rows of [x y radius]"
                           : kind->min_width == 4 ? "Rows of [x1 y1 x2 y2 ...]"
                                                  : "Rows of [x1 y1 x2 y2 x3 y3 ...]";
        int count = 0, width = 0;
        const double *pos = nullptr;
        if (!GetPositions(env, in[2], fname, 3, what, &count, &width, &pos)) return STATUS_ERROR;
        // A polygon row of 8 numbers fits, 7 fails for being odd and 4 for being too short. A
        // rectangle needs exactly 4.
        const bool fits = kind->width ? width == kind->width : width >= kind->min_width && width % 2 == 0;
        // Without rows the width means nothing, so an empty matrix of any width is accepted and
        // the result is the image with nothing drawn.
        if (count > 0 && !fits) {
            Scierror(999, "%s: Wrong size for input argument #%d: %s expected.\n", fname, 3, what);
            return STATUS_ERROR;
        }

        // A filled polygon's cost is settled before anything is made.
        if (kind->kind == ShapeKind::FilledPolygon)
            for (int i = 0; i < count; ++i) {
                // Every number in a polygon row is a coordinate, so all of them are shifted to
                // 0-based, giving the same points as the drawing loop below.
                std::vector<double> row(static_cast<size_t>(width));
                for (int k = 0; k < width; ++k) row[size_t(k)] = pos[i + k * count] - 1;
                // The count depends on the image height as well as the points. One polygon over
                // the limit refuses the whole call, and its row is reported 1-based.
                const int across = MostEdgesAcrossARow(row, im.rows);
                if (across > kMostPolygonEdgesPerRow) {
                    Scierror(999,
                             "%s: Wrong value for input argument #%d: polygon %d has %d edges across one row of the "
                             "image; at most %d expected.\n",
                             fname, 3, i + 1, across, kMostPolygonEdgesPerRow);
                    return STATUS_ERROR;
                }
            }
        // One Paint per shape, so each can have its own colour. Defaults go in before the options
        // are read and are then overwritten by what the user gives.
        std::vector<Paint> paints(static_cast<size_t>(count));
        for (Paint &p : paints) p.opacity = kind->filled ? 0.6 : 1;
        double lo, hi;
        ClassRange(im.cls, &lo, &hi);
        for (Paint &p : paints) p.colour[0] = hi, p.colour[1] = hi, p.colour[2] = lo;  // yellow
        int line_width = 1;
        // Parsing starts after the three required inputs. at is the position of the value, so an
        // unknown name is reported at at - 1.
        const bool options_ok = ForEachOption(env, in, nin, 3, fname, [&](const std::string &name, scilabVar v, int at) {
            if (name == "color" || name == "shapecolor") return GetColours(env, v, fname, at, im.cls, size_t(count), &paints);
            if (name == "linewidth") return GetPositiveInt(env, v, fname, at, 1000, &line_width);
            if (name == "opacity") {
                // Read into a local so that a refused value never reaches the paints. The range is
                // checked for unfilled shapes too, although their opacity is set back to 1
                // afterwards.
                double o;
                if (!GetUnitValue(env, v, fname, at, &o)) return false;
                for (Paint &p : paints) p.opacity = o;
                return true;
            }
            if (name == "smoothedges") {
                // One flag serves all shapes. If the option is absent, smooth keeps the default
                // that Paint gives it.
                bool s;
                if (!GetFlag(env, v, fname, at, &s)) return false;
                for (Paint &p : paints) p.smooth = s;
                return true;
            }
            Scierror(999,
                     "%s: Wrong value for input argument #%d: \"Color\", \"LineWidth\", \"Opacity\" or \"SmoothEdges\" "
                     "expected.\n",
                     fname, at - 1);
            return false;
        });
        if (!options_ok) return STATUS_ERROR;
        // Opacity is for filled shapes; lines and borders are opaque.
        if (!kind->filled)
            for (Paint &p : paints) p.opacity = 1;

        // The output is created only after every argument has been accepted, so a refused call
        // does not copy the image first.
        Canvas canvas;
        if (!NewCanvas(env, fname, im, &out[0], &canvas)) return STATUS_ERROR;
        // Shapes are drawn in row order, so where they overlap a later row lies over an earlier
        // one.
        for (int i = 0; i < count; ++i) {
            // A copy is needed because the coordinates are shifted below and the input matrix must
            // stay unchanged.
            std::vector<double> row(static_cast<size_t>(width));
            for (int k = 0; k < width; ++k) row[size_t(k)] = pos[i + k * count];
            // 1-based x, y (radii and sizes stay as they are)
            const int points = kind->width ? 1 : width / 2;
            // Fixed-width shapes have one point at the front: the rectangle [10 20 30 40] becomes
            // [9 19 30 40], and a circle's radius is left alone. In lines and polygons every pair
            // is a point, so a row of 6 numbers has three pairs shifted.
            for (int k = 0; k < points; ++k) row[size_t(2 * k)] -= 1, row[size_t(2 * k + 1)] -= 1;
            DrawShape(canvas, kind->kind, row, line_width, paints[size_t(i)]);
        }
        return STATUS_OK;
    });
}

// out = insertText(im, position, text, "FontSize", s, "TextColor", c, "BoxColor", c,
//                  "BoxOpacity", o, "AnchorPoint", a)
//   position rows of [x y]; text a string, a vector of strings (one per row) or numbers
TALMO_GATEWAY(sci_insertText) {
    const char *fname = "insertText";
    return Guarded(fname, [&]() -> int {
        // Thirteen inputs are the three required ones and five name/value pairs.
        if (!CheckInputCount(fname, nin, 3, 13) || !CheckOutputCount(fname, nout, 1, 1)) return STATUS_ERROR;
        Image im;
        if (!GetDrawImage(env, in[0], fname, &im)) return STATUS_ERROR;
        int count = 0, width = 0;
        const double *pos = nullptr;
        if (!GetPositions(env, in[1], fname, 2, "Rows of [x y]", &count, &width, &pos)) return STATUS_ERROR;
        // As with shapes, an empty matrix passes whatever its width, and no text is drawn.
        if (count > 0 && width != 2) {
            Scierror(999, "%s: Wrong size for input argument #%d: Rows of [x y] expected.\n", fname, 2);
            return STATUS_ERROR;
        }
        std::vector<std::string> texts;
        const int ttype = scilab_getType(env, in[2]);
        if (ttype == sci_strings) {
            wchar_t **w = nullptr;
            const int n = scilab_getSize(env, in[2]);
            // If the strings can not be read, texts stays empty, and the size check below refuses
            // the call whenever there is a position to label.
            if (scilab_getStringArray(env, in[2], &w) == STATUS_OK) {
                for (int i = 0; i < n; ++i) {
                    // One wide character gives one byte, so the length is kept: an accented
                    // letter, a tab or a line break each turns into a single "?".
                    std::string s;
                    // Hershey fonts have ASCII only
                    for (const wchar_t *c = w[i]; *c; ++c) s += char(*c >= 32 && *c < 127 ? *c : '?');
                    texts.push_back(s);
                }
            }
        } else if (ttype == sci_matrix && !scilab_isComplex(env, in[2])) {
            double *d = nullptr;
            // A matrix of any shape is accepted and its numbers are taken column by column.
            const int n = scilab_getSize(env, in[2]);
            if (scilab_getDoubleArray(env, in[2], &d) == STATUS_OK)
                for (int i = 0; i < n; ++i) {
                    char buf[64];
                    // Five significant digits: 3.14159265 is drawn as "3.1416" and 123456 as
                    // "1.2346e+05". The buffer is far longer than this format can need.
                    std::snprintf(buf, sizeof buf, "%.5g", d[i]);
                    texts.push_back(buf);
                }
        } else {
            Scierror(999, "%s: Wrong type for input argument #%d: A string, a vector of strings or real numbers expected.\n",
                     fname, 3);
            return STATUS_ERROR;
        }
        // Text widths are ints in OpenCV: a text is at most this long, which
        // at the largest font is still far within them.
        constexpr size_t kMostCharacters = 1000000;
        // Checked before the canvas is made, and for each text, so a single long one refuses the
        // call.
        for (const std::string &t : texts)
            if (t.size() > kMostCharacters) {
                Scierror(999, "%s: Wrong size for input argument #%d: a text of %d characters; at most %d expected.\n",
                         fname, 3, int(t.size()), int(kMostCharacters));
                return STATUS_ERROR;
            }
        // One text is repeated at every position; otherwise the counts must agree. A single text
        // with no positions passes and draws nothing.
        if (texts.size() != 1 && int(texts.size()) != count) {
            Scierror(999, "%s: Wrong size for input argument #%d: One text or one per position (%d) expected.\n", fname, 3,
                     count);
            return STATUS_ERROR;
        }

        double lo, hi;
        ClassRange(im.cls, &lo, &hi);
        // Two lists with the same index, so the letters and the box behind them can be coloured
        // separately for each position.
        std::vector<Paint> text_paints(static_cast<size_t>(count)), box_paints(static_cast<size_t>(count));
        for (Paint &p : text_paints) p.colour[0] = p.colour[1] = p.colour[2] = lo;  // black
        // The box starts partly see-through, as filled shapes do in insertShape. "BoxOpacity"
        // replaces only the opacity and "BoxColor" only the colour, so either can be given alone.
        for (Paint &p : box_paints) p.colour[0] = p.colour[1] = hi, p.colour[2] = lo, p.opacity = 0.6;  // yellow
        int font_size = 12;
        Anchor anchor = Anchor::LeftTop;
        // The defaults above stay for options that are not given. The colour options check their
        // counts against the number of positions, not the number of texts.
        const bool options_ok = ForEachOption(env, in, nin, 3, fname, [&](const std::string &name, scilabVar v, int at) {
            if (name == "fontsize") return GetPositiveInt(env, v, fname, at, 200, &font_size);
            if (name == "textcolor") return GetColours(env, v, fname, at, im.cls, size_t(count), &text_paints);
            if (name == "boxcolor") return GetColours(env, v, fname, at, im.cls, size_t(count), &box_paints);
            if (name == "boxopacity") {
                double o;
                if (!GetUnitValue(env, v, fname, at, &o)) return false;
                for (Paint &p : box_paints) p.opacity = o;
                return true;
            }
            if (name == "anchorpoint") {
                // The order has to follow the enumerators of Anchor, because the index found below
                // is cast to it. Adding or moving a name means changing the enum and the loop's
                // limit of 9 as well.
                static const char *const names[] = {"lefttop",   "leftcenter", "leftbottom",  "centertop",  "center",
                                                    "centerbottom", "righttop", "rightcenter", "rightbottom"};
                std::string a;
                if (!GetString(env, v, fname, at, &a)) return false;
                // The text is lowered before comparing, so "LeftCenter" matches entry 1 and gives
                // Anchor(1).
                for (int k = 0; k < 9; ++k)
                    if (Lower(a) == names[k]) {
                        anchor = Anchor(k);
                        return true;
                    }
                Scierror(999,
                         "%s: Wrong value for input argument #%d: \"LeftTop\", \"LeftCenter\", \"LeftBottom\", "
                         "\"CenterTop\", \"Center\", \"CenterBottom\", \"RightTop\", \"RightCenter\" or \"RightBottom\" "
                         "expected.\n",
                         fname, at);
                return false;
            }
            // Reached only for a name that none of the branches above took; the name stands one
            // place before its value, hence at - 1.
            Scierror(999,
                     "%s: Wrong value for input argument #%d: \"FontSize\", \"TextColor\", \"BoxColor\", \"BoxOpacity\" "
                     "or \"AnchorPoint\" expected.\n",
                     fname, at - 1);
            return false;
        });
        if (!options_ok) return STATUS_ERROR;

        // From here on the arguments are settled. NewCanvas copies the image into the output and
        // the texts are drawn over that copy.
        Canvas canvas;
        if (!NewCanvas(env, fname, im, &out[0], &canvas)) return STATUS_ERROR;
        // The first count numbers are the x values and the next count the y values: with three
        // positions, the second is pos[1], pos[4]. Both are shifted to 0-based. Texts are drawn in
        // row order, so a later box can cover an earlier text.
        for (int i = 0; i < count; ++i)
            DrawText(canvas, pos[i] - 1, pos[i + count] - 1, texts[texts.size() == 1 ? 0 : size_t(i)], font_size,
                     text_paints[size_t(i)], box_paints[size_t(i)], anchor);
        return STATUS_OK;
    });
}
