#include "vision/cascade_checks.hpp"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <opencv2/core/persistence.hpp>

#include "files/file_checks.h"

namespace talmo {

namespace {

// A fault found in the cascade; its text follows "the cascade file F".
struct Fault : std::runtime_error {
    explicit Fault(const std::string &what) : std::runtime_error(what) {}
};

std::string Num(long long v) { return std::to_string(v); }

std::string Real(double v) {
    char s[64];
    std::snprintf(s, sizeof s, "%.9g", v);
    return s;
}

// ------------------------------------------------------------ the text

// The first byte that no text cascade holds (a NUL or another control
// character), or npos.  OpenCV's reader works on C strings: past a NUL it
// would read something else than what is checked here.
size_t FirstBinaryByte(const std::string &t) {
    for (size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return i;
    }
    return std::string::npos;
}

// What the scan of XML text found: how deep its elements nest, or the first
// thing OpenCV's reader is not given (and where).
struct XmlScan {
    int depth = 0;
    std::string fault;
    size_t at = 0;
};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '.' || c == '-' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The end of the tag that starts at t[i] (its '>'), or npos when it is not
// whole: '<' and an optional '/' or '?', a name, attributes name="value" or
// name='value', an optional '/' (or the '?' of a declaration), '>', all on
// one line.  OpenCV's reader, which reads by lines, goes through a null
// pointer on a tag cut short in its attributes or spread over lines.
size_t TagEnd(const std::string &t, size_t i, bool *self_closing) {
    auto IsSpace = [](char c) { return c == ' ' || c == '\t'; };
    const size_t n = t.size();
    size_t j = i + 1;
    const bool declaration = j < n && t[j] == '?';
    if (j < n && (t[j] == '/' || t[j] == '?')) ++j;
    const size_t name = j;
    while (j < n && IsNameChar(t[j])) ++j;
    if (j == name) return std::string::npos;
    for (;;) {
        while (j < n && IsSpace(t[j])) ++j;
        if (j >= n) return std::string::npos;
        if (t[j] == '>' && !declaration) {
            *self_closing = false;
            return j;
        }
        if ((t[j] == '/' && !declaration) || (t[j] == '?' && declaration)) {
            if (j + 1 < n && t[j + 1] == '>') {
                *self_closing = true;
                return j + 1;
            }
            return std::string::npos;
        }
        const size_t attr = j;
        while (j < n && IsNameChar(t[j])) ++j;
        if (j == attr || j >= n || t[j] != '=') return std::string::npos;
        ++j;
        if (j >= n || (t[j] != '"' && t[j] != '\'')) return std::string::npos;
        const size_t close = t.find(t[j], j + 1);
        if (close == std::string::npos || t.find_first_of("\r\n", j + 1) < close) return std::string::npos;
        j = close + 1;
    }
}

// Scans XML text as OpenCV's reader will read it: one declaration "<?xml
// ...?>" at its start, then elements and comments only, every tag whole,
// every comment ended, elements no deeper than `limit` (its reader recurses
// once per level).  "<a/>" opens and closes.
XmlScan ScanXml(const std::string &t, int limit) {
    XmlScan scan;
    const size_t n = t.size();
    const size_t first_tag = t.find('<');
    int depth = 0;
    size_t i = 0;
    auto fail = [&](const char *what, size_t at) {
        scan.fault = what;
        scan.at = at;
        return scan;
    };
    while (i < n) {
        if (t[i] != '<') {
            ++i;
            continue;
        }
        if (t.compare(i, 4, "<!--") == 0) {
            const size_t end = t.find("--", i + 4);
            if (end == std::string::npos) return fail("a comment that does not end", i);
            i = end + 2;
            continue;
        }
        if (i + 1 < n && (t[i + 1] == '!' || (t[i + 1] == '?' && i != first_tag)))
            return fail("a declaration or directive (\"<?\" or \"<!\") past its start", i);
        bool self_closing = false;
        const size_t end = TagEnd(t, i, &self_closing);
        if (end == std::string::npos)
            return fail("a tag that is not whole (on one line: name, attributes name=\"value\", '>')", i);
        if (t[i + 1] == '/') {
            if (depth > 0) --depth;
        } else if (t[i + 1] != '?' && !self_closing && ++depth > scan.depth) {
            scan.depth = depth;
            if (depth > limit) {
                scan.at = i;
                return scan;
            }
        }
        i = end + 1;
    }
    return scan;
}

bool StartsAsXml(const std::string &t) {
    size_t i = 0;
    if (t.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    return t.compare(i, 5, "<?xml") == 0;
}

// ------------------------------------------------------------ the values

bool IsNumber(const cv::FileNode &n) { return n.isInt() || n.isReal(); }

// A value OpenCV reads as a float: a finite number a float holds.
double FloatValue(const cv::FileNode &n, const std::string &what) {
    if (!IsNumber(n)) throw Fault(what + " is not a number");
    const double v = static_cast<double>(n);
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw Fault(what + " is " + Real(v) + ": a finite number (of a float's range) expected");
    return v;
}

int IntValue(const cv::FileNode &n, const std::string &what) {
    if (!n.isInt()) throw Fault(what + " is not a whole number");
    return static_cast<int>(n);
}

// The elements of a sequence (one value that is not one is a sequence of one,
// as OpenCV's iterators take it).
std::vector<cv::FileNode> Items(const cv::FileNode &n) {
    std::vector<cv::FileNode> items;
    for (cv::FileNodeIterator it = n.begin(); it != n.end(); ++it) items.push_back(*it);
    return items;
}

std::string Stage(size_t s) { return "stage " + Num(static_cast<long long>(s) + 1); }
std::string Tree(size_t s, size_t t) { return Stage(s) + ", tree " + Num(static_cast<long long>(t) + 1); }

// ------------------------------------------------------------ OpenCV's format

// The checks of everything OpenCV's reader and detector take from a cascade
// of its own format (stageType, featureType, width, height, featureParams,
// stages, features): each index inside the table it points into, each count
// the one the detector steps by, each rectangle inside the window.
void CheckCascade(const cv::FileNode &root) {
    const std::string stage_type = root["stageType"].isString() ? static_cast<std::string>(root["stageType"]) : "";
    if (stage_type != "BOOST") throw Fault("its <stageType> is \"" + stage_type + "\": \"BOOST\" expected");
    const std::string feature_type =
        root["featureType"].isString() ? static_cast<std::string>(root["featureType"]) : "";
    const bool lbp = feature_type == "LBP";
    if (!lbp && feature_type != "HAAR")
        throw Fault("its <featureType> is \"" + feature_type + "\": \"HAAR\" or \"LBP\" expected");
    const int width = IntValue(root["width"], "its <width>");
    const int height = IntValue(root["height"], "its <height>");
    if (width < 1 || height < 1 || width > kMaxCascadeWindow || height > kMaxCascadeWindow)
        throw Fault("its window is " + Num(width) + "x" + Num(height) + " pixels: sides from 1 to " +
                    Num(kMaxCascadeWindow) + " expected");

    const cv::FileNode params = root["featureParams"];
    if (!params.isMap()) throw Fault("it has no <featureParams>");
    const int categories = IntValue(params["maxCatCount"], "its <maxCatCount>");
    // LBP codes are 8-bit: 256 categories, 8 words of subset per node; Haar
    // features are ordered, with a threshold per node.
    if (lbp ? categories != 256 : categories != 0)
        throw Fault("its <maxCatCount> is " + Num(categories) + ": " + (lbp ? "256 for LBP" : "0 for HAAR") +
                    " features expected");
    const int subset = (categories + 31) / 32;
    const int node_step = 3 + (categories > 0 ? subset : 1);

    const cv::FileNode features = root["features"];
    if (!features.isSeq() || features.size() == 0) throw Fault("it has no <features>");
    const long long nfeatures = static_cast<long long>(features.size());

    const cv::FileNode stages = root["stages"];
    if (!stages.isSeq() || stages.size() == 0) throw Fault("it has no <stages>");
    const std::vector<cv::FileNode> stage_list = Items(stages);
    for (size_t s = 0; s < stage_list.size(); ++s) {
        const cv::FileNode &stage = stage_list[s];
        if (!stage.isMap()) throw Fault(Stage(s) + " is not a stage");
        FloatValue(stage["stageThreshold"], "the <stageThreshold> of " + Stage(s));
        const cv::FileNode weak = stage["weakClassifiers"];
        if (!weak.isSeq() || weak.size() == 0) throw Fault(Stage(s) + " has no <weakClassifiers>");
        const std::vector<cv::FileNode> trees = Items(weak);
        for (size_t t = 0; t < trees.size(); ++t) {
            const std::string where = Tree(s, t);
            if (!trees[t].isMap()) throw Fault(where + " is not a tree");
            const cv::FileNode inner = trees[t]["internalNodes"];
            const cv::FileNode leaves = trees[t]["leafValues"];
            // (one number is a list of one, as OpenCV's reader takes it)
            if (!(inner.isSeq() || IsNumber(inner)) || !(leaves.isSeq() || IsNumber(leaves)))
                throw Fault(where + " has no <internalNodes> or no <leafValues>");
            const std::vector<cv::FileNode> values = Items(inner);
            if (values.empty() || values.size() % node_step != 0)
                throw Fault("the <internalNodes> of " + where + " hold " + Num(values.size()) +
                            " values: whole nodes of " + Num(node_step) + " expected");
            const long long nodes = static_cast<long long>(values.size() / node_step);
            // The detector steps through the leaves by one more than the nodes.
            const long long nleaves = static_cast<long long>(Items(leaves).size());
            if (nleaves != nodes + 1)
                throw Fault(where + " has " + Num(nleaves) + " <leafValues> for its " + Num(nodes) +
                            " nodes: " + Num(nodes + 1) + " expected");
            for (long long k = 0; k < nodes; ++k) {
                const size_t at = static_cast<size_t>(k * node_step);
                const std::string node = where + ", node " + Num(k + 1);
                const int feature = IntValue(values[at + 2], "the feature index of " + node);
                if (feature < 0 || feature >= nfeatures)
                    throw Fault("the feature index " + Num(feature) + " of " + node + " is not one of its " +
                                Num(nfeatures) + " features (0 to " + Num(nfeatures - 1) + ")");
                // Children: a later node of the tree (so that every walk ends)
                // or, 0 and below, a leaf of it.
                for (int side = 0; side < 2; ++side) {
                    const long long child = IntValue(values[at + side], std::string(side ? "the right" : "the left") +
                                                                             " child of " + node);
                    if (child > 0 ? (child <= k || child >= nodes) : -child > nodes)
                        throw Fault(std::string(side ? "the right" : "the left") + " child " + Num(child) + " of " +
                                    node + " is neither the index of a later node (" +
                                    (k + 1 < nodes ? Num(k + 1) + " to " + Num(nodes - 1) : std::string("none")) +
                                    ") nor of a leaf (0 to " + Num(-nodes) + ")");
                }
                if (categories > 0) {
                    for (int w = 0; w < subset; ++w)
                        IntValue(values[at + 3 + w], "a category subset word of " + node);
                } else {
                    FloatValue(values[at + 3], "the threshold of " + node);
                }
            }
            for (const cv::FileNode &leaf : Items(leaves)) FloatValue(leaf, "a leaf value of " + where);
        }
    }

    const std::vector<cv::FileNode> feature_list = Items(features);
    for (size_t f = 0; f < feature_list.size(); ++f) {
        const std::string what = "feature " + Num(static_cast<long long>(f));
        const cv::FileNode &feature = feature_list[f];
        if (!feature.isMap()) throw Fault(what + " is not a feature");
        const std::string window = "the " + Num(width) + "x" + Num(height) + " window";
        if (lbp) {
            // The 3x3 blocks of one LBP code: x to x+3w, y to y+3h.
            const cv::FileNode rect = feature["rect"];
            const std::vector<cv::FileNode> v = Items(rect);
            if (!rect.isSeq() || v.size() != 4) throw Fault("the <rect> of " + what + " is not 4 whole numbers");
            long long r[4];
            for (int i = 0; i < 4; ++i) r[i] = IntValue(v[i], "the <rect> of " + what);
            if (r[0] < 0 || r[1] < 0 || r[2] < 1 || r[3] < 1 || r[0] + 3 * r[2] > width || r[1] + 3 * r[3] > height)
                throw Fault("the blocks of " + what + " [" + Num(r[0]) + " " + Num(r[1]) + " " + Num(r[2]) + " " +
                            Num(r[3]) + "] are not inside " + window);
            continue;
        }
        const cv::FileNode rects = feature["rects"];
        const std::vector<cv::FileNode> list = Items(rects);
        // OpenCV keeps three rectangles a feature.
        if (!rects.isSeq() || list.empty() || list.size() > 3)
            throw Fault(what + " has " + Num(rects.isSeq() ? list.size() : 0) + " rectangles: 1 to 3 expected");
        bool tilted = false;
        if (!feature["tilted"].empty()) tilted = IntValue(feature["tilted"], "the <tilted> of " + what) != 0;
        for (size_t k = 0; k < list.size(); ++k) {
            const std::string rect = "rectangle " + Num(static_cast<long long>(k) + 1) + " of " + what;
            const std::vector<cv::FileNode> v = Items(list[k]);
            if (!list[k].isSeq() || v.size() != 5)
                throw Fault(rect + " is not x, y, width, height and a weight");
            long long x = IntValue(v[0], rect), y = IntValue(v[1], rect), w = IntValue(v[2], rect),
                      h = IntValue(v[3], rect);
            FloatValue(v[4], "the weight of " + rect);
            // A tilted rectangle is turned by 45 degrees about (x, y): it
            // reaches left to x-h, right to x+w and down to y+w+h.
            const bool inside = w >= 0 && h >= 0 && x >= 0 && y >= 0 &&
                                (tilted ? x - h >= 0 && x + w <= width && y + w + h <= height
                                        : x + w <= width && y + h <= height);
            if (!inside)
                throw Fault((tilted ? "tilted " : "") + rect + " [" + Num(x) + " " + Num(y) + " " + Num(w) + " " +
                            Num(h) + "] is not inside " + window);
        }
    }
}

// ------------------------------------------------------------ the old format

// The Haar cascades of OpenCV 1 ("opencv-haar-classifier": size, stages of
// trees of nodes, each with its own feature), written in OpenCV's format as
// its loader converts them: a node's features in the order met, its values
// as leaves in the order met, a third rectangle only with a weight.  What
// the conversion reads is checked as it is read; the result is checked as
// any cascade is.
std::string ConvertOldCascade(const cv::FileNode &old) {
    const std::vector<cv::FileNode> size = Items(old["size"]);
    if (!old["size"].isSeq() || size.size() != 2) throw Fault("its <size> is not a width and a height");
    const int width = IntValue(size[0], "its <size>"), height = IntValue(size[1], "its <size>");
    const cv::FileNode stages = old["stages"];
    if (!stages.isSeq() || stages.size() == 0) throw Fault("it has no <stages>");

    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        double weight = 0;
    };
    struct Feature {
        Rect rect[3];
        bool tilted = false;
    };
    std::vector<Feature> features;
    cv::FileStorage out(".xml", cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
    out << "cascade" << "{";
    out << "stageType" << "BOOST" << "featureType" << "HAAR" << "height" << height << "width" << width;
    out << "featureParams" << "{" << "maxCatCount" << 0 << "}";
    out << "stages" << "[";
    const std::vector<cv::FileNode> stage_list = Items(stages);
    for (size_t s = 0; s < stage_list.size(); ++s) {
        const cv::FileNode &stage = stage_list[s];
        if (!stage.isMap()) throw Fault(Stage(s) + " is not a stage");
        out << "{" << "stageThreshold"
            << FloatValue(stage["stage_threshold"], "the <stage_threshold> of " + Stage(s));
        out << "weakClassifiers" << "[";
        const std::vector<cv::FileNode> trees = Items(stage["trees"]);
        if (!stage["trees"].isSeq()) throw Fault(Stage(s) + " has no <trees>");
        for (size_t t = 0; t < trees.size(); ++t) {
            const std::string where = Tree(s, t);
            if (!trees[t].isSeq()) throw Fault(where + " is not a sequence of nodes");
            std::vector<double> leaves;
            out << "{" << "internalNodes" << "[";
            const std::vector<cv::FileNode> nodes = Items(trees[t]);
            for (size_t k = 0; k < nodes.size(); ++k) {
                const std::string node = where + ", node " + Num(static_cast<long long>(k) + 1);
                const cv::FileNode &n = nodes[k];
                if (!n.isMap()) throw Fault(node + " is not a node");
                const cv::FileNode fnode = n["feature"];
                if (!fnode.isMap()) throw Fault(node + " has no <feature>");
                Feature f;
                if (!fnode["tilted"].empty()) f.tilted = IntValue(fnode["tilted"], "the <tilted> of " + node) != 0;
                const std::vector<cv::FileNode> rects = Items(fnode["rects"]);
                if (!fnode["rects"].isSeq() || rects.empty() || rects.size() > 3)
                    throw Fault("the feature of " + node + " has " + Num(fnode["rects"].isSeq() ? rects.size() : 0) +
                                " rectangles: 1 to 3 expected");
                for (size_t r = 0; r < rects.size(); ++r) {
                    const std::string rect = "rectangle " + Num(static_cast<long long>(r) + 1) + " of " + node;
                    const std::vector<cv::FileNode> v = Items(rects[r]);
                    if (!rects[r].isSeq() || v.size() != 5)
                        throw Fault(rect + " is not x, y, width, height and a weight");
                    f.rect[r].x = IntValue(v[0], rect);
                    f.rect[r].y = IntValue(v[1], rect);
                    f.rect[r].w = IntValue(v[2], rect);
                    f.rect[r].h = IntValue(v[3], rect);
                    f.rect[r].weight = static_cast<float>(FloatValue(v[4], "the weight of " + rect));
                }
                const int index = static_cast<int>(features.size());
                features.push_back(f);
                const float threshold =
                    static_cast<float>(FloatValue(n["threshold"], "the <threshold> of " + node));
                int child[2];
                for (int side = 0; side < 2; ++side) {
                    const char *val = side ? "right_val" : "left_val";
                    const char *next = side ? "right_node" : "left_node";
                    if (!n[val].empty()) {
                        child[side] = -static_cast<int>(leaves.size());
                        leaves.push_back(static_cast<float>(FloatValue(n[val], std::string("the <") + val + "> of " + node)));
                    } else if (!n[next].empty()) {
                        child[side] = IntValue(n[next], std::string("the <") + next + "> of " + node);
                    } else {
                        throw Fault(node + " has neither <" + val + "> nor <" + next + ">");
                    }
                }
                out << child[0] << child[1] << index << threshold;
            }
            out << "]" << "leafValues" << "[";
            for (double leaf : leaves) out << static_cast<float>(leaf);
            out << "]" << "}";
        }
        out << "]" << "}";
    }
    out << "]" << "features" << "[";
    for (const Feature &f : features) {
        out << "{" << "rects" << "[";
        for (int r = 0; r < 3; ++r) {
            if (r >= 2 && std::fabs(f.rect[r].weight) < FLT_EPSILON) break;
            out << "[:" << f.rect[r].x << f.rect[r].y << f.rect[r].w << f.rect[r].h
                << static_cast<float>(f.rect[r].weight) << "]";
        }
        out << "]";
        if (f.tilted) out << "tilted" << 1;
        out << "}";
    }
    out << "]" << "}";
    return out.releaseAndGetString();
}

CascadeRead Fails(const std::string &fault) {
    CascadeRead r;
    r.fault = fault;
    return r;
}

// Reads checked text: the first node is the cascade.
CascadeRead ReadChecked(const std::string &text, bool converted) {
    cv::FileStorage fs;
    try {
        fs.open(text, cv::FileStorage::READ | cv::FileStorage::MEMORY);
    } catch (const cv::Exception &e) {
        return Fails("is not well-formed XML storage: OpenCV's reader stopped at \"" + e.err + "\"");
    }
    const cv::FileNode root = fs.getFirstTopLevelNode();
    if (root.empty()) return Fails("holds no cascade: its storage is empty");
    // (OpenCV asserts that a node it looks a name up in is a map)
    if (!root.isMap())
        return Fails("holds no cascade: its first element <" + root.name() + "> has no elements of its own");
    if (!converted && root["stageType"].empty() && !root["size"].empty()) {
        std::string text2;
        try {
            text2 = ConvertOldCascade(root);
        } catch (const Fault &f) {
            return Fails(std::string("is an old-format Haar cascade that can not be used: ") + f.what());
        } catch (const cv::Exception &e) {
            return Fails("is an old-format Haar cascade that can not be used: " + e.err);
        }
        return ReadChecked(text2, true);
    }
    if (root["stageType"].empty())
        return Fails("holds no cascade: its first element <" + root.name() +
                     "> has neither <stageType> nor the old format's <size>");
    try {
        CheckCascade(root);
    } catch (const Fault &f) {
        return Fails(std::string("is not a usable cascade: ") + f.what());
    } catch (const cv::Exception &e) {
        return Fails("is not a usable cascade: " + e.err);
    }
    CascadeRead r;
    auto cascade = std::make_shared<cv::CascadeClassifier>();
    try {
        if (!cascade->read(root) || cascade->empty()) return Fails("is not a cascade OpenCV can read");
    } catch (const cv::Exception &e) {
        return Fails("is not a cascade OpenCV can read: " + e.err);
    }
    r.cascade = cascade;
    return r;
}

}  // namespace

CascadeRead ReadCascadeText(const std::string &text) {
    if (text.empty()) return Fails("is empty");
    const size_t binary = FirstBinaryByte(text);
    if (binary != std::string::npos)
        return Fails("holds binary data (byte " + Num(static_cast<long long>(binary)) +
                     "), not a cascade in OpenCV's XML storage format");
    // Not storage of OpenCV's at all: no more to say than that it is no cascade.
    if (!StartsAsXml(text)) return Fails("");
    const XmlScan scan = ScanXml(text, kMaxCascadeDepth);
    if (!scan.fault.empty())
        return Fails("holds " + scan.fault + " at byte " + Num(static_cast<long long>(scan.at)) +
                     ": OpenCV's XML storage is one declaration, elements and comments");
    if (scan.depth > kMaxCascadeDepth)
        return Fails("nests its elements more than " + Num(kMaxCascadeDepth) + " deep (at byte " +
                     Num(static_cast<long long>(scan.at)) + "): at most " + Num(kMaxCascadeDepth) + " accepted");
    return ReadChecked(text, false);
}

CascadeRead ReadCascadeFile(const std::string &file) {
    if (file.empty() || KindOfPath(file) == PathKind::kMissing) return Fails("");
    std::vector<unsigned char> bytes;
    try {
        bytes = ReadWholeFile(file, kMaxCascadeBytes);
    } catch (const std::runtime_error &e) {
        return Fails(std::string("can not be read: ") + e.what());
    }
    return ReadCascadeText(std::string(bytes.begin(), bytes.end()));
}

// ------------------------------------------------------------ the search

namespace {

// OpenCV's detector allots the integral images of every scale in one buffer
// addressed by int offsets: planes x rows x columns must stay below 2^31.
constexpr long long kMaxBufferCells = 2147483647LL;
// It first lists every scale at which the window fits the image.
constexpr long long kMaxScales = 100000;

struct Pyramid {
    long long all_scales = 0;  // listed
    long long cells = 0;       // of the buffer, a plane
};

// The scales detectMultiScale lists and keeps for a window and an image, and
// the buffer FeatureEvaluator::updateScaleData lays them out in.
Pyramid Measure(cv::Size win, cv::Size img, double sf, cv::Size min_size, cv::Size max_size) {
    Pyramid p;
    if (max_size.height == 0 || max_size.width == 0) max_size = img;
    if (img.height < win.height || img.width < win.width) return p;
    std::vector<float> kept;
    double best_d = -1;
    float best = 1;
    bool stop_keeping = false;
    for (double factor = 1;; factor *= sf) {
        const cv::Size w(cvRound(win.width * factor), cvRound(win.height * factor));
        if (w.width > img.width || w.height > img.height) break;
        if (++p.all_scales > kMaxScales) return p;
        const float f = static_cast<float>(factor);
        const cv::Size ws(cvRound(win.width * f), cvRound(win.height * f));
        const double d = double(min_size.width - ws.width) * (min_size.width - ws.width) +
                         double(min_size.height - ws.height) * (min_size.height - ws.height);
        if (best_d < 0 || d < best_d) best_d = d, best = f;
        if (stop_keeping || ws.width > max_size.width || ws.height > max_size.height) {
            stop_keeping = true;
            continue;
        }
        if (ws.width < min_size.width || ws.height < min_size.height) continue;
        kept.push_back(f);
    }
    if (kept.empty() && p.all_scales > 0) kept.push_back(best);
    if (kept.empty()) return p;
    const long long buf_w = ((static_cast<long long>(cvRound(img.width / kept[0])) + 31 + 31) / 32) * 32;
    long long ofs_x = 0, ofs_y = 0, layer_dy = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        const long long w = cvRound(img.width / kept[i]) + 1, h = cvRound(img.height / kept[i]) + 1;
        if (i == 0) layer_dy = h;
        if (ofs_x + w > buf_w) {
            ofs_y += layer_dy;
            ofs_x = 0;
            layer_dy = h;
        }
        ofs_x += w;
        if (ofs_y > kMaxBufferCells) break;
    }
    p.cells = (ofs_y + layer_dy) * buf_w;
    return p;
}

bool Fits(const Pyramid &p, int planes) { return p.all_scales <= kMaxScales && p.cells * planes <= kMaxBufferCells; }

}  // namespace

std::string SearchFault(cv::Size window, int planes, cv::Size image, double sf, cv::Size min_size,
                        cv::Size max_size) {
    const Pyramid p = Measure(window, image, sf, min_size, max_size);
    if (Fits(p, planes)) return "";
    // The smallest factor that would do, to two parts in a million.
    double lo = sf, hi = 2;
    while (!Fits(Measure(window, image, hi, min_size, max_size), planes) && hi < 1e6) hi *= 2;
    for (int i = 0; i < 60 && hi - lo > 1e-7; ++i) {
        const double mid = (lo + hi) / 2;
        (Fits(Measure(window, image, mid, min_size, max_size), planes) ? hi : lo) = mid;
    }
    const std::string image_size = Num(image.width) + "x" + Num(image.height);
    const std::string accepted = "a scale factor of at least " + Real(std::ceil(hi * 1e6) / 1e6) + " expected";
    if (p.all_scales > kMaxScales)
        return "The scale factor " + Real(sf) + " would search the " + image_size + " image at more than " +
               Num(kMaxScales) + " scales: " + accepted + ".";
    return "The scale factor " + Real(sf) + " would need integral images of " + Num(p.cells * planes) +
           " values for the " + image_size + " image, more than the detector addresses (" +
           Num(kMaxBufferCells) + "): " + accepted + " (or a larger MinSize, a smaller MaxSize or a region).";
}

std::string SearchFault(const cv::CascadeClassifier &cascade, cv::Size image, double sf, cv::Size min_size,
                        cv::Size max_size) {
    const int planes = cascade.getFeatureType() == 1 ? 1 : 3;   // OpenCV's LBP is 1: one plane, Haar up to three
    return SearchFault(cascade.getOriginalWindowSize(), planes, image, sf, min_size, max_size);
}

}  // namespace talmo
