#include "command/line_input.h"

#include <cstring>
#include <string>
#include <vector>

#include "command/abandon.h"
#include "command/command_line.h"
#include "command/output.h"
#include "command/standard_input.h"
#include "dos/key_codes.h"
#include "dos/keyboard.h"

namespace command {

namespace {

// Control characters a typed line meets besides the shared key codes.
constexpr int keyTab = 9;
constexpr int keyLineFeed = 10;
constexpr int keyDelete = 127;  // what many terminals send for Backspace
constexpr int keyCtrlC = 3;
constexpr char endOfFile = 26;
constexpr std::size_t historySize = 32;

bool previousWasEnter = false;  // a LF right after CR is the same line end
std::string lineTemplate;
std::vector<std::string> history;

// A character takes two cells on the screen when it is shown as "^Z".
bool shownWithCaret(char c) { return c == endOfFile; }

std::string shown(char c) {
    if (shownWithCaret(c)) {
        return std::string("^") + static_cast<char>(c + '@');
    }
    return std::string(1, c);
}

// The line being typed and the cursor in it, kept on the screen as they change: the
// screen is only ever moved by backspaces and by writing characters, so a pipe gets
// the same bytes as a terminal.
class EditedLine {
public:
    explicit EditedLine(std::size_t limit) : limit_(limit) {}

    const std::string& text() const { return text_; }
    std::size_t cursor() const { return cursor_; }
    bool full() const { return text_.size() >= limit_; }

    void left() {
        if (cursor_ == 0) return;
        --cursor_;
        back(width(text_[cursor_]));
    }
    void right() {
        if (cursor_ == text_.size()) return;
        say(shown(text_[cursor_]).c_str());
        ++cursor_;
    }
    void home() {
        while (cursor_ > 0) left();
    }
    void end() {
        while (cursor_ < text_.size()) right();
    }

    // Writes c at the cursor, over what is there or (inserting) in front of it.
    void put(char c, bool inserting) {
        if (cursor_ == text_.size()) {
            if (full()) return;
            text_.push_back(c);
            say(shown(c).c_str());
            ++cursor_;
            return;
        }
        if (inserting) {
            if (full()) return;
            text_.insert(cursor_, 1, c);
            std::string written;
            for (std::size_t i = cursor_; i < text_.size(); ++i) written += shown(text_[i]);
            written.append(written.size() - width(c), '\b');
            say(written.c_str());
            ++cursor_;
            return;
        }
        std::size_t oldWidth = width(text_[cursor_]);
        text_[cursor_] = c;
        if (oldWidth == width(c)) {
            right();
            return;
        }
        redrawFromCursor(oldWidth > width(c) ? oldWidth - width(c) : 0);
        right();
    }

    void backspace() {
        if (cursor_ == 0) return;
        left();
        erase();
    }

    // Takes the character at the cursor out.
    void erase() {
        if (cursor_ == text_.size()) return;
        std::size_t gone = width(text_[cursor_]);
        text_.erase(cursor_, 1);
        redrawFromCursor(gone);
    }

    // Puts another text in place of the whole line, the cursor at its end.
    void replace(const std::string& text) {
        end();
        std::size_t oldWidth = widthOf(0, text_.size());
        back(oldWidth);
        text_ = text.substr(0, limit_);
        std::string written;
        for (char c : text_) written += shown(c);
        std::size_t newWidth = written.size();
        if (oldWidth > newWidth) {
            written.append(oldWidth - newWidth, ' ');
            written.append(oldWidth - newWidth, '\b');
        }
        say(written.c_str());
        cursor_ = text_.size();
    }

private:
    static std::size_t width(char c) { return shownWithCaret(c) ? 2 : 1; }
    std::size_t widthOf(std::size_t from, std::size_t to) const {
        std::size_t total = 0;
        for (std::size_t i = from; i < to; ++i) total += width(text_[i]);
        return total;
    }
    static void back(std::size_t cells) {
        std::string steps(cells, '\b');
        say(steps.c_str());
    }
    // Writes the line from the cursor on, blanks over what it no longer covers, and
    // goes back to the cursor.
    void redrawFromCursor(std::size_t extraBlanks) {
        std::string written;
        for (std::size_t i = cursor_; i < text_.size(); ++i) written += shown(text_[i]);
        std::size_t cells = written.size() + extraBlanks;
        written.append(extraBlanks, ' ');
        written.append(cells, '\b');
        say(written.c_str());
    }

