// The host terminal: its modes, the one writer to standard output, and every way of
// giving the terminal back (exit, signals, crashes, children, suspend).
//
// Signal handlers here run the registered leave() hooks and tcsetattr only; the hooks
// write precomputed bytes through terminalWrite, which is a loop over write(2).

#include "dos/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <curses.h>
#include <term.h>
// term.h names every capability as a macro; these two are ordinary words here.
#undef columns
#undef lines

#include "dos/breaks.h"
#include "dos/startup.h"

namespace dos {

namespace {

constexpr int maxUsers = 16;
TerminalUser users[maxUsers];
volatile sig_atomic_t userCount = 0;

termios savedModes;
volatile sig_atomic_t modesSaved = 0;
volatile sig_atomic_t rawActive = 0;     // the keyboard is raw now
volatile sig_atomic_t usersLeft = 0;     // every leave() has run, no enter() since
volatile sig_atomic_t restoredForGood = 0;
volatile sig_atomic_t handedOver = 0;    // a child has the terminal
volatile sig_atomic_t inSignal = 0;      // a handler is running: no exit(), no stdio
volatile sig_atomic_t terminalGone = 0;  // output failed for good: writes are dropped
volatile sig_atomic_t exiting = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t stoppingOurselves = 0;
volatile sig_atomic_t breakOnInterrupt = 0;
volatile sig_atomic_t inputTerminal = 0;

int wakePipe[2] = {-1, -1};

void wake() {
    if (wakePipe[1] >= 0) {
        char b = 1;
        ssize_t ignored = write(wakePipe[1], &b, 1);
        (void)ignored;
    }
}

void rawModes(termios* t) {
    t->c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    t->c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    // c_oflag stays: OPOST/ONLCR remain as found, the programs write CR LF themselves.
    t->c_cc[VMIN] = 1;
    t->c_cc[VTIME] = 0;
}

void applyRaw() {
    if (!modesSaved) return;
    termios raw = savedModes;
    rawModes(&raw);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) rawActive = 1;
}

void applySaved() {
    if (modesSaved && rawActive) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
        rawActive = 0;
    }
}

void leaveUsers() {
    if (usersLeft) return;
    usersLeft = 1;
    for (int i = userCount - 1; i >= 0; --i)
        if (users[i].leave) users[i].leave();
}

void enterUsers() {
    if (!usersLeft) return;
    usersLeft = 0;
    for (int i = 0; i < userCount; ++i)
        if (users[i].enter) users[i].enter();
}

// The output is gone (hang-up, closed pipe): the program cannot go on. Outside a
// signal handler it ends through the normal exit path, so files are still closed.
void outputLost() {
    terminalGone = 1;
    if (inSignal || exiting) return;
    exitProgram(1);
}

void resetAndReraise(int sig) {
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
}

void onEndingSignal(int sig) {
    inSignal = 1;
    int savedErrno = errno;
    if (handedOver && (sig == SIGINT || sig == SIGQUIT)) {
        // The child in the foreground takes Ctrl-C and Ctrl-\ itself; a program that
        // treats Ctrl-C as a break notices it once the child is done.
        if (sig == SIGINT && breakOnInterrupt) {
            raiseBreak();
            wake();
        }
        errno = savedErrno;
        inSignal = 0;
        return;
    }
    // On a raw terminal Ctrl-C arrives as a key; a SIGINT from elsewhere ends the program.
    if (sig == SIGINT && breakOnInterrupt && !inputTerminal) {
        raiseBreak();
        wake();
        errno = savedErrno;
        inSignal = 0;
        return;
    }
    terminalRestore();
    resetAndReraise(sig);
    inSignal = 0;
}

void onCrash(int sig) {
    inSignal = 1;
    terminalRestore();
    resetAndReraise(sig);
}

void installHandler(int sig, void (*handler)(int), int flags);

void onStop(int) {
    inSignal = 1;
    int savedErrno = errno;
    bool ours = !handedOver && !restoredForGood;
    if (ours) {
        leaveUsers();
        applySaved();
    }
    stoppingOurselves = 1;
    resetAndReraise(SIGTSTP);  // stops here until SIGCONT
    stoppingOurselves = 0;
    installHandler(SIGTSTP, onStop, SA_RESTART);
    if (ours) {
        applyRaw();
        enterUsers();
        resumed = 1;
        wake();
    }
    errno = savedErrno;
    inSignal = 0;
}

