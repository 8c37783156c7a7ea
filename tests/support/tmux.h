// Running a program in a real pseudo-terminal: a private tmux server, one 80 x 25
// window, keys sent as a user types them, the screen read back.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

bool tmuxAvailable();

class TmuxSession {
public:
    // Starts the shell command line in a new detached session of the given size, in
    // the working directory, with the environment changes (TERM defaults to the one
    // tmux sets, "screen" or "tmux-256color").
    TmuxSession(const std::string& commandLine, const std::string& workingDir,
                const std::vector<std::pair<std::string, std::string>>& env = {},
                int columns = 80, int rows = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux send-keys arguments, e.g. sendKeys({"F2"}), sendKeys({"-l", "smith"}).
    void sendKeys(const std::vector<std::string>& keys);
    // The visible screen as text, one line per row (capture-pane -p); with escapes
    // (-e) when colours are wanted.
    std::string capture(bool withEscapes = false);
    // Waits until the screen holds the text; false after the timeout.
    bool waitFor(const std::string& text, int timeoutMs = 5000);
    // Waits until the screen has stayed the same for quietMs, so whatever the last keys
    // set off has been drawn; false when it still changes at the timeout.
    bool waitStable(int quietMs = 250, int timeoutMs = 5000);
    // Waits until the program in the window has ended; its exit status, or -1.
    int waitExit(int timeoutMs = 5000);
    // What tmux knows of the pane, by its format variables:
    // paneState("#{alternate_on}#{mouse_any_flag}").
    std::string paneState(const std::string& format);
    // The terminal modes (stty -a) of the pane's tty, read from outside.
    std::string sttySettings();
    void resize(int columns, int rows);

private:
    std::string tmux(const std::string& arguments);
    std::string socket_;
    std::string statusFile_;
};

}  // namespace testing_support
