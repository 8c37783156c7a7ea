/*
 * Runs a built program as a child process on three pipes and types its keys in stages. One loop
 * polls both output streams, collects what arrives and then lets feed() look for the next awaited
 * text in the standard output so far. The loop ends when both streams close or the time runs out;
 * after that the child is reaped and its status returned.
 */
#include "tests/install/staged_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace install_tests {

namespace {

// A pipe may take only part of the bytes, so the rest is offered again. A vanished reader shows up
// as an error here only because runStaged ignores SIGPIPE.
void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;  // the program has gone
        done += static_cast<std::size_t>(put);
    }
}

}  // namespace

testing_support::RunResult runStaged(const std::string& dosName, const testing_support::RunOptions& options,
                                     const std::vector<Stage>& stages) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
    std::string program = testing_support::programPath(dosName);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must drop its own copy of in[1], or its standard input would never reach an
        // end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : options.env) {
            // An empty value removes the variable from the child's environment.
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // If the parent kept out[1] or err[1] open, the reads below would never see the end of the
    // output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);

    testing_support::RunResult result;
    std::size_t next = 0;
    // Each search starts after the previous match, so two stages waiting for the same text need it
    // to appear twice. Searching the collected output also finds a text split between two reads.
    std::size_t searchFrom = 0;
    bool inputOpen = true;
    auto feed = [&] {
        while (inputOpen && next < stages.size()) {
            std::size_t at = result.output.find(stages[next].waitFor, searchFrom);
            if (at == std::string::npos) return;
            searchFrom = at + stages[next].waitFor.size();
            writeAll(in[1], stages[next].keys);
            ++next;
        }
        if (inputOpen && next == stages.size()) {
            close(in[1]);
            inputOpen = false;
        }
    };
    // Needed before any output: with no stages, this closes the input at once.
    feed();

    bool outOpen = true, errOpen = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    while (outOpen || errOpen) {
        struct pollfd fds[2];
        int n = 0, outIndex = -1, errIndex = -1;
        if (outOpen) { fds[n] = {out[0], POLLIN, 0}; outIndex = n++; }
        if (errOpen) { fds[n] = {err[0], POLLIN, 0}; errIndex = n++; }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            // A child killed here is reported as 128 + 9 = 137.
            kill(pid, SIGKILL);
            break;
        }
        // After an interrupted poll, revents are still 0, so drain does nothing and the loop tries
        // again.
        if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(left)) < 0 && errno != EINTR) break;
        char buf[65536];
        auto drain = [&](int index, int fd, std::string& into, bool& open) {
            // A hang-up can arrive with data still in the pipe, so reading goes on until read
            // returns 0.
            if (index < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR))) return;
            ssize_t got = read(fd, buf, sizeof buf);
            if (got > 0)
                into.append(buf, static_cast<std::size_t>(got));
            else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                open = false;
        };
        drain(outIndex, out[0], result.output, outOpen);
        drain(errIndex, err[0], result.errors, errOpen);
        feed();
    }
    // Still open if some stage's text never appeared; closing it before waitpid ends the input of
    // a child that is still reading.
    if (inputOpen) close(in[1]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace install_tests
