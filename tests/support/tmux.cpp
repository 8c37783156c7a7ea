/*
 * Runs a command line in a tmux server of its own, reached through a private socket, by issuing
 * tmux subcommands from the shell and reading what they print. The constructor starts a detached
 * session whose wrapper shell writes the program's exit status to a file. The waiting methods poll
 * the screen or that file until a deadline, and the destructor ends the server and removes both
 * files.
 */
#include "tests/support/tmux.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/sandbox.h"

namespace testing_support {

namespace {

std::string shellOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, got);
    pclose(pipe);
    return out;
}

// Together with the process number it keeps socket names apart, both within one test program and
// between programs running at once.
int counter = 0;

}  // namespace

bool tmuxAvailable() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& commandLine, const std::string& workingDir,
                         const std::vector<std::pair<std::string, std::string>>& env, int columns,
                         int rows) {
    const char* base = std::getenv("TMPDIR");
    std::string dir = base && *base ? base : "/tmp";
    std::string id = std::to_string(getpid()) + "-" + std::to_string(counter++);
    socket_ = dir + "/quild-tmux-" + id;
    statusFile_ = socket_ + ".status";
    // A status file left by an earlier process with the same number would make waitExit return at
    // once.
    std::remove(statusFile_.c_str());
    std::string exports;
    for (const auto& [name, value] : env) {
        if (value.empty())
            exports += "unset " + name + "; ";
        else
            exports += "export " + name + "=" + shellQuoted(value) + "; ";
    }
    // The shell records the program's status, then stays so the last screen can be read.
    // The wrapper shell shares the program's process group: it must outlive a Ctrl-C
    // sent to the program, and find sleep whatever PATH the test gave the program.
    std::string script = "trap : INT QUIT; " + exports + commandLine + "; echo $? > " + shellQuoted(statusFile_) +
                         "; exec /bin/sleep 600";
    // The script is quoted twice, once for sh -c and once for the shell that runs tmux. The empty
    // configuration file keeps the user's own tmux settings out.
    std::string command = "tmux -S " + shellQuoted(socket_) + " -f /dev/null new-session -d -x " +
                          std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
                          shellQuoted(workingDir) + " " + shellQuoted("sh -c " + shellQuoted(script));
    if (std::system(command.c_str()) != 0) throw std::runtime_error("tmux did not start");
    // The status line would take a row away from the program, so it goes before the window is set
    // to the size asked for.
    tmux("set-option -g status off");
    tmux("set-option -g remain-on-exit on");
    resize(columns, rows);
}

TmuxSession::~TmuxSession() {
    // The server is reached through the socket, so it has to be ended before the socket is
    // removed.
    tmux("kill-server");
    std::remove(socket_.c_str());
    std::remove(statusFile_.c_str());
}

// Error text is dropped: a failed subcommand shows only as empty output.
std::string TmuxSession::tmux(const std::string& arguments) {
    return shellOutput("tmux -S " + shellQuoted(socket_) + " " + arguments + " 2>/dev/null");
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    std::string args;
    for (const auto& k : keys) args += " " + shellQuoted(k);
    tmux("send-keys -t 0" + args);
}

std::string TmuxSession::capture(bool withEscapes) {
    return tmux(std::string("capture-pane -p -t 0") + (withEscapes ? " -e" : ""));
}

bool TmuxSession::waitFor(const std::string& text, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (capture().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The quiet time starts again at each change, and escapes are captured so that a change of colour
// alone counts as one. With quietMs 100 and a capture about every 30 ms, an unchanged screen
// passes at about the fourth.
bool TmuxSession::waitStable(int quietMs, int timeoutMs) {
    auto now = std::chrono::steady_clock::now();
    auto deadline = now + std::chrono::milliseconds(timeoutMs);
    std::string last = capture(true);
    auto since = now;
    while (now < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        now = std::chrono::steady_clock::now();
        std::string screen = capture(true);
        if (screen != last) {
            last = screen;
            since = now;
        } else if (now - since >= std::chrono::milliseconds(quietMs)) {
            return true;
        }
    }
    return false;
}

int TmuxSession::waitExit(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (fileExists(statusFile_)) {
            std::string s = readFile(statusFile_);
            // The shell creates the file before echo fills it, so only the closing newline shows
            // that the number is complete.
            if (!s.empty() && s.back() == '\n') return std::atoi(s.c_str());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

std::string TmuxSession::paneState(const std::string& format) {
    std::string text = tmux("display-message -p -t 0 " + shellQuoted(format));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string TmuxSession::sttySettings() {
    // stty reports on the terminal that is its standard input, so the pane's device is looked up
    // first and redirected into it.
    std::string tty = tmux("display-message -p -t 0 '#{pane_tty}'");
    while (!tty.empty() && (tty.back() == '\n' || tty.back() == '\r')) tty.pop_back();
    if (tty.empty()) return "";
    return shellOutput("stty -a < " + shellQuoted(tty));
}

void TmuxSession::resize(int columns, int rows) {
    tmux("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

}  // namespace testing_support
