// Saving and loading a character file through the real file layer, in a
// fresh directory under /tmp: a save opens a temporary file, writes it,
// flushes it to the disk, renames it over the old file and flushes the
// directory; a load opens, reads and closes. Beside them, the same bytes
// saved and loaded by bare system calls (the least a safe save costs), and
// the fifteen lines written to and read from memory (the format alone).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/character_file.h"
#include "files/character_file_format.h"
#include "files/file_path.h"
#include "files/open_character_file.h"
#include "main_menu/run_state.h"
#include "posix/posix_file_system.h"
#include "testing/headless_platform.h"
#include "shell/character_record.h"
#include "testing/tavin_character.h"

namespace {

// The benchmark runs in a fresh directory under /tmp, removed afterwards;
// a failure of the file layer ends the run as ProgramExit (headless).
class InFreshDirectory {
 public:
  InFreshDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = "/tmp/quartok-file-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
      std::filesystem::current_path(path_);
    }
    resetRun({.platform = &headless_, .fileSystem = &posixFileSystem()});
  }
  ~InFreshDirectory() {
    resetRun();
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  InFreshDirectory(const InFreshDirectory&) = delete;
  InFreshDirectory& operator=(const InFreshDirectory&) = delete;
  bool ready() const { return !path_.empty(); }

 private:
  std::filesystem::path previous_;
  std::string path_;
  HeadlessPlatform headless_;
};

void save(const CharacterRecord& character) {
  CharacterFile& file = openCharacterFile(characterFileName(character.name), FileMode::writing);
  writeCharacterFile(character, file);
  closeCharacterFile();
}

void BM_SaveCharacterFile(benchmark::State& state) {
  InFreshDirectory directory;
  if (!directory.ready()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const CharacterRecord character = tavinCharacter();
  try {
    while (state.KeepRunning()) save(character);
  } catch (const ProgramExit&) {
    state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SaveCharacterFile)->Unit(benchmark::kMicrosecond);

void BM_LoadCharacterFile(benchmark::State& state) {
  InFreshDirectory directory;
  if (!directory.ready()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const CharacterRecord character = tavinCharacter();
  CharacterRecord loaded;
  try {
    save(character);
    while (state.KeepRunning()) {
      CharacterFile& file = openCharacterFile(characterFileName("TAVIN"), FileMode::reading);
      readCharacterFile(file, loaded);
      closeCharacterFile();
      benchmark::DoNotOptimize(loaded);
    }
  } catch (const ProgramExit&) {
    state.SkipWithError("the load failed");
  }
  if (!(loaded == character)) state.SkipWithError("the loaded record differs");
}
BENCHMARK(BM_LoadCharacterFile)->Unit(benchmark::kMicrosecond);

// The same 104 bytes by bare system calls, as the safe save does them:
// a new file, its bytes, fsync, rename over the old one, fsync of the
// directory; and open, read, close.
const std::string tavinBytes(tavinFileBytes);

bool bareSave() {
  const int handle = open("TAVIN.PLR.new", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (handle < 0) return false;
  bool done = write(handle, tavinBytes.data(), tavinBytes.size()) == static_cast<ssize_t>(tavinBytes.size());
  done = fsync(handle) == 0 && done;
  done = close(handle) == 0 && done;
  done = done && rename("TAVIN.PLR.new", "TAVIN.PLR") == 0;
  const int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return false;
  done = fsync(directory) == 0 && done;
  close(directory);
  return done;
}

void BM_BareSaveBySystemCalls(benchmark::State& state) {
  InFreshDirectory directory;
  if (!directory.ready()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  while (state.KeepRunning()) {
    if (!bareSave()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}
BENCHMARK(BM_BareSaveBySystemCalls)->Unit(benchmark::kMicrosecond);

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// The save and its bare system calls taken in turn in one loop (each going
// first every other time), so that the disk's changing pace hits both
// alike. Counters: the median microseconds of each, and their ratio.
void BM_SaveBesideBareSystemCalls(benchmark::State& state) {
  InFreshDirectory directory;
  if (!directory.ready()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const CharacterRecord character = tavinCharacter();
  std::vector<double> saves;
  std::vector<double> bares;
  using Clock = std::chrono::steady_clock;
  auto timed = [](auto&& step) {
    const Clock::time_point start = Clock::now();
    const bool done = step();
    return done ? std::chrono::duration<double, std::micro>(Clock::now() - start).count() : -1.0;
  };
  auto realSave = [&character] {
    save(character);
    return true;
  };
  try {
    while (state.KeepRunning()) {
      const bool saveFirst = saves.size() % 2 == 0;
      const double first = saveFirst ? timed(realSave) : timed(bareSave);
      const double second = saveFirst ? timed(bareSave) : timed(realSave);
      if (first < 0 || second < 0) {
        state.SkipWithError("the bare save failed");
        return;
      }
      saves.push_back(saveFirst ? first : second);
      bares.push_back(saveFirst ? second : first);
    }
  } catch (const ProgramExit&) {
    state.SkipWithError("the save failed");
    return;
  }
  const double save = medianOf(saves);
  const double bare = medianOf(bares);
  state.counters["save_us"] = save;
  state.counters["bare_us"] = bare;
  state.counters["ratio"] = bare > 0 ? save / bare : 0;
}
BENCHMARK(BM_SaveBesideBareSystemCalls)->Unit(benchmark::kMicrosecond);

void BM_BareLoadBySystemCalls(benchmark::State& state) {
  InFreshDirectory directory;
  if (!directory.ready() || !bareSave()) {
    state.SkipWithError("no file to load");
    return;
  }
  char buffer[512];
  while (state.KeepRunning()) {
    const int handle = open("TAVIN.PLR", O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
      state.SkipWithError("the load failed");
      break;
    }
    benchmark::DoNotOptimize(read(handle, buffer, sizeof buffer));
    close(handle);
  }
}
BENCHMARK(BM_BareLoadBySystemCalls)->Unit(benchmark::kMicrosecond);

// The file format alone: the bytes go to and come from memory.
class MemoryChannel final : public FileChannel {
 public:
  std::string bytes;
  std::size_t position = 0;
  std::size_t read(unsigned char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes.size() - position);
    bytes.copy(reinterpret_cast<char*>(buffer), count, position);
    position += count;
    return count;
  }
  void write(const unsigned char* data, std::size_t size) override {
    bytes.append(reinterpret_cast<const char*>(data), size);
  }
};

void BM_WriteCharacterFileToMemory(benchmark::State& state) {
  const CharacterRecord character = tavinCharacter();
  MemoryChannel channel;
  while (state.KeepRunning()) {
    channel.bytes.clear();
    CharacterFile file(channel);
    writeCharacterFile(character, file);
    file.flush();
    benchmark::DoNotOptimize(channel.bytes);
  }
}
BENCHMARK(BM_WriteCharacterFileToMemory)->Unit(benchmark::kMicrosecond);

void BM_ReadCharacterFileFromMemory(benchmark::State& state) {
  MemoryChannel channel;
  {
    CharacterFile file(channel);
    writeCharacterFile(tavinCharacter(), file);
    file.flush();
  }
  CharacterRecord loaded;
  while (state.KeepRunning()) {
    channel.position = 0;
    CharacterFile file(channel);
    readCharacterFile(file, loaded);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_ReadCharacterFileFromMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
