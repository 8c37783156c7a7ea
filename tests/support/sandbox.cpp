/*
 * Runs a built program as a child on three pipes, feeds it keys and collects what it prints and
 * how it ended, beside small helpers for scratch folders and files. Both ways to run it share one
 * poll loop, in which output is read as it comes and a stage's keys are queued once its text has
 * shown. After the loop the pipes are closed and the child is reaped, which yields its status.
 */
#include "tests/support/sandbox.h"
#include "tests/support/unprivileged.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quild-test-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, null-terminated
    // buffer, and the path is taken from that buffer afterwards.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    // With the error_code overload a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// True for a directory as well; stat follows links, so a dangling link counts as missing.
bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void makeDirs(const std::string& path) { std::filesystem::create_directories(path); }

std::string programPath(const std::string& dosName) { return std::string(QUILD_BIN_DIR) + "/" + dosName; }

namespace {

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

namespace {

// Starts the program on three pipes; in, out and err receive the parent's ends.
pid_t startOnPipes(const std::string& program, const RunOptions& options, int& inFd, int& outFd, int& errFd) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must not keep the write end of its own standard input, or it would never see
        // the end of that input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // Statuses 125, 126 and 127 tell a failed change of user, change of folder and exec apart.
        // _exit leaves the exit handlers and stdio buffers inherited from the test process alone.
        if (options.unprivileged && !dropToUnprivilegedUser()) _exit(125);
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : options.env) {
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
    // While the parent held a write end of the output pipes, reading them would never reach their
    // end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    inFd = in[1];
    outFd = out[0];
    errFd = err[0];
    return pid;
}

}  // namespace

RunResult runBuiltStaged(const std::string& dosName, const RunOptions& options, const std::vector<InputStage>& stages) {
    int inFd, outFd, errFd;
    pid_t pid = startOnPipes(programPath(dosName), options, inFd, outFd, errFd);
    // Writing to a program that has exited then fails with EPIPE instead of killing the test
    // process. The setting holds for the whole process from here on.
    signal(SIGPIPE, SIG_IGN);
    // A blocking write of many keys could wait on a program that is itself waiting for its output
    // to be read; without blocking, the loop serves both sides.
    setNonBlocking(inFd);
    setNonBlocking(outFd);
    setNonBlocking(errFd);

    RunResult result;
    // Keys of the stages whose text has shown, not yet taken by the pipe.
    std::string pending;
    size_t written = 0;
    size_t nextStage = 0;
    size_t searchFrom = 0;
    bool inputOpen = true;
    // Passes as many stages as the output so far allows. Each search starts behind the previous
    // match, so when two stages both wait for "OK", one "OK" releases only the first. Input is
    // closed once the last stage is released and its bytes are written.
    auto release = [&] {
        while (nextStage < stages.size()) {
            size_t at = result.output.find(stages[nextStage].waitFor, searchFrom);
            if (at == std::string::npos) break;
            searchFrom = at + stages[nextStage].waitFor.size();
            pending += stages[nextStage].keys;
            ++nextStage;
        }
        if (inputOpen && nextStage == stages.size() && written >= pending.size()) {
            close(inFd);
            inputOpen = false;
        }
    };
    // Needed before the loop: a stage with an empty text is queued without waiting for output, and
    // with nothing to send the input is closed here.
    release();

    bool outOpen = true, errOpen = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    while (outOpen || errOpen) {
        struct pollfd fds[3];
        int n = 0;
        int outIndex = -1, errIndex = -1, inIndex = -1;
        if (outOpen) { fds[n] = {outFd, POLLIN, 0}; outIndex = n++; }
        if (errOpen) { fds[n] = {errFd, POLLIN, 0}; errIndex = n++; }
        // Polled only while keys are waiting, since a pipe with room is always ready for writing
        // and poll would return at once, round after round.
        if (inputOpen && written < pending.size()) { fds[n] = {inFd, POLLOUT, 0}; inIndex = n++; }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, n, static_cast<int>(left)) < 0 && errno != EINTR) break;
        char buf[65536];
        auto drain = [&](int index, int fd, std::string& into, bool& open) {
            // A hang-up can be reported while bytes are still in the pipe, so the stream ends only
            // when read returns 0 or a lasting error.
            if (index < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR))) return;
            ssize_t got = read(fd, buf, sizeof buf);
            if (got > 0)
                into.append(buf, static_cast<size_t>(got));
            else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                open = false;
        };
        drain(outIndex, outFd, result.output, outOpen);
        drain(errIndex, errFd, result.errors, errOpen);
        if (inIndex >= 0 && (fds[inIndex].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t put = write(inFd, pending.data() + written, pending.size() - written);
            if (put > 0) written += static_cast<size_t>(put);
            // The program has gone: nothing more can be sent.
            if (put < 0 && errno != EAGAIN && errno != EINTR) {
                close(inFd);
                inputOpen = false;
            }
        }
        if (inputOpen) release();
    }
    // Still open when a stage's text never showed; a program that is still reading gets its end of
    // input before the wait.
    if (inputOpen) close(inFd);
    close(outFd);
    close(errFd);
    int status = 0;
    waitpid(pid, &status, 0);
    // A program killed at the timeout gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

RunResult runBuilt(const std::string& dosName, const RunOptions& options) {
    // The empty text matches at position 0 before any output, so the whole input is queued at
    // once.
    return runBuiltStaged(dosName, options, {{"", options.input}});
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: a'b becomes 'a'\''b'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace testing_support
