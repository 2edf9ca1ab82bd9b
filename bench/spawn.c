/* Runs one program for the figures and reports what it cost, without a
 * shell or `script` in between:
 *
 *   spawn [-p] [-s TEXT] [-k KEYS] [-K KEYS] [-q MS] -- PROGRAM [ARGUMENTS...]
 *
 *   -p       the program runs in a new 25 x 80 pseudo-terminal, its
 *            controlling terminal and its standard streams; without -p it
 *            runs in a new session with no terminal, standard output and
 *            error to /dev/null
 *   -s TEXT  standard input is a pipe holding TEXT, then closed
 *   -k KEYS  typed into the terminal once the first frame is complete
 *            (the output has been quiet for -q milliseconds, 50 by default)
 *   -K KEYS  typed after the output of -k has been quiet, once the peak
 *            resident memory (VmHWM) has been read
 *
 * Prints one line: first_output_us (from just before the fork to the first
 * byte of output in the terminal), first_frame_bytes, total_bytes, wall_us
 * (fork to exit), hwm_kib (VmHWM before -K; 0 when not read) and status
 * (-1 when the program was killed after 60 s in a terminal).
 * Built by bench/figures.sh. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static long long microseconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

static void fail(const char *what) {
  perror(what);
  exit(2);
}

/* VmHWM of the process, in KiB; 0 when it cannot be read. */
static long peakResidentKib(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE *status = fopen(path, "r");
  if (status == NULL) return 0;
  char line[256];
  long kib = 0;
  while (fgets(line, sizeof line, status) != NULL) {
    if (sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  }
  fclose(status);
  return kib;
}

static void typeKeys(int terminal, const char *keys) {
  size_t left = strlen(keys);
  while (left > 0) {
    ssize_t written = write(terminal, keys, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail("write to the terminal");
    keys += written;
    left -= (size_t)written;
  }
}

int main(int argc, char **argv) {
  int inTerminal = 0;
  const char *input = NULL, *keys = NULL, *lastKeys = NULL;
  int quietMs = 50;
  int option;
  while ((option = getopt(argc, argv, "+ps:k:K:q:")) != -1) {
    switch (option) {
      case 'p': inTerminal = 1; break;
      case 's': input = optarg; break;
      case 'k': keys = optarg; break;
      case 'K': lastKeys = optarg; break;
      case 'q': quietMs = atoi(optarg); break;
      default: return 2;
    }
  }
  if (optind >= argc) {
    fprintf(stderr, "usage: spawn [-p] [-s TEXT] [-k KEYS] [-K KEYS] [-q MS] -- PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  int master = -1;
  const char *slaveName = NULL;
  if (inTerminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("pseudo-terminal");
    slaveName = ptsname(master);
    struct winsize size = {.ws_row = 25, .ws_col = 80};
    if (ioctl(master, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
  }
  int pipeFds[2] = {-1, -1};
  if (input != NULL) {
    if (pipe2(pipeFds, O_CLOEXEC) != 0) fail("pipe");
    typeKeys(pipeFds[1], input); /* a pipe holds far more than the few keys */
    close(pipeFds[1]);
  }

  const long long start = microseconds();
  const pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    setsid();
    int out;
    if (inTerminal) {
      out = open(slaveName, O_RDWR); /* the session's controlling terminal from now on */
      if (out < 0) _exit(126);
    } else {
      out = open("/dev/null", O_RDWR);
    }
    dup2(input != NULL ? pipeFds[0] : out, 0);
    dup2(out, 1);
    dup2(out, 2);
    execvp(argv[optind], argv + optind);
    _exit(127);
  }
  if (input != NULL) close(pipeFds[0]);

  long long firstOutput = -1;
  long firstFrameBytes = -1, totalBytes = 0, hwm = 0;
  int stage = 0; /* 0: first frame, 1: after -k, 2: after -K */
  const long long giveUpAfterUs = 60 * 1000000LL;
  int timedOut = 0;
  if (inTerminal) {
    char buffer[65536];
    for (;;) {
      struct pollfd ready = {master, POLLIN, 0};
      const long long left = (start + giveUpAfterUs - microseconds()) / 1000;
      if (left <= 0) { /* a program that hangs must not hang the figures */
        kill(child, SIGKILL);
        timedOut = 1;
        break;
      }
      const int waitMs = firstOutput < 0 || stage == 2 || left < quietMs ? (int)left : quietMs;
      const int count = poll(&ready, 1, waitMs);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) fail("poll");
      if (count == 0 && waitMs != quietMs) continue; /* the time limit, checked above */
      if (count == 0) { /* quiet: the next stage */
        if (stage == 0) {
          firstFrameBytes = totalBytes;
          if (keys != NULL) typeKeys(master, keys);
          stage = 1;
          if (keys == NULL) continue;
        } else if (stage == 1) {
          hwm = peakResidentKib(child);
          if (lastKeys != NULL) typeKeys(master, lastKeys);
          stage = 2;
        }
        continue;
      }
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break; /* EIO: the terminal's last user has gone */
      if (firstOutput < 0) firstOutput = microseconds() - start;
      totalBytes += got;
    }
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0) fail("waitpid");
  const long long wall = microseconds() - start;
  if (firstFrameBytes < 0) firstFrameBytes = totalBytes;
  printf("first_output_us=%lld first_frame_bytes=%ld total_bytes=%ld wall_us=%lld hwm_kib=%ld status=%d\n",
         firstOutput, firstFrameBytes, totalBytes, wall, hwm,
         timedOut ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
