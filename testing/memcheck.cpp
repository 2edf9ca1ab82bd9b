#include "testing/memcheck.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

// The valgrind program on the PATH; empty when there is none.
std::string valgrindPath() {
  const char* path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : "/usr/bin:/bin";
  while (!directories.empty()) {
    const std::size_t colon = directories.find(':');
    std::string candidate(directories.substr(0, colon));
    candidate += "/valgrind";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    directories.remove_prefix(colon == std::string_view::npos ? directories.size() : colon + 1);
  }
  return {};
}

}  // namespace

bool memcheckAvailable(std::string& whyNot) {
  if (!valgrindPath().empty()) return true;
  whyNot = "valgrind is not installed (scripts/install-deps.sh test installs it)";
  return false;
}

std::vector<std::string> memcheckCommand(const std::string& logPath, const std::string& program,
                                         const std::string& suppressionsFile) {
  return {valgrindPath(),
          "--tool=memcheck",
          "--error-exitcode=" + std::to_string(memcheckErrorStatus),
          "--leak-check=full",
          // Memory still reachable at exit (the platform object main holds,
          // libcups's own caches) is no leak; lost blocks are.
          "--show-leak-kinds=definite,indirect",
          "--errors-for-leak-kinds=definite,indirect",
          "--num-callers=30",
          "--suppressions=" + suppressionsFile,
          // Each error comes with the suppression that would match it.
          "--gen-suppressions=all",
          "--log-file=" + logPath,
          program};
}

std::string memcheckFindings(const std::string& logPath) {
  std::ifstream in(logPath, std::ios::binary);
  if (!in) return "no memcheck report at " + logPath;
  std::string report(std::istreambuf_iterator<char>(in), {});
  // The heap summary is written when the process ends; without it memcheck
  // itself was cut short.
  const bool ranToTheEnd = report.find("HEAP SUMMARY:") != std::string::npos;
  // Leaks of the kinds above count as errors in the error summary.
  const bool noError = report.find("ERROR SUMMARY: 0 errors from 0 contexts") != std::string::npos;
  if (ranToTheEnd && noError) return {};
  return report;
}
