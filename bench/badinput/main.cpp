// What a JPEG built to flood the decoder with scans costs now that the
// decoder stops at the 101st scan: a real progressive picture (flat,
// 1024 x 1024, the library's own 10 scans) whose last scan repeats until the
// file holds 30,000 scans, about a megabyte. Its refusal is set against a
// decode of the picture as it was written (each repeated scan is a pass
// over all of the picture's coefficients, so 100 of them cost about as much
// as ten to fifteen decodes), and against the refusal of the same picture
// with only 1,000 scans: the time no longer grows with the file. Every
// round times the three back to back in CPU time.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/BenchRows.h"
#include "bench/common/PairedRounds.h"
#include "platform/images/JpegDecoder.h"
#include "platform/texts/Errors.h"
#include "tests/support/JpegWriter.h"

namespace {

using namespace zv::bench;

constexpr int kSide = 1024;

// Seconds of CPU time to decode the file, or to have it refused.
double DecodeSeconds(const std::string& file) {
    const double start = ThreadCpuSeconds();
    try {
        benchmark::DoNotOptimize(zv::DecodeJpeg(file).Data());
    } catch (const zv::JpegError& error) {
        benchmark::DoNotOptimize(error.Code());
    }
    return ThreadCpuSeconds() - start;
}

void ScanFlood(benchmark::State& run) {
    const std::string picture = zv::test::EncodeFlatJpeg(kSide, kSide, 0x80, {.progressive = true});
    const std::string flood = zv::test::WithScans(picture, 30000);
    const std::string shorter = zv::test::WithScans(picture, 1000);

    PairedRounds againstPicture, againstShorter;
    for (auto _ : run) {
        const double whole = DecodeSeconds(picture);
        const double refused = DecodeSeconds(flood);
        const double refusedShorter = DecodeSeconds(shorter);
        againstPicture.Add(refused, whole);
        againstShorter.Add(refused, refusedShorter);
        run.SetIterationTime(refused);
    }
    run.counters["flood_vs_picture"] = againstPicture.MedianRatio();
    run.counters["flood_vs_1000_scans"] = againstShorter.MedianRatio();

    ReportRow({80, "JPEG of 30,000 scans (1 MB, 1024x1024) refused, vs the picture's own 10 scans decoded",
               Milliseconds(againstPicture.MedianMeasured()), Milliseconds(againstPicture.MedianBaseline()),
               againstPicture.MedianRatio(), Target::AtMost(20)});
    ReportRow({81, "  the same refused, vs the picture with 1,000 scans refused",
               Milliseconds(againstShorter.MedianMeasured()), Milliseconds(againstShorter.MedianBaseline()),
               againstShorter.MedianRatio(), Target::AtMost(1.2)});
}
BENCHMARK(ScanFlood)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
