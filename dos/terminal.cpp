// The host terminal: its modes, the one writer to standard output, and every way of
// giving the terminal back (exit, signals, crashes, children, suspend).
//
// Signal handlers here run the registered leave() hooks (told they are in a handler)
// and tcsetattr only; the hooks write precomputed bytes through terminalWrite, which
// is a loop over write(2). What the resume after a stop needs (enter(), which draws
// and asks terminfo) waits for the program's own flow.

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

#include "dos/breaks.h"
#include "dos/files.h"
#include "dos/startup.h"
#include "dos/terminal_caps.h"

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

void leaveUsers(LeaveReason reason) {
    if (usersLeft) return;
    usersLeft = 1;
    if (inSignal) reason = LeaveReason::signal;
    for (int i = userCount - 1; i >= 0; --i)
        if (users[i].leave) users[i].leave(reason);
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
    removeUnfinishedReplacements();
    terminalRestore();
    resetAndReraise(sig);
    inSignal = 0;
}

void onCrash(int sig) {
    inSignal = 1;
    removeUnfinishedReplacements();
    terminalRestore();
    resetAndReraise(sig);
}

void installHandler(int sig, void (*handler)(int), int flags);

void onStop(int) {
    inSignal = 1;
    int savedErrno = errno;
    bool ours = !handedOver && !restoredForGood;
    if (ours) {
        leaveUsers(LeaveReason::signal);
        applySaved();
    }
    stoppingOurselves = 1;
    resetAndReraise(SIGTSTP);  // stops here until SIGCONT
    stoppingOurselves = 0;
    installHandler(SIGTSTP, onStop, SA_RESTART | SA_ONSTACK);
    if (ours) {
        applyRaw();
        resumed = 1;  // terminalTakeResumed runs the enter() hooks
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
    leaveUsers(LeaveReason::child);
    applySaved();
    handedOver = 1;
}

void terminalTakeBack() {
    if (restoredForGood) return;
    handedOver = 0;
    if (modesSaved) applyRaw();
    // A child may have left the cursor keys and the keypad in their application modes,
    // where they send what this program (and the shell after it) does not expect.
    if (outputIsTerminal()) {
        const char* normalKeys = terminfoString("rmkx");
        if (normalKeys) terminalWrite(normalKeys, std::strlen(normalKeys));
    }
    enterUsers();
}

void terminalRestore() {
    if (restoredForGood) return;
    // Ended while a child has the terminal: the child goes on alone, but what this
    // program put on the terminal (its screen, the mouse reporting) is let go all the same.
    if (handedOver && inSignal) usersLeft = 0;
    leaveUsers(LeaveReason::end);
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

bool terminalDrawable() { return outputIsTerminal() && terminalCaps().cup[0] != '\0'; }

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

const TerminalCaps& terminalCaps() {
    // Read once, and only when a terminal is there to use it: a program between pipes
    // starts without terminfo.
    static TerminalCaps caps;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        if (inputIsTerminal() || outputIsTerminal()) loadTerminalCaps(std::getenv("TERM"), &caps);
    }
    return caps;
}

const char* terminfoString(const char* name) { return capabilityString(terminalCaps(), name); }

bool terminfoParam(const char* name, int first, int second, char* out, std::size_t size) {
    const char* filled = expandCapability(terminfoString(name), first, second);
    if (!filled || size == 0) return false;
    std::size_t length = std::strlen(filled);
    if (length >= size) return false;
    std::memcpy(out, filled, length + 1);
    return true;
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

namespace {

// Every signal whose default action ends the process; the crashes among them run
// their handler once (a second fault inside it ends the program at once).
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int endingSignals[] = {
    SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGXFSZ,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The crash handler runs on a stack of its own, so that a stack that overflowed still
// gives the terminal back.
alignas(16) char signalStack[64 * 1024];

void useSignalStack() {
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = signalStack;
    stack.ss_size = sizeof signalStack;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);
}

// A signal that the program was started with ignored (nohup, a background job of a
// shell without job control) stays ignored.
// One call sets the handler and reports the old one, which is put back in the rare
// ignored case: a start-up that takes a millisecond feels every system call.
void installEnding(int sig) {
    struct sigaction action, found;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    if (sigaction(sig, &action, &found) == 0 && found.sa_handler == SIG_IGN) sigaction(sig, &found, nullptr);
}

}  // namespace

void terminalInstallSignals(bool ctrlCIsBreak) {
    breakOnInterrupt = ctrlCIsBreak ? 1 : 0;
    inputTerminal = inputIsTerminal() ? 1 : 0;
    if (wakePipe[0] < 0) {
        if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    }
    useSignalStack();
    for (int sig : endingSignals) installEnding(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) installEnding(sig);
    for (int sig : crashSignals) installHandler(sig, onCrash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
    installHandler(SIGTSTP, onStop, SA_RESTART | SA_ONSTACK);
    installHandler(SIGCONT, onContinue, SA_RESTART);
    installHandler(SIGWINCH, onResize, SA_RESTART);
    // SIGPIPE gets a handler that does nothing: a write to a closed pipe comes back as
    // EPIPE and ends the program through the lost-output path, terminal given back.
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
    if (!handedOver && !restoredForGood) enterUsers();
    return true;
}

// The keyboard is raw, so the terminal sends no SIGTSTP itself: the program sends it
// where the terminal would have, to the whole foreground job. A parent that started
// this program (the command interpreter, the selector) then stops as well, and the
// shell gets its prompt back; fg continues the whole job. The terminal is given back
// first, so the stop finds it in its normal modes whichever process stops first.
void terminalSuspend() {
    if (!handedOver && !restoredForGood) {
        leaveUsers(LeaveReason::stop);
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
