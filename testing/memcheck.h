// Running the real program under Valgrind's memcheck from a test, and
// reading what memcheck found.
//
//   std::vector<std::string> command = memcheckedQuartok(log);
//   ... run it ...
//   EXPECT_EQ(memcheckFindings(log), "");
//
// AddressSanitizer and Valgrind cannot watch the same process: in a build
// with the sanitizers the tests that use this skip themselves
// (builtWithAddressSanitizer).
#pragma once

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool builtWithAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool builtWithAddressSanitizer = true;
#else
inline constexpr bool builtWithAddressSanitizer = false;
#endif
#else
inline constexpr bool builtWithAddressSanitizer = false;
#endif

// The exit status memcheck gives a run in which it found an error or a
// definite or indirect leak: a status the program itself never ends with.
inline constexpr int memcheckErrorStatus = 97;

// Whether the valgrind command can be run here; `whyNot` says why not.
bool memcheckAvailable(std::string& whyNot);

// The command that runs `program` under memcheck (its first entry the full
// path of valgrind) with the suppressions in `suppressionsFile`, writing
// memcheck's report to the file `logPath` (so that the program's own
// standard output and error stay its own).
std::vector<std::string> memcheckCommand(const std::string& logPath, const std::string& program,
                                         const std::string& suppressionsFile);

#if defined(QUARTOK_BINARY) && defined(QUARTOK_SOURCE_DIR)
// The quartok binary under memcheck, with the suppressions of this tree.
inline std::vector<std::string> memcheckedQuartok(const std::string& logPath) {
  return memcheckCommand(logPath, QUARTOK_BINARY, QUARTOK_SOURCE_DIR "/testing/memcheck.supp");
}
#endif

// What is wrong in the memcheck report at `logPath`: empty when memcheck
// ran to the end and found no error and no definite or indirect leak;
// otherwise the report itself, for the failure message.
std::string memcheckFindings(const std::string& logPath);
