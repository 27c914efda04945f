#pragma once

// Runs the built quillmora-cli as a child process, its output and messages in files, and
// gives its exit status as a shell would.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace quillmora::testing {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

struct Launch {
    std::optional<rlim_t> fileSizeLimit;
    std::optional<std::string> stdoutDevice;  // instead of a file we read back
    bool closedPipeAsStdout = false;
    std::optional<std::filesystem::path> appendStdoutTo;  // a log the output is added to
    int stdoutPipe = -1;                                  // the write end of a pipe we read
    // Runs in the child before the tool starts; when it fails the child ends with 77.
    std::function<bool()> prepare;
};

inline Launch limitedTo(rlim_t bytes) {
    Launch launch;
    launch.fileSizeLimit = bytes;
    return launch;
}
inline Launch toDevice(std::string device) {
    Launch launch;
    launch.stdoutDevice = std::move(device);
    return launch;
}
inline Launch toClosedPipe() {
    Launch launch;
    launch.closedPipeAsStdout = true;
    return launch;
}
inline Launch appendingTo(const std::filesystem::path& log) {
    Launch launch;
    launch.appendStdoutTo = log;
    return launch;
}

inline std::string outFileOf(const ScratchFolder& folder) {
    return (folder / ".stdout").string();
}
inline std::string errFileOf(const ScratchFolder& folder) {
    return (folder / ".stderr").string();
}

// Starts the tool with its standard output and error in files of the folder (or where
// `launch` says) and gives its process.
inline pid_t startCli(const ScratchFolder& folder, std::vector<std::string> arguments,
                      const Launch& launch) {
    const std::string outFile = outFileOf(folder);
    const std::string errFile = errFileOf(folder);
    int pipeEnds[2] = {-1, -1};
    if (launch.closedPipeAsStdout && ::pipe(pipeEnds) != 0) {
        std::abort();
    }
    arguments.insert(arguments.begin(), QUILLMORA_CLI);
    std::vector<char*> argv;
    for (auto& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int out;
        if (launch.closedPipeAsStdout) {
            out = pipeEnds[1];
            ::close(pipeEnds[0]);
        } else if (launch.stdoutPipe >= 0) {
            out = launch.stdoutPipe;
        } else if (launch.appendStdoutTo) {
            out = ::open(launch.appendStdoutTo->c_str(), O_WRONLY | O_APPEND);
        } else {
            out = ::open(launch.stdoutDevice ? launch.stdoutDevice->c_str() : outFile.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (launch.fileSizeLimit) {
            const rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // As from a terminal, whatever the test runner ignores.
        for (const int interrupt : {SIGINT, SIGTERM, SIGHUP}) {
            std::signal(interrupt, SIG_DFL);
        }
        if (launch.prepare && !launch.prepare()) {
            ::_exit(77);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (launch.closedPipeAsStdout) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
    }
    return child;
}

// Waits for the tool: its exit status, or 128 + the signal that ended it, as a shell says.
inline int statusOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline CliRun runCli(const ScratchFolder& folder, std::vector<std::string> arguments,
                     const Launch& launch = {}) {
    CliRun run;
    run.status = statusOf(startCli(folder, std::move(arguments), launch));
    const bool outToFile = !launch.stdoutDevice && !launch.closedPipeAsStdout &&
                           !launch.appendStdoutTo && launch.stdoutPipe < 0;
    run.out = outToFile ? readFile(outFileOf(folder)) : "";
    run.err = readFile(errFileOf(folder));
    std::filesystem::remove(outFileOf(folder));
    std::filesystem::remove(errFileOf(folder));
    return run;
}

}  // namespace quillmora::testing
