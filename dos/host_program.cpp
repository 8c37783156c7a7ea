/*
 * Runs an external program with a string as its standard input and reports its exit code. The path
 * search and the argv array, which need memory, are done before the fork; the child then only
 * resets signals, rewires descriptors and calls execv. The parent feeds the pipe, closes it to
 * mark the end of input, and then waits. SIGPIPE is ignored in the whole process meanwhile and its
 * old action put back afterwards.
 */
#include "dos/host_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/host_io.h"

namespace dos {

namespace {

bool isRunnableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Resolved before the fork: the child may only make async-signal-safe calls.
std::string locate(const char* name) {
    if (std::strchr(name, '/')) return name;
    const char* path = std::getenv("PATH");
    if (!path) path = "/usr/bin:/bin";
    for (const char* at = path;;) {
        const char* end = std::strchr(at, ':');
        std::string dir(at, end ? static_cast<std::size_t>(end - at) : std::strlen(at));
        // An empty PATH entry means the current directory: with ":/bin", "lp" is tried as "./lp",
        // then as "/bin/lp".
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (isRunnableFile(candidate)) return candidate;
        if (!end) return "";
        at = end + 1;
    }
}

[[noreturn]] void becomeServiceChild(const char* program, char* const argv[], int inputFd) {
    // Ignored signals stay ignored across execv, and the parent has just set SIGPIPE to be
    // ignored.
    resetSignalsForChild();
    // Its own process group: a Ctrl-C typed at the program is not the device's.
    ::setpgid(0, 0);
    int quiet = ::open("/dev/null", O_RDWR);
    if (quiet >= 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
    }
    ::dup2(inputFd, STDIN_FILENO);
    ::execv(program, argv);
    ::_exit(127);
}

bool isWordBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int runHostProgram(const std::vector<std::string>& args, const std::string& input) {
    if (args.empty() || args[0].empty()) return -1;
    std::string program = locate(args[0].c_str());
    // locate returns a name holding a "/" unchecked, so it is tested here.
    if (program.empty() || !isRunnableFile(program)) return -1;
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int feed[2];
    // Close-on-exec keeps the program from holding the write end, which would hide the end of its
    // input. The dup2 copy on standard input does not inherit the flag and stays open.
    if (::pipe2(feed, O_CLOEXEC) != 0) return -1;
    // A program that stops reading must not end this one.
    struct sigaction ignore {}, oldPipe {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &oldPipe);

    pid_t child = ::fork();
    if (child == 0) becomeServiceChild(program.c_str(), argv.data(), feed[0]);
    ::close(feed[0]);
    // After a failed fork nothing is written and result stays -1.
    bool delivered = child > 0 && writeAllBytes(feed[1], input.data(), input.size());
    ::close(feed[1]);
    int result = -1;
    if (child > 0) {
        int status = 0;
        pid_t waited;
        do {
            waited = ::waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited == child && WIFEXITED(status) && delivered) result = WEXITSTATUS(status);
    }
    ::sigaction(SIGPIPE, &oldPipe, nullptr);
    return result;
}

std::vector<std::string> hostCommandWords(const char* command) {
    std::vector<std::string> words;
    const char* at = command ? command : "";
    for (;;) {
        while (isWordBlank(*at)) ++at;
        if (*at == '\0') return words;
        const char* start = at;
        while (*at != '\0' && !isWordBlank(*at)) ++at;
        words.emplace_back(start, static_cast<std::size_t>(at - start));
    }
}

}  // namespace dos
