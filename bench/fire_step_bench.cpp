// step() at each preset, beside a baseline that only copies the bytes a step
// must read and write: both heat buffers, the RGBA picture and the desktop
// map. The summary at the end gives step time / baseline time per preset,
// taken side by side, on each vector path the machine has.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/fire_fixture.h"

namespace {

const char* const presetNames[] = {"Low", "Medium", "High"};

// A fire that is already burning: burners and sparks live, the mesh warping.
std::unique_ptr<FireState> burningFire(int32_t fireRes) {
    auto fire = firetest::makeFire(firetest::fireSettings(fireRes), 12345);
    firetest::fillDesktopPattern(*fire);
    fire->clearBurnMarks();
    for (int i = 0; i < 600; ++i) fire->step(1.0 / 60.0);
    return fire;
}

void stepOnce(FireState& fire) {
    fire.step(1.0 / 60.0);
    benchmark::DoNotOptimize(fire.rgbaBuffer[0]);
    benchmark::ClobberMemory();
}

void fireStep(benchmark::State& state) {
    auto fire = burningFire(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) stepOnce(*fire);
    state.SetLabel(presetNames[state.range(0)]);
}

// The baseline: a copy of the bytes a step must read and write.
class BaselineCopy {
public:
    explicit BaselineCopy(const FireState& fire)
        : heatA(static_cast<size_t>(fire.heatBufferBytes())),
          heatB(heatA.size()),
          rgba(static_cast<size_t>(fire.rgbaBytes())),
          desktop(rgba.size()) {}