void onContinue(int) {
    int savedErrno = errno;
    // Resumed after a stop that did not pass through onStop (SIGSTOP, SIGTTOU): the
    // shell may have changed the modes and the screen.
    if (!stoppingOurselves && !handedOver && !restoredForGood && rawActive) {
        inSignal = 1;
        applyRaw();
        resumed = 1;
        wake();
        inSignal = 0;
    }
    errno = savedErrno;
}

void onResize(int) {
    int savedErrno = errno;
    resized = 1;
    wake();
    errno = savedErrno;
}

// A write to a closed pipe must come back as EPIPE rather than kill the program
// silently; a handler (not SIG_IGN) so that children start with the default.
void onBrokenPipe(int) {}

void installHandler(int sig, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

// terminfo
int setupState = 0;  // 0 not tried, 1 loaded, -1 no entry: built-in defaults

struct DefaultCap {
    const char* name;
    const char* value;
};
// An xterm-like terminal, for a missing or unknown TERM.
constexpr DefaultCap defaultCaps[] = {
    {"smcup", "\033[?1049h"}, {"rmcup", "\033[?1049l"},
    {"civis", "\033[?25l"},   {"cnorm", "\033[?25h"},
    {"clear", "\033[H\033[2J"}, {"cup", "\033[%i%p1%d;%p2%dH"},
    {"home", "\033[H"},       {"el", "\033[K"},
    {"ed", "\033[J"},         {"sgr0", "\033[0m"},
    {"bold", "\033[1m"},      {"blink", "\033[5m"},
    {"rev", "\033[7m"},       {"setaf", "\033[3%p1%dm"},
    {"setab", "\033[4%p1%dm"}, {"cuf", "\033[%p1%dC"},
    {"cub", "\033[%p1%dD"},   {"cuu", "\033[%p1%dA"},
    {"cud", "\033[%p1%dB"},   {"cuf1", "\033[C"},
    {"cub1", "\b"},           {"cuu1", "\033[A"},
    {"cud1", "\n"},           {"cr", "\r"},
    {"ind", "\n"},            {"bel", "\007"},
    {"hpa", "\033[%i%p1%dG"}, {"vpa", "\033[%i%p1%dd"},
    {"kf1", "\033OP"},        {"kf2", "\033OQ"},
    {"kf3", "\033OR"},        {"kf4", "\033OS"},
    {"kf5", "\033[15~"},      {"kf6", "\033[17~"},
    {"kf7", "\033[18~"},      {"kf8", "\033[19~"},
    {"kf9", "\033[20~"},      {"kf10", "\033[21~"},
    {"khome", "\033OH"},      {"kend", "\033OF"},
    {"kpp", "\033[5~"},       {"knp", "\033[6~"},
    {"kich1", "\033[2~"},     {"kdch1", "\033[3~"},
    {"kcuu1", "\033OA"},      {"kcud1", "\033OB"},
    {"kcub1", "\033OD"},      {"kcuf1", "\033OC"},
    {"kbs", "\177"},
};

void loadTerminfo() {
    if (setupState != 0) return;
    setupState = -1;
    const char* term = std::getenv("TERM");
    if (!term || !*term) return;
    int error = 0;
    // The descriptor only tells setupterm where to ask for the size; it writes nothing.
    if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &error) == OK) setupState = 1;
}

}  // namespace

bool inputIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool outputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void terminalEnterRaw() {
    if (restoredForGood || !inputIsTerminal()) return;
    if (!modesSaved) {
        if (tcgetattr(STDIN_FILENO, &savedModes) != 0) return;
        modesSaved = 1;
    }
    applyRaw();
}

void terminalRegister(TerminalUser user) {
    if (userCount >= maxUsers) return;
    users[userCount] = user;
    userCount = userCount + 1;
}

void terminalHandOver() {
    if (restoredForGood) return;
    leaveUsers();
    applySaved();
    handedOver = 1;
}

void terminalTakeBack() {
    if (restoredForGood) return;
    handedOver = 0;
    if (modesSaved) applyRaw();
    enterUsers();
}

void terminalRestore() {
    if (restoredForGood) return;
    leaveUsers();
    applySaved();
    restoredForGood = 1;
}