    std::size_t limit_;
    std::string text_;
    std::size_t cursor_ = 0;
};

void remember(const std::string& line) {
    lineTemplate = line;
    if (line.empty() || (!history.empty() && history.back() == line)) return;
    if (history.size() == historySize) history.erase(history.begin());
    history.push_back(line);
}

bool readRedirected(char* buffer, std::size_t size) {
    if (!readRedirectedLine(buffer, size)) {
        return false;
    }
    say(buffer);
    say("\r\n");
    return true;
}

}  // namespace

std::string readConsoleText() {
    std::string text;
    char line[lineSize];
    while (readTypedLine(line, sizeof line)) {
        const char* mark = std::strchr(line, 26);
        if (mark != nullptr) {
            text.append(line, static_cast<std::size_t>(mark - line));
            break;
        }
        text += line;
        text += "\r\n";
    }
    return text;
}

void forgetTypedLines() {
    lineTemplate.clear();
    history.clear();
    previousWasEnter = false;
}

bool readTypedLine(char* buffer, std::size_t size) {
    if (inputRedirected()) {
        return readRedirected(buffer, size);
    }
    std::size_t limit = size - 1;
    if (limit > static_cast<std::size_t>(maxLineLength)) {
        limit = maxLineLength;
    }
    EditedLine line(limit);
    std::size_t templateAt = 0;  // the template's character that F1 copies next
    std::size_t historyAt = history.size();
    bool inserting = false;
    bool copyUpTo = false;  // F2 was pressed: the next key says up to which character
    buffer[0] = '\0';
    auto type = [&](char c) {
        line.put(c, inserting);
        if (!inserting) ++templateAt;
    };
    auto copyTemplate = [&](std::size_t count) {
        for (std::size_t i = 0; i < count && templateAt < lineTemplate.size() && !line.full(); ++i) {
            line.put(lineTemplate[templateAt], false);
            ++templateAt;
        }
    };
    for (;;) {
        int key = dos::readKey();
        bool afterEnter = previousWasEnter;
        previousWasEnter = false;
        if (key == keyCtrlC) {
            abandonCommand();
        }
        if (copyUpTo) {
            copyUpTo = false;
            if (key < KEY_EXTENDED && templateAt < lineTemplate.size()) {
                std::size_t found = lineTemplate.find(static_cast<char>(key), templateAt + 1);
                if (found != std::string::npos) copyTemplate(found - templateAt);
            }
            continue;
        }
        switch (key) {
        case KEY_F1:
        case KEY_RIGHT:
            if (line.cursor() < line.text().size()) {
                line.right();
            } else {
                copyTemplate(1);
            }
            continue;
        case KEY_F2: copyUpTo = true; continue;
        case KEY_F3: copyTemplate(lineTemplate.size()); continue;
        case KEY_F6: type(endOfFile); continue;
        case KEY_DEL:
            if (line.cursor() < line.text().size()) {
                line.erase();
            } else if (templateAt < lineTemplate.size()) {
                ++templateAt;  // skips a character of the template
            }
            continue;
        case KEY_INS: inserting = !inserting; continue;
        case KEY_LEFT: line.left(); continue;
        case KEY_HOME: line.home(); continue;
        case KEY_END: line.end(); continue;
        case KEY_UP:
        case KEY_DOWN:
            if (key == KEY_UP && historyAt > 0) {
                line.replace(history[--historyAt]);
            } else if (key == KEY_DOWN && historyAt + 1 < history.size()) {
                line.replace(history[++historyAt]);
            } else if (key == KEY_DOWN && historyAt + 1 == history.size()) {
                historyAt = history.size();
                line.replace("");
            }
            templateAt = line.text().size();
            continue;
        default:
            break;
        }
        if (key >= KEY_EXTENDED) continue;
        if (key == KEY_ENTER || key == keyLineFeed) {
            if (key == keyLineFeed && afterEnter) {
                continue;
            }
            previousWasEnter = key == KEY_ENTER;
            std::snprintf(buffer, size, "%s", line.text().c_str());
            remember(line.text());
            say("\r\n");
            return true;
        }
        if (key == KEY_ESC) {
            // Once standard input has ended every read gives Esc: that is the end of
            // the session, not a cancelled line.
            if (dos::inputEnded()) {
                if (!line.text().empty()) say("\\\r\n");
                return false;
            }
            say("\\\r\n");
            line = EditedLine(limit);
            templateAt = 0;
            continue;
        }
        if (key == KEY_BACKSPACE || key == keyDelete) {
            line.backspace();
            if (templateAt > 0 && !inserting) --templateAt;
            continue;
        }
        if (key == endOfFile) {
            type(endOfFile);
            continue;
        }
        if (key < 32 && key != keyTab) {
            continue;
        }
        type(static_cast<char>(key));
    }
}

}  // namespace command
