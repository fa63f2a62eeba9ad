// Pixel order conversions against memcpy of the same bytes: MatData2ImgData
// (host order -> image order) and ImgData2MatData (back), for three frame sizes
// and the element kinds images mostly come in.  After the usual table it prints
// each conversion's median bytes per second as a share of memcpy's.
//
//   bench/bridge_bench [--benchmark_filter=1920x1080] [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <opencv2/core/core_c.h>

#include "talmo_bridge.h"

namespace {

struct Kind {
    const char *name;
    int depth, channels, bytes;
};
const Kind kKinds[] = {
    {"uint8x1", IPL_DEPTH_8U, 1, 1},
    {"uint8x3", IPL_DEPTH_8U, 3, 1},
    {"doublex3", IPL_DEPTH_64F, 3, 8},
};

struct Size {
    int width, height;
};
const Size kSizes[] = {{640, 480}, {1920, 1080}, {3840, 2160}};

enum Op { kMemcpy, kToImage, kToHost };
const char *kOpNames[] = {"memcpy", "MatData2ImgData", "ImgData2MatData"};

// One image and its host-order buffer, made once per configuration.
struct Frame {
    IplImage *image = nullptr;
    std::vector<unsigned char> host, copy;
    size_t bytes = 0;
    Frame(const Kind &k, const Size &s) {
        image = cvCreateImage(cvSize(s.width, s.height), k.depth, k.channels);
        bytes = size_t(s.width) * s.height * k.channels * k.bytes;
        host.resize(bytes);
        copy.resize(bytes);
        std::mt19937 rng(1);
        for (auto &b : host) b = static_cast<unsigned char>(rng());
        std::memset(image->imageData, 0, image->imageSize);
    }
    ~Frame() { cvReleaseImage(&image); }
};

void Run(benchmark::State &state, const Kind *kind, const Size *size, Op op) {
    Frame f(*kind, *size);
    for (auto _ : state) {
        switch (op) {
        case kMemcpy: std::memcpy(f.copy.data(), f.host.data(), f.bytes); break;
        case kToImage: MatData2ImgData(f.image, f.host.data()); break;
        case kToHost: ImgData2MatData(f.image, f.copy.data()); break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

std::string Key(const Kind &k, const Size &s) {
    return std::string(k.name) + "/" + std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The console table, then the medians side by side with memcpy's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal: the figures usually go to a file.
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            bool single = r.repetitions <= 1 && r.run_type == Run::RT_Iteration;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            auto it = r.counters.find("bytes_per_second");
            if ((single || median) && it != r.counters.end()) rates_[r.run_name.function_name] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %-16s %12s %12s %8s\n", "image", "conversion", "GB/s", "memcpy GB/s", "ratio");
        for (const Kind &k : kKinds)
            for (const Size &s : kSizes) {
                std::string key = Key(k, s);
                auto base = rates_.find(std::string(kOpNames[kMemcpy]) + "/" + key);
                if (base == rates_.end()) continue;
                for (Op op : {kToImage, kToHost}) {
                    auto it = rates_.find(std::string(kOpNames[op]) + "/" + key);
                    if (it == rates_.end()) continue;
                    std::printf("%-24s %-16s %12.2f %12.2f %8.2f\n", key.c_str(), kOpNames[op], it->second / 1e9,
                                base->second / 1e9, it->second / base->second);
                }
            }
    }

private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char **argv) {
    for (const Kind &k : kKinds)
        for (const Size &s : kSizes)
            for (Op op : {kMemcpy, kToImage, kToHost})
                benchmark::RegisterBenchmark((std::string(kOpNames[op]) + "/" + Key(k, s)).c_str(), Run, &k, &s, op)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
    // Medians of fifteen runs unless the command line says otherwise (this kind of
    // machine varies by a tenth from run to run).
    std::vector<char *> args{argv[0], (char *)"--benchmark_repetitions=15",
                             (char *)"--benchmark_report_aggregates_only=true"};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
