// What a desktop picture costs to decode at an 8K screen's 7680x4320, near
// the most pixels the decoder takes: the costliest progressive JPEG it
// accepts (noise, every bit of every colour in a scan of its own) beside the
// same noise as a plain baseline JPEG, measured one after the other in each
// iteration so that their ratio holds however busy the machine is; and a
// file of too many scans, refused once its scans have cost the most that is
// allowed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/posix/picture/picture_file.h"
#include "fixtures/picture_files.h"

namespace {

constexpr int width = 7680;
constexpr int height = 4320;

std::string made(JpegKind kind, const char* name) {
    const std::string path = std::string("/tmp/pyrelume-picture-bench-") + name + "-" +
                             std::to_string(width) + "x" + std::to_string(height) + ".jpg";
    if (access(path.c_str(), R_OK) != 0) writeBlocksJpegOf(path, width, height, colourBlocks, kind);
    return path;
}

double secondsToRead(const std::string& path, bool& usable) {
    const auto start = std::chrono::steady_clock::now();
    RgbPicture picture;
    PictureProblem problem;
    usable = readPictureFile(path.c_str(), picture, problem);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void costliestBesideBaseline(benchmark::State& state) {
    const std::string costliest = made(JpegKind::noiseBitByBit, "bit-by-bit");
    const std::string baseline = made(JpegKind::noiseBaseline, "baseline");
    double costliestSeconds = 0.0;
    double baselineSeconds = 0.0;
    bool usable = true;
    for (auto _ : state) {
        bool read = false;
        costliestSeconds += secondsToRead(costliest, read);
        usable = usable && read;
        baselineSeconds += secondsToRead(baseline, read);
        usable = usable && read;
    }
    if (!usable) state.SkipWithError("a picture was refused");
    const double runs = static_cast<double>(state.iterations());
    state.counters["costliest_s"] = costliestSeconds / runs;
    state.counters["baseline_s"] = baselineSeconds / runs;
    state.counters["ratio"] = costliestSeconds / baselineSeconds;
}
BENCHMARK(costliestBesideBaseline)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void refusedForItsScans(benchmark::State& state) {
    const std::string path = made(JpegKind::scanPerCoefficient, "scan-per-coefficient");
    double seconds = 0.0;
    bool refused = true;
    for (auto _ : state) {
        bool read = false;
        seconds += secondsToRead(path, read);
        refused = refused && !read;
    }
    if (!refused) state.SkipWithError("the file was taken");
    state.counters["refused_after_s"] = seconds / static_cast<double>(state.iterations());
}
BENCHMARK(refusedForItsScans)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
