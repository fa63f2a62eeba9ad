// Frames per second of the two background models, on one core, for 320x240 and
// 768x576 colour frames of a moving square over a noisy textured background:
// the models alone (cv::Mat in, mask out) and detectforeground through the host
// (conversions both ways included).  The models have learnt 250 frames before the
// clock starts, so that their tables are as full as in a running sequence.
//
//   bench/foreground_bench [--benchmark_filter=LI]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include "background/background_models.h"
#include "host_driver.hpp"
#include "mat_values.h"
#include "synthetic_scene.h"

extern "C" int libtalmo_(void);

namespace {

const int kLearnt = 250, kCycle = 64;

struct Method {
    const char *name;
    BGStatModel *(*create)(const cv::Mat &);
};
const Method kMethods[] = {{"LI", CreateFGDStatModel}, {"GMM", CreateGaussianBGModel}};
const cv::Size kSizes[] = {{320, 240}, {768, 576}};

// Frames 0 .. kLearnt + kCycle of the scene at this size, made once per size.
const std::vector<cv::Mat> &Frames(cv::Size size) {
    static std::vector<cv::Mat> frames[2];
    std::vector<cv::Mat> &f = frames[size.width == 320 ? 0 : 1];
    if (f.empty()) {
        scene::Scene s = scene::standard(size);
        s.square = cv::Size(size.width / 8, size.width / 8);
        cv::RNG rng(5);
        for (int t = 0; t <= kLearnt + kCycle; ++t) f.push_back(s.frame(t, rng));
    }
    return f;
}

void Model(benchmark::State &state, const Method *method, cv::Size size) {
    cv::setNumThreads(1);
    const std::vector<cv::Mat> &frames = Frames(size);
    BGStatModel *model = method->create(frames[0]);
    for (int t = 1; t <= kLearnt; ++t) UpdateBGStatModel(frames[t], model);
    int t = 0;
    for (auto _ : state) {
        UpdateBGStatModel(frames[kLearnt + 1 + t], model);
        benchmark::DoNotOptimize(model->foreground->imageData);
        t = (t + 1) % kCycle;
    }
    ReleaseBGStatModel(&model);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Primitive(benchmark::State &state, const Method *method, cv::Size size) {
    cv::setNumThreads(1);
    static host::Driver driver(&libtalmo_);
    const std::vector<cv::Mat> &frames = Frames(size);
    std::vector<host::Value> values;
    for (const cv::Mat &f : frames) values.push_back(talmo_test::ToHost(f));
    driver.call("detectforeground", {values[0], host::Value::string(method->name)});
    for (int t = 1; t <= kLearnt; ++t) driver.call("detectforeground", {values[t]});
    int t = 0;
    for (auto _ : state) {
        host::Outcome o = driver.call("detectforeground", {values[kLearnt + 1 + t]});
        if (o.ret != 0 || o.results.empty()) {
            state.SkipWithError(o.error_text().c_str());
            break;
        }
        t = (t + 1) % kCycle;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

int Register() {
    for (const Method &m : kMethods)
        for (const cv::Size &s : kSizes) {
            std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
            benchmark::RegisterBenchmark(("model/" + std::string(m.name) + "/" + size).c_str(), Model, &m, s)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("detectforeground/" + std::string(m.name) + "/" + size).c_str(), Primitive,
                                         &m, s)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    return 0;
}
const int kRegistered = Register();

}  // namespace

BENCHMARK_MAIN();