    void run(const FireState& fire) {
        std::memcpy(heatA.data(), fire.heatA, heatA.size());
        std::memcpy(heatB.data(), fire.heatB, heatB.size());
        std::memcpy(rgba.data(), fire.rgbaBuffer, rgba.size());
        std::memcpy(desktop.data(), fire.desktopMap, desktop.size());
        benchmark::DoNotOptimize(heatA.data());
        benchmark::DoNotOptimize(heatB.data());
        benchmark::DoNotOptimize(rgba.data());
        benchmark::DoNotOptimize(desktop.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<uint8_t> heatA, heatB, rgba, desktop;
};

void copyBaseline(benchmark::State& state) {
    auto fire = burningFire(static_cast<int32_t>(state.range(0)));
    BaselineCopy copy(*fire);
    for (auto _ : state) copy.run(*fire);
    state.SetLabel(presetNames[state.range(0)]);
}

// Steps and copies in turns, a block of each at a time, over the same
// stretch of the fire's life as fireStep: a machine whose speed drifts
// during the run then slows both alike, and the ratio of their times, which
// the summary gives, holds. The second argument is the vector path's place
// in vectorPaths; a path the machine has not is skipped.
constexpr int stepsPerBlock = 60;

void stepBesideCopy(benchmark::State& state) {
    const NamedVectorPath& path = vectorPaths[state.range(1)];
    if (!vectorPathAvailable(path.path)) {
        state.SkipWithError((std::string("this processor has no ") + path.name + " path").c_str());
        return;
    }
    const firetest::VectorPathLimit limit(path.path);
    auto fire = burningFire(static_cast<int32_t>(state.range(0)));
    BaselineCopy copy(*fire);
    using Clock = std::chrono::steady_clock;
    Clock::duration stepping{}, copying{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < stepsPerBlock; ++i) stepOnce(*fire);
        const auto stepped = Clock::now();
        for (int i = 0; i < stepsPerBlock; ++i) copy.run(*fire);
        copying += Clock::now() - stepped;
        stepping += stepped - start;
    }
    const double each = 1e6 / static_cast<double>(state.iterations() * stepsPerBlock);
    state.counters["step_us"] = std::chrono::duration<double>(stepping).count() * each;
    state.counters["copy_us"] = std::chrono::duration<double>(copying).count() * each;
    state.counters["ratio"] = std::chrono::duration<double>(stepping).count() /
                              std::chrono::duration<double>(copying).count();
    state.SetLabel(presetNames[state.range(0)]);
}

// The parts of a step at one preset, to see where the time goes.
template <void (FireState::*part)()>
void stepPart(benchmark::State& state) {
    auto fire = burningFire(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        (fire.get()->*part)();
        benchmark::ClobberMemory();
    }
    state.SetLabel(presetNames[state.range(0)]);
}

// A part on a field hot everywhere, in both heat buffers: no stretch of one
// heat to skip, the worst case for the warp and the composition.
template <void (FireState::*part)()>
void stepPartAllHot(benchmark::State& state) {
    auto fire = burningFire(static_cast<int32_t>(state.range(0)));
    lcg::srand(7);
    for (uint8_t* heat : {fire->heatA, fire->heatB}) {
        for (int32_t i = 0; i < fire->heatBufferBytes(); ++i) {
            heat[i] = static_cast<uint8_t>(1 + lcg::rand() % 255);
        }
    }
    for (auto _ : state) {
        (fire.get()->*part)();
        benchmark::ClobberMemory();
    }
    state.SetLabel(presetNames[state.range(0)]);
}

// What a step does before its passes over the field, and after the upload.
void runStepTimers(FireState& fire, float seconds) {
    fire.runSpawnTimer(seconds);
    fire.runPeriodicReset(seconds);
}

void runBurnersAndSparks(FireState& fire, float seconds) {
    fire.removeDeadBurners();
    fire.advanceBurners(seconds);
    fire.spawnSpark();
    fire.updateSparks();
}

// The passes over the field timed inside real steps. There the field moves
// from call to call, while stepPart replays one frozen field, whose pattern
// of cold and hot cells the branch predictor learns. Each step runs its
// parts one at a time, in step()'s order, and only the named pass counts.
enum class Pass { propagation, warpOrCopy, composition };

template <Pass timedPass>
void passInStep(benchmark::State& state) {
    auto fire = burningFire(static_cast<int32_t>(state.range(0)));
    const float seconds = 1.0f / 60.0f;
    const auto run = [&](Pass pass, const auto& work) {
        if (pass != timedPass) return work();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    };
    for (auto _ : state) {
        runStepTimers(*fire, seconds);
        run(Pass::propagation, [&] {
            fire->scrollCoolingMap();
            fire->propagateHeat();
        });
        run(Pass::warpOrCopy, [&] { fire->warpOrCopy(); });
        run(Pass::composition, [&] { fire->composeRgba(); });
        runBurnersAndSparks(*fire, seconds);
        benchmark::ClobberMemory();
    }
    state.SetLabel(presetNames[state.range(0)]);
}

// What a step does besides the passes over the field: the timers, then,
// after the upload, the burners' heat and scorch marks and the sparks.
void burnersAndSparks(benchmark::State& state) {
    auto fire = burningFire(static_cast<int32_t>(state.range(0)));
    const float seconds = 1.0f / 60.0f;
    for (auto _ : state) {
        runStepTimers(*fire, seconds);
        runBurnersAndSparks(*fire, seconds);
        benchmark::ClobberMemory();
    }
    state.SetLabel(presetNames[state.range(0)]);
}

// The machine may be shared: with --benchmark_repetitions the fastest
// repetition is the one least disturbed, and the summary uses it.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

// Every measurement in microseconds, with the fastest repetition kept.
void timed(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
}

void everyPreset(benchmark::internal::Benchmark* benchmark) { timed(benchmark->DenseRange(0, 2)); }

// A fire grows hotter as it burns, and the hot cells cost more: every run
// steps the same stretch of the fire's life, one minute at 60 steps a
// second after burningFire, rather than as many steps as fit a time, so
// that a faster step is not charged for a hotter fire.
BENCHMARK(fireStep)->Apply(everyPreset)->Iterations(3600);
BENCHMARK_TEMPLATE(stepPart, &FireState::scrollCoolingMap)->Apply(everyPreset);
BENCHMARK_TEMPLATE(stepPart, &FireState::propagateHeat)->Apply(everyPreset);
BENCHMARK_TEMPLATE(stepPart, &FireState::relaxMesh)->Apply(everyPreset);
BENCHMARK_TEMPLATE(stepPart, &FireState::warpHeat)->Apply(everyPreset);
BENCHMARK_TEMPLATE(stepPart, &FireState::composeRgba)->Apply(everyPreset);
BENCHMARK_TEMPLATE(stepPartAllHot, &FireState::warpHeat)->Apply(everyPreset);
BENCHMARK_TEMPLATE(stepPartAllHot, &FireState::composeRgba)->Apply(everyPreset);
// The same stretch of the fire's life as fireStep; the time is the pass's alone.
BENCHMARK_TEMPLATE(passInStep, Pass::propagation)
    ->Apply(everyPreset)
    ->Iterations(3600)
    ->UseManualTime();
BENCHMARK_TEMPLATE(passInStep, Pass::warpOrCopy)
    ->Apply(everyPreset)
    ->Iterations(3600)
    ->UseManualTime();
BENCHMARK_TEMPLATE(passInStep, Pass::composition)
    ->Apply(everyPreset)
    ->Iterations(3600)
    ->UseManualTime();
BENCHMARK(burnersAndSparks)->Apply(everyPreset);
BENCHMARK(copyBaseline)->Apply(everyPreset);
BENCHMARK(stepBesideCopy)
    ->ArgsProduct({{0, 1, 2},
                   benchmark::CreateDenseRange(0, static_cast<int>(vectorPathCount) - 1, 1)})
    ->Iterations(3600 / stepsPerBlock)
    ->Apply(timed);

// Keeps the side-by-side figures of every stepBesideCopy run (each
// repetition, and their median), for the summary, and hands every report on
// to the reporter that --benchmark_format chose.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    explicit RatioReporter(benchmark::BenchmarkReporter* chosen) : inner(chosen) {}

