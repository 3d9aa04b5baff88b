// The main of the benchmark programs: Google Benchmark's own, except that the results also go to
// a file, so that a run leaves its numbers behind without copying them from the screen. Unless
// the command line names a file itself (--benchmark_out=FILE), a program writes JSON to
// bench-results/PROGRAM.json under the working folder, replacing the previous run's file; the
// console output stays as it was. Flags given on the command line override these defaults.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char kResultsFolder[] = "bench-results";

bool namesOutputFile(int argc, char** argv) {
  const std::string strFlag = "--benchmark_out=";
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).compare(0, strFlag.size(), strFlag) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string strOut;
  std::string strFormat = "--benchmark_out_format=json";
  if (!namesOutputFile(argc, argv)) {
    std::error_code error;
    std::filesystem::create_directories(kResultsFolder, error);
    if (error) {
      std::fprintf(stderr, "%s: cannot create %s (%s): results on the console only\n", argv[0],
                   kResultsFolder, error.message().c_str());
    } else {
      const std::string strProgram = std::filesystem::path(argv[0]).filename().string();
      strOut = std::string("--benchmark_out=") + kResultsFolder + "/" + strProgram + ".json";
      // Before the given flags, so that a --benchmark_out_format on the command line wins.
      args.insert(args.begin() + 1, {strOut.data(), strFormat.data()});
    }
  }
  int iCount = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&iCount, args.data());
  if (benchmark::ReportUnrecognizedArguments(iCount, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
