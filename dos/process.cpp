// Child programs: started directly with execve (never through a host shell), in the
// current DOS directory, with the DOS environment table as their environment and the
// terminal handed over for as long as they run. What a child is given is in the host's
// form (host_text.h): a host program reads it as any other, and one of ours converts
// it back at start, so a text goes down a chain of programs unchanged.
#include "dos/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/drive_table.h"
#include "dos/drives.h"
#include "dos/environment.h"
#include "dos/host_io.h"
#include "dos/host_text.h"
#include "dos/screen_host.h"
#include "dos/terminal.h"

namespace dos {

namespace {

bool isRunnable(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(host.c_str(), X_OK) == 0;
}

// In the child, between fork and exec: only async-signal-safe calls.
// Descriptors a child takes as its standard input and output; -1 keeps the program's.
struct ChildStandard {
    int input = -1;
    int output = -1;
};

[[noreturn]] void becomeChild(const char* workingDir, char* const argv[], char* const envp[], int reportFd,
                              ChildStandard standard) {
    resetSignalsForChild();
    bool ready = (standard.input < 0 || ::dup2(standard.input, STDIN_FILENO) >= 0) &&
                 (standard.output < 0 || ::dup2(standard.output, STDOUT_FILENO) >= 0);
    if (ready && ::chdir(workingDir) == 0) ::execve(argv[0], argv, envp);
    int error = errno;
    ssize_t ignored = ::write(reportFd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

int completionWord(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status) & 0xFF;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) return 0x100;
    return 0x200;
}

// Runs argv[0] with the arguments and waits; -1 when it could not start.
int spawnAndWait(const std::vector<std::string>& args, ChildStandard standard = {}) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Built before the fork: the child may only make async-signal-safe calls.
    std::vector<char*> envp;
    for (int i = 0; i < environmentCount(); ++i) envp.push_back(const_cast<char*>(hostEnvironmentEntry(i)));
    if (const char* alternate = screenAlternateEntryForChild()) envp.push_back(const_cast<char*>(alternate));
    envp.push_back(nullptr);
    const DriveEntry* current = driveEntry(getDrive());
    std::string workingDir = current && current->mapped ? joinHost(current->root, current->curDir) : "/";

    // Closed on exec, so reading it ends at once when the exec worked and brings the
    // errno when it did not.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;

    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);

    terminalHandOver();
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);

    int result = -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        becomeChild(workingDir.c_str(), argv.data(), envp.data(), report[1], standard);
    }
    ::close(report[1]);
    if (child > 0) {
        int error = 0;
        ssize_t got;
        do {
            got = ::read(report[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        int status = 0;
        pid_t waited;
        do {
            waited = ::waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (got == 0 && waited == child) result = completionWord(status);
    }
    ::close(report[0]);

    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    terminalTakeBack();
    return result;
}

bool isTailBlank(char c) { return c == ' ' || c == '\t'; }

// A DOS command tail ends at its CR; the words in it are what a DOS program's start-up
// code would make of it.
void appendTailWords(const char* tail, std::vector<std::string>& args) {
    if (!tail) return;
    const char* at = tail;
    for (;;) {
        while (isTailBlank(*at)) ++at;
        if (*at == '\0' || *at == '\r' || *at == '\n') return;
        const char* start = at;
        while (*at != '\0' && *at != '\r' && *at != '\n' && !isTailBlank(*at)) ++at;
        args.push_back(textToHost(std::string(start, static_cast<std::size_t>(at - start)).c_str()));
    }
}

}  // namespace

int runProgram(const char* dosPath) { return runProgramWithTail(dosPath, nullptr); }

int runProgramWithTail(const char* dosPath, const char* commandTail) {
    return runProgramRedirected(dosPath, commandTail, StandardFiles{});
}

int runProgramRedirected(const char* dosPath, const char* commandTail, const StandardFiles& files) {
    std::string host;
    if (!hostPath(dosPath, host) || !isRunnable(host)) return -1;
    std::vector<std::string> args{host};
    appendTailWords(commandTail, args);
    ChildStandard standard;
    int nullDevice = -1;
    if (files.inputEmpty || files.outputDiscarded) {
        nullDevice = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (nullDevice < 0) return -1;
    }
    if (files.inputEmpty) standard.input = nullDevice;
    if (files.outputDiscarded) standard.output = nullDevice;
    if (files.input) standard.input = descriptorForChild(files.input);
    if (files.output) standard.output = descriptorForChild(files.output);
    int result = -1;
    if ((!files.input || standard.input >= 0) && (!files.output || standard.output >= 0))
        result = spawnAndWait(args, standard);
    if (nullDevice >= 0) ::close(nullDevice);
    return result;
}

bool makeTemporaryFile(char* out, int size) {
    const char* dir = std::getenv("TMPDIR");
    if (!dir || dir[0] != '/') dir = "/tmp";
    std::string pattern = std::string(dir) + "/quild-pipe-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    ::close(fd);
    if (static_cast<int>(std::strlen(name.data())) >= size) {
        ::unlink(name.data());
        return false;
    }
    std::snprintf(out, static_cast<std::size_t>(size), "%s", name.data());
    rememberTemporary(name.data());
    return true;
}

int runCommandLine(const char* line) {
    const char* comspec = getEnvironmentValue("COMSPEC");
    if (!line || !comspec || !*comspec) return -1;
    std::string host;
    // A host path is taken as the host's environment spells it: it may hold characters
    // that code page 437 lacks (a user's home folder).
    if (comspec[0] == '/')
        host = hostEnvironmentValue("COMSPEC");
    else if (!hostPath(comspec, host))
        return -1;
    if (!isRunnable(host)) return -1;
    return spawnAndWait({host, "/C", textToHost(line)});
}

}  // namespace dos