void terminalWrite(const char* bytes, std::size_t count) {
    std::size_t done = 0;
    int idleWaits = 0;
    while (done < count) {
        if (terminalGone) return;
        ssize_t put = write(STDOUT_FILENO, bytes + done, count - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            idleWaits = 0;
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking descriptor that is full: wait for room, but not forever.
            pollfd out = {STDOUT_FILENO, POLLOUT, 0};
            int ready = poll(&out, 1, 1000);
            if (ready > 0 && !(out.revents & (POLLERR | POLLHUP))) continue;
            if (ready == 0 && ++idleWaits < 30) continue;
        }
        outputLost();
        return;
    }
}

bool terminalOutputAddsReturn() {
    termios modes;
    if (!outputIsTerminal() || tcgetattr(STDOUT_FILENO, &modes) != 0) return false;
    return (modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR);
}

void terminalSize(int* columns, int* rows) {
    *columns = 80;
    *rows = 25;
    winsize size;
    for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
        if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
            *columns = size.ws_col;
            *rows = size.ws_row;
            return;
        }
    }
}

bool terminalResized() {
    if (!resized) return false;
    resized = 0;
    return true;
}

const char* terminfoString(const char* name) {
    loadTerminfo();
    if (setupState == 1) {
        char* value = tigetstr(const_cast<char*>(name));
        if (value == reinterpret_cast<char*>(-1) || value == nullptr) return nullptr;
        return value;
    }
    for (const DefaultCap& cap : defaultCaps)
        if (std::strcmp(cap.name, name) == 0) return cap.value;
    return nullptr;
}

bool terminfoParam(const char* name, int first, int second, char* out, std::size_t size) {
    const char* pattern = terminfoString(name);
    if (!pattern || size == 0) return false;
    const char* filled = tiparm(pattern, first, second);
    if (!filled) return false;
    std::size_t length = std::strlen(filled);
    if (length >= size) return false;
    std::memcpy(out, filled, length + 1);
    return true;
}

int terminfoNumber(const char* name) {
    loadTerminfo();
    if (setupState == 1) {
        int value = tigetnum(const_cast<char*>(name));
        return value >= 0 ? value : -1;
    }
    if (std::strcmp(name, "colors") == 0) return 8;
    if (std::strcmp(name, "cols") == 0) return 80;
    if (std::strcmp(name, "lines") == 0) return 25;
    return -1;
}

void terminalGuardStandardFiles() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free descriptor: this one
        int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void terminalInstallSignals(bool ctrlCIsBreak) {
    breakOnInterrupt = ctrlCIsBreak ? 1 : 0;
    inputTerminal = inputIsTerminal() ? 1 : 0;
    if (wakePipe[0] < 0) {
        if (pipe(wakePipe) == 0) {
            for (int fd : wakePipe) {
                fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
                fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
        } else {
            wakePipe[0] = wakePipe[1] = -1;
        }
    }
    // A signal that the program was started with ignored (nohup, a background job of
    // a shell without job control) stays ignored.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction found;
        if (sigaction(sig, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) continue;
        installHandler(sig, onEndingSignal, 0);
    }
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        installHandler(sig, onCrash, SA_RESETHAND | SA_NODEFER);
    installHandler(SIGTSTP, onStop, SA_RESTART);
    installHandler(SIGCONT, onContinue, SA_RESTART);
    installHandler(SIGWINCH, onResize, SA_RESTART);
    installHandler(SIGPIPE, onBrokenPipe, 0);
}

int terminalWakeFd() { return wakePipe[0]; }

void terminalDrainWake() {
    if (wakePipe[0] < 0) return;
    char buf[64];
    while (read(wakePipe[0], buf, sizeof buf) > 0) {
    }
}

bool terminalTakeResumed() {
    if (!resumed) return false;
    resumed = 0;
    return true;
}

// The keyboard is raw, so the terminal sends no SIGTSTP itself: the program sends it
// where the terminal would have, to the whole foreground job. A parent that started
// this program (the command interpreter, the selector) then stops as well, and the
// shell gets its prompt back; fg continues the whole job. The terminal is given back
// first, so the stop finds it in its normal modes whichever process stops first.
void terminalSuspend() {
    if (!handedOver && !restoredForGood) {
        leaveUsers();
        applySaved();
    }
    pid_t group = getpgrp();
    if (inputIsTerminal() && tcgetpgrp(STDIN_FILENO) == group)
        kill(-group, SIGTSTP);
    else
        raise(SIGTSTP);
}

void terminalMarkExiting() { exiting = 1; }

}  // namespace dos
