// Runs one command and reports its wall time and peak resident memory, so the
// benchmark needs no GNU time.
//
//   measure RESULT_FILE COMMAND [ARG...]
//
// The command inherits standard input, output and error. RESULT_FILE receives
// one line: "<wall seconds> <peak RSS in KiB> <exit status> <CPU seconds>";
// the exit status is 128 + the signal number when the command was killed, the
// CPU time is the user and system time of the command and its threads.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double secondsBetween(const timespec& start, const timespec& end) {
    return static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: measure RESULT_FILE COMMAND [ARG...]\n");
        return 2;
    }
    std::FILE* result = std::fopen(argv[1], "w");
    if (!result) {
        std::fprintf(stderr, "measure: error: cannot create %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }

    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "measure: error: fork failed: %s\n", std::strerror(errno));
        return 2;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "measure: error: cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "measure: error: wait4 failed: %s\n", std::strerror(errno));
            return 2;
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &end);

    int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::fprintf(result, "%.6f %ld %d %.6f\n", secondsBetween(start, end), usage.ru_maxrss, exitStatus, cpu);
    std::fclose(result);
    return exitStatus == 0 ? 0 : 1;
}
