// A run in a UTF-8 locale, or in C or POSIX, opens no locale data at all
// (no locale archive or LC_CTYPE file, no locale.alias, no gconv cache):
// the name alone tells the character set. A name that does not tell it
// (here one with no code set) still has its data looked up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/run_process.h"
#include "testing/temporary_directory.h"
#include "testing/test_files.h"

namespace {

constexpr const char* strace = "/usr/bin/strace";

// The files the real program opens in a whole run (8, then a key to quit)
// with `environment` alone.
std::vector<std::string> filesOpenedInARun(const std::vector<std::string>& environment) {
  TemporaryDirectory directory;
  const std::string log = directory / "openat.log";
  ProcessOptions options;
  options.input = "8x";
  options.newSession = true;
  options.environmentOnly = true;
  options.environment = environment;
  options.environment.push_back("TERM=xterm");
  // The leak checker of a sanitizer build cannot run under strace.
  options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  options.workingDirectory = directory.path();
  const ProcessRun run =
      runProcess({strace, "-f", "-qq", "-e", "trace=open,openat", "-o", log, "--", QUARTOK_BINARY}, options);
  EXPECT_EQ(run.status, 0) << run.standardError;
  std::vector<std::string> opened;
  std::istringstream lines(readBytes(log));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find('"');
    const std::size_t end = line.find('"', start + 1);
    if (end != std::string::npos) opened.push_back(line.substr(start + 1, end - start - 1));
  }
  return opened;
}

bool isLocaleData(const std::string& path) {
  return path.find("/locale") != std::string::npos || path.find("/gconv/") != std::string::npos;
}

TEST(LocaleData, AUtf8OrCLocaleOpensNoneAndANameWithoutACodeSetLooksItUp) {
  if (access(strace, X_OK) != 0) GTEST_SKIP() << "no strace";
  struct Case {
    std::vector<std::string> environment;
    bool opensLocaleData;
  } cases[] = {
      {{"LANG=C.UTF-8"}, false},
      {{"LC_ALL=en_US.utf8", "LANG=de_DE"}, false},
      {{"LC_ALL=", "LC_CTYPE=C.utf8", "LANG=de_DE"}, false},
      {{"LANG=C"}, false},
      {{"LC_ALL=POSIX"}, false},
      {{}, false},
      {{"LANG=de_DE"}, true},
  };
  for (const Case& c : cases) {
    std::string described;
    for (const std::string& variable : c.environment) described += variable + " ";
    SCOPED_TRACE(described.empty() ? "no locale variable" : described);
    const std::vector<std::string> opened = filesOpenedInARun(c.environment);
    ASSERT_FALSE(opened.empty()) << "strace saw no file opened";
    std::string localeData;
    for (const std::string& path : opened) {
      if (isLocaleData(path)) localeData += path + "\n";
    }
    EXPECT_EQ(!localeData.empty(), c.opensLocaleData) << localeData;
  }
}

}  // namespace