    bool ReportContext(const Context& context) override { return inner->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool plain = run.run_type == Run::RT_Iteration && run.iterations > 0;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_name.function_name != "stepBesideCopy" || (!plain && !median)) continue;
            const auto counter = [&run](const char* name) {
                const auto found = run.counters.find(name);
                return found == run.counters.end() ? 0.0 : found->second.value;
            };
            const SideBySide taken{counter("step_us"), counter("copy_us"), counter("ratio")};
            Repetitions& kept = sideBySide[run.run_name.args];
            if (plain) kept.each.push_back(taken);
            if (median) kept.median = taken;
            kept.hasMedian = kept.hasMedian || median;
        }
        inner->ReportRuns(runs);
    }

    void Finalize() override { inner->Finalize(); }

    // Console output has room for the summary; JSON or CSV on standard
    // output must stay parseable, so the summary goes to standard error.
    FILE* summaryStream() const {
        return dynamic_cast<benchmark::ConsoleReporter*>(inner.get()) ? stdout : stderr;
    }

    struct SideBySide {
        double step, copy, ratio;  // microseconds each, and step / copy
    };
    struct Repetitions {
        std::vector<SideBySide> each;
        SideBySide median{};
        bool hasMedian = false;
    };
    // By arguments: "preset/path".
    std::map<std::string, Repetitions> sideBySide;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> inner;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    FILE* summary = reporter.summaryStream();
    std::fprintf(summary, "\nstep / copy, side by side (median of the repetitions)\n");
    for (const auto& [args, kept] : reporter.sideBySide) {
        std::vector<RatioReporter::SideBySide> each = kept.each;
        std::sort(each.begin(), each.end(),
                  [](const auto& a, const auto& b) { return a.ratio < b.ratio; });
        if (!kept.hasMedian && each.empty()) continue;
        const RatioReporter::SideBySide& m = kept.hasMedian ? kept.median : each[each.size() / 2];
        const int preset = args[0] - '0';
        const size_t path = args.size() > 2 ? static_cast<size_t>(args[2] - '0') : 0;
        const std::string pathName = std::string(vectorPaths[path].name) + " path";
        std::fprintf(summary, "  %-6s %-13s %8.1f us / %8.1f us = %.2fx", presetNames[preset],
                     pathName.c_str(), m.step, m.copy, m.ratio);
        if (each.size() > 1) {
            std::fprintf(summary, "   (%.2fx to %.2fx)", each.front().ratio, each.back().ratio);
        }
        std::fprintf(summary, "\n");
    }
    benchmark::Shutdown();
    return 0;
}
