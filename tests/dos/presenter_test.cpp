/*
 * Runs the presenter and the screen layer above it, then checks the bytes they send by playing
 * them into a small model of a terminal. In the presenter tests a Rig holds the 80 x 25 screen of
 * cell words, changes it and calls update(); the bytes gathered by its sink go to
 * FakeTerminal::feed, and showsScreen compares the resulting grid with the words. The
 * ScreenOnTerminal, ConsoleOnTerminal and ScreenOnPipe tests instead run the layer in a forked
 * child and read its output from a pseudo-terminal or a pipe. A FakeTerminal keeps its pen, cursor
 * and grid from one feed to the next, so updates have to be fed in the order they were made.
 */
#include "dos/presenter.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dos/codepage.h"
#include "dos/console.h"
#include "dos/screen_host.h"
#include "dos/terminal.h"

namespace {

// 2000 cells for 80 x 25, stored row by row: column c of row r is at r * 80 + c.
constexpr int cells = dos::screenRows * dos::screenColumns;

// A small terminal that understands what the presenter may send to the terminal
// types under test: ANSI cursor movement, erasing, SGR colours, bold and blink,
// autowrap with the cursor held at the margin.
struct TermCell {
    char32_t glyph = U' ';
    int fg = -1, bg = -1;  // -1: the terminal's default colours
    // Bold is kept apart from the colour, because an eight-colour terminal is asked for a bright
    // colour through bold. showsScreen joins the two when it compares.
    bool bold = false, blink = false;
};

// Columns and rows count from 0 here, while the escape sequences count from 1. Whatever the model
// does not understand is noted in unknown_ instead of being dropped, so a test that expects
// unknown() to be empty also proves that nothing unexpected was sent.
class FakeTerminal {
public:
    // backColourErase should agree with the capabilities the presenter was given, since they
    // decide what an erased cell looks like. With holdAtMargin false, the cursor wraps as soon as
    // the last column is written.
    FakeTerminal(int columns, int rows, bool backColourErase, bool holdAtMargin = true)
        : columns_(columns),
          rows_(rows),
          bce_(backColourErase),
          hold_(holdAtMargin),
          grid_(static_cast<std::size_t>(columns * rows)) {}

    // Each handler gets the index it should read from and returns the index of the first byte it
    // did not use. A sequence cut off by the end of the string is not carried over to the next
    // call, so a split of the output must fall between sequences.
    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                i = escape(bytes, i + 1);
            } else if (b < 0x20) {
                control(b);
                ++i;
            } else {
                i = printable(bytes, i);
            }
        }
    }

    // There is no range check: the caller keeps column and row inside the size given to the
    // constructor.
    const TermCell& at(int column, int row) const {
        return grid_[static_cast<std::size_t>(row * columns_ + column)];
    }
    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }
    bool cursorVisible() const { return cursorVisible_; }
    int bells() const { return bells_; }
    int scrolls() const { return scrolls_; }
    bool onAlternateScreen() const { return alternate_; }
    std::string unknown() const { return unknown_; }

    // Gives the glyphs without their colours. Trailing blanks are cut, so an empty row compares
    // equal to "" and a row drawn with coloured spaces does too.
    std::string rowText(int row) const {
        std::string s;
        for (int c = 0; c < columns_; ++c) {
            char utf8[4];
            s.append(utf8, static_cast<std::size_t>(dos::encodeUtf8(at(c, row).glyph, utf8)));
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

private:
    // An erased cell takes the pen's background where the terminal erases in colour, and the
    // default one (-1) elsewhere. Blink and bold are left off in both cases, so an erase can never
    // produce a blinking blank.
    TermCell blank() const {
        TermCell c;
        if (bce_) c.bg = pen_.bg;
        return c;
    }

    void control(unsigned char b) {
        switch (b) {
            case '\r':
                column_ = 0;
                // A return or a backspace drops the wrap that is due. Otherwise the next character
                // would go to the following row although the cursor was moved back.
                pending_ = false;
                break;
            case '\n': lineFeed(); break;
            case '\b':
                if (column_ > 0) --column_;
                pending_ = false;
                break;
            case '\a': ++bells_; break;
            case 0x0E:
            case 0x0F: break;  // character set shifts
            default: unknown_ += "ctl" + std::to_string(b) + " ";
        }
    }

    // The column stays as it is: a bare line feed only goes down. On the last row the top row is
    // lost and a blank one is added below, with cursorRow() unchanged; scrolls_ lets a test notice
    // that.
    void lineFeed() {
        pending_ = false;
        if (row_ + 1 < rows_) {
            ++row_;
            return;
        }
        ++scrolls_;
        // The row goes out before the new one comes in, so the grid is back at columns_ * rows_
        // cells and the indices hold.
        grid_.erase(grid_.begin(), grid_.begin() + columns_);
        grid_.insert(grid_.end(), static_cast<std::size_t>(columns_), blank());
    }

    std::size_t printable(const std::string& bytes, std::size_t i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        char32_t cp = b;
        std::size_t n = 1;
        // The lead byte gives the length of the UTF-8 sequence and its top bits, and each
        // following byte adds six more. E2 94 8C goes 0x2, then 0x94, then 0x250C, the upper left
        // corner of a single-line box.
        if (b >= 0xF0) {
            cp = b & 0x07;
            n = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            n = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            n = 2;
        }
        for (std::size_t k = 1; k < n && i + k < bytes.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        // A wrap left over from the last column is carried out now, just before the next character
        // is placed. At the bottom right corner this is the moment the screen would scroll.
        if (pending_) {
            column_ = 0;
            lineFeed();
        }
        TermCell cell = pen_;
        cell.glyph = cp;
        grid_[static_cast<std::size_t>(row_ * columns_ + column_)] = cell;
        // In the last column a holding terminal keeps the cursor there and marks the wrap as due.
        // The other kind moves on at once, so writing cell 79,24 of an 80 x 25 terminal scrolls
        // it.
        if (column_ + 1 < columns_) {
            ++column_;
        } else if (hold_) {
            pending_ = true;
        } else {
            column_ = 0;
            lineFeed();
        }
        return i + n;
    }

    // Called with the index just after the ESC byte. For a character set choice the letter that
    // follows the bracket is skipped unread, and the index may then pass the end, which the loop
    // in feed() allows for.
    std::size_t escape(const std::string& bytes, std::size_t i) {
        if (i >= bytes.size()) return i;
        if (bytes[i] == '(' || bytes[i] == ')') return i + 2;  // character set choice
        if (bytes[i] != '[') {
            unknown_ += std::string("esc") + bytes[i] + " ";
            return i + 1;
        }
        ++i;
        bool privateMode = false;
        if (i < bytes.size() && bytes[i] == '?') {
            privateMode = true;
            ++i;
        }
        std::vector<int> params;
        // -1 stands for a parameter left empty, so that it can be told from a written 0.
        // "\033[;5H" gives {-1, 5}, and arg() then supplies the row's default.
        int value = -1;
        while (i < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[i])) || bytes[i] == ';')) {
            if (bytes[i] == ';') {
                params.push_back(value);
                value = -1;
            } else {
                value = (value < 0 ? 0 : value * 10) + (bytes[i] - '0');
            }
            ++i;
        }
        // The last parameter has no semicolon after it and is stored here. The list therefore has
        // at least one entry: "\033[m" gives {-1}, which sgr() reads as 0, the reset.
        params.push_back(value);
        if (i >= bytes.size()) return i;
        char final = bytes[i];
        csi(final, privateMode, params);
        return i + 1;
    }

    // The fallback covers both a parameter that is absent and one left empty. A written 0 is
    // passed on, so "\033[0H" asks for row -1 and clamp() brings it back to 0.
    static int arg(const std::vector<int>& p, std::size_t k, int fallback) {
        return k < p.size() && p[k] >= 0 ? p[k] : fallback;
    }

    // The alternate screen: the main one and its cursor kept aside until it comes back.
    void switchScreen(bool toAlternate) {
        // A second request for the screen already in use must do nothing: entering twice would
        // save the alternate grid over the main one.
        if (toAlternate == alternate_) return;
        alternate_ = toAlternate;
        if (toAlternate) {
            mainGrid_ = grid_;
            mainRow_ = row_;
            mainColumn_ = column_;
            // The alternate screen starts with default blanks, but the cursor stays where it was.
            // Neither direction touches the pen, so colours still set when the main screen returns
            // would show in what is written next.
            for (TermCell& cell : grid_) cell = TermCell{};
        } else {
            grid_ = mainGrid_;
            row_ = mainRow_;
            column_ = mainColumn_;
        }
    }

    // Every explicit cursor move ends here, and each one cancels a wrap that is due, even when it
    // leaves the cursor in the same place.
    void clamp() {
        pending_ = false;
        if (column_ < 0) column_ = 0;
        if (column_ >= columns_) column_ = columns_ - 1;
        if (row_ < 0) row_ = 0;
        if (row_ >= rows_) row_ = rows_ - 1;
    }

    void csi(char final, bool privateMode, const std::vector<int>& p) {
        if (privateMode) {
            // Private modes: 25 hides or shows the cursor, 1049 changes screens. Mode 12 and the
            // final 'c' are accepted without effect, because they alter the look of the cursor,
            // which is not modelled.
            if (arg(p, 0, 0) == 25 && final == 'l')
                cursorVisible_ = false;
            else if (arg(p, 0, 0) == 25 && final == 'h')
                cursorVisible_ = true;
            else if (arg(p, 0, 0) == 1049)
                switchScreen(final == 'h');
            else if (!(arg(p, 0, 0) == 12 || final == 'c'))
                unknown_ += "csi?" + std::string(1, final) + " ";
            return;
        }
        switch (final) {
            case 'H':
                // The row comes first and both count from 1: "\033[5;10H" puts the cursor at row
                // 4, column 9, and "\033[H" puts it at the top left.
                row_ = arg(p, 0, 1) - 1;
                column_ = arg(p, 1, 1) - 1;
                clamp();
                break;
            case 'G':
                column_ = arg(p, 0, 1) - 1;
                clamp();
                break;
            case 'd':
                row_ = arg(p, 0, 1) - 1;
                clamp();
                break;
            // Relative moves go by 1 when no count is given, and clamp() stops them at the edge,
            // so they neither wrap nor scroll.
            case 'A':
                row_ -= arg(p, 0, 1);
                clamp();
                break;
            case 'B':
                row_ += arg(p, 0, 1);
                clamp();
                break;
            case 'C':
                column_ += arg(p, 0, 1);
                clamp();
                break;
            case 'D':
                column_ -= arg(p, 0, 1);
                clamp();
                break;
            case 'J':
                // Erases from the cursor to the end of the grid whatever the parameter. The whole
                // screen is cleared only with the cursor at the top left, and the cursor does not
                // move.
                for (int i = row_ * columns_ + column_; i < columns_ * rows_; ++i)
                    grid_[static_cast<std::size_t>(i)] = blank();
                break;
            case 'K':
                for (int c = column_; c < columns_; ++c)
                    grid_[static_cast<std::size_t>(row_ * columns_ + c)] = blank();
                break;
            case 'h':
            case 'l': break;  // modes of no interest here
            case 't': break;  // the window title stack, which xterm's alternate screen saves
            case 'm': sgr(p); break;
            default: unknown_ += "csi" + std::string(1, final) + " ";
        }
    }

    // The codes apply from left to right to the pen, which later characters copy. Bold and blink
    // are taken off by the reset 0; 22, 25, 39 and 49 are not understood and would turn up in
    // unknown_.
    void sgr(const std::vector<int>& p) {
        for (std::size_t k = 0; k < p.size(); ++k) {
            int v = p[k] < 0 ? 0 : p[k];
            if (v == 0)
                pen_ = TermCell{};
            else if (v == 1)
                pen_.bold = true;
            else if (v == 5)
                pen_.blink = true;
            else if (v >= 30 && v <= 37)
                pen_.fg = v - 30;
            else if (v >= 40 && v <= 47)
                pen_.bg = v - 40;
            else if (v >= 90 && v <= 97)
                pen_.fg = v - 90 + 8;
            else if (v >= 100 && v <= 107)
                pen_.bg = v - 100 + 8;
            else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
                (v == 38 ? pen_.fg : pen_.bg) = p[k + 2];
                // A palette colour takes three parameters, so the other two are passed over.
                // Without this, "38;5;12" would set the colour and then switch blink on for the 5.
                k += 2;
            } else
                unknown_ += "sgr" + std::to_string(v) + " ";
        }
    }

    int columns_, rows_;
    bool bce_, hold_;
    std::vector<TermCell> grid_;
    std::vector<TermCell> mainGrid_;
    bool alternate_ = false;
    int mainRow_ = 0, mainColumn_ = 0;
    // Only the colours, bold and blink of the pen are used: its glyph stays a space and
    // printable() puts the character in after the copy.
    TermCell pen_;
    int column_ = 0, row_ = 0;
    // True while the cursor is held in the last column with a wrap due. cursorColumn() reports
    // columns_ - 1 in that state, the same as after a plain move to the margin.
    bool pending_ = false;
    bool cursorVisible_ = true;
    int bells_ = 0, scrolls_ = 0;
    std::string unknown_;
};

// A PC colour has blue in bit 0 and red in bit 2, ANSI has them the other way round, and green is
// bit 1 in both. PC 1 (blue) becomes 4 and PC 4 (red) becomes 1, while 0, 2, 5 and 7 stay.
constexpr int pcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Checks that every cell of the terminal's top-left 80 x 25 shows what the cell word
// means: the glyph, the colours (bright either as colours 8-15 or as bold), blink; a
// blank's foreground does not show.
::testing::AssertionResult showsScreen(const FakeTerminal& term, const std::vector<std::uint16_t>& screen) {
    for (int row = 0; row < dos::screenRows; ++row)
        for (int column = 0; column < dos::screenColumns; ++column) {
            std::uint16_t cell = screen[static_cast<std::size_t>(row * dos::screenColumns + column)];
            unsigned char c = static_cast<unsigned char>(cell & 0xFF);
            int attribute = cell >> 8;
            const TermCell& t = term.at(column, row);
            // Codes 0, 32 and 255 all look empty in the PC character set, so a space is expected
            // for each of them.
            bool blank = c == 0 || c == ' ' || c == 255;
            char32_t glyph = blank ? U' ' : dos::cp437ToUnicode(c);
            // Attribute 0x9C, for example: the low bits 4 map to 1 and the bright bit adds 8, so
            // fg is 9; bits 4 to 6 hold 1, so bg is 4; bit 7 is blink. A background is therefore
            // never bright.
            int fg = pcToAnsi[attribute & 7] + (attribute & 8);
            int bg = pcToAnsi[(attribute >> 4) & 7];
            // Bold on colours 0 to 7 counts as the bright colour, so red 1 with bold equals 9.
            // Colours already in 8 to 15 are taken as they are.
            int shownFg = t.fg >= 0 && t.fg < 8 && t.bold ? t.fg + 8 : t.fg;
            // Background and blink are compared for blanks too, because both can be seen on an
            // empty cell.
            bool ok = t.glyph == glyph && t.bg == bg && t.blink == ((attribute & 0x80) != 0);
            if (!blank) ok = ok && shownFg == fg;
            if (!ok)
                return ::testing::AssertionFailure()
                       << "cell " << column << "," << row << ": wanted glyph U+" << std::hex
                       << static_cast<unsigned>(glyph) << " fg " << std::dec << fg << " bg " << bg
                       << " blink " << ((attribute & 0x80) != 0) << ", shows U+" << std::hex
                       << static_cast<unsigned>(t.glyph) << std::dec << " fg " << shownFg << " bg " << t.bg
                       << " blink " << t.blink << " bold " << t.bold;
        }
    return ::testing::AssertionSuccess();
}

// Adds to the string behind context instead of replacing it, since one update may be delivered in
// several pieces.
void collect(void* context, const char* bytes, std::size_t count) {
    static_cast<std::string*>(context)->append(bytes, count);
}

// The presenter with its sink, as the screen host drives it.
struct Rig {
    // The sink points at `sent` and the frame at the cells of `screen`, so a Rig has to stay where
    // it was built: after a move the sink would write into the old object. The terminal is taken
    // as 80 x 25 until a test changes the frame.
    explicit Rig(const char* term) {
        known = dos::loadTerminalCaps(term, &caps);
        presenter = std::make_unique<dos::Presenter>();
        dos::presenterInit(presenter.get(), caps);
        sink = std::make_unique<dos::ByteSink>();
        sink->deliver = collect;
        sink->context = &sent;
        sink->length = 0;
        frame.cells = screen.data();
        frame.terminalColumns = dos::screenColumns;
        frame.terminalRows = dos::screenRows;
    }
    // Sends one update and returns its bytes.
    std::string update() {
        // The cell pointer is set again each time in case the vector has been given new storage.
        // The flush is needed because bytes short of a full buffer stay in the sink, and a test
        // would then see part of an update, or none.
        sent.clear();
        frame.cells = screen.data();
        dos::presenterUpdate(presenter.get(), frame, sink.get());
        dos::sinkFlush(sink.get());
        return sent;
    }
    // The text is in PC character codes, one byte a cell, with the attribute in the high byte.
    // Nothing stops at column 80: a longer text runs on into the next row, and past the last row
    // it would leave the vector.
    void put(int column, int row, int attribute, const char* text) {
        for (; *text != '\0'; ++text, ++column)
            screen[static_cast<std::size_t>(row * dos::screenColumns + column)] =
                static_cast<std::uint16_t>(attribute << 8 | static_cast<unsigned char>(*text));
    }
    void fill(int attribute, char c) {
        for (auto& cell : screen)
            cell = static_cast<std::uint16_t>(attribute << 8 | static_cast<unsigned char>(c));
    }

    dos::TerminalCaps caps{};
    bool known = false;
    std::unique_ptr<dos::Presenter> presenter;
    std::unique_ptr<dos::ByteSink> sink;
    std::string sent;
    // 0x0720 is a space (0x20) in attribute 0x07, light grey on black.
    std::vector<std::uint16_t> screen = std::vector<std::uint16_t>(cells, 0x0720);
    dos::PresenterFrame frame{};
};

// A screen like the selector's main one: a blue desk, a framed menu, a title and a
// status line, the time at the top right.
void drawTypicalScreen(Rig& rig) {
    // Fills all cells first, so the result does not depend on what was on the screen before and
    // tests can draw it again over something else.
    rig.fill(0x17, ' ');
    rig.put(0, 0, 0x70, "  QUILD                                                              12:34 pm  ");
    rig.put(
        15, 5, 0x1F,
        "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
        "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    const char* items[] = {"F1  Help",       "F2  Phone book", "F3  Calendar", "F4  Agenda", "F5  Setup",
                           "F6  DOS access", "F7  (none)",     "F8  (none)",   "F9  (none)", "F10 Quit"};
    for (int i = 0; i < 10; ++i) {
        rig.put(15, 6 + i, 0x1F, "\xBA");
        // The blanks colour the whole line between the borders, and the item's text then goes on
        // top. The second item, on row 7, has the highlight 0x4E; the others have 0x1E.
        rig.put(16, 6 + i, i == 1 ? 0x4E : 0x1E, "                                               ");
        rig.put(18, 6 + i, i == 1 ? 0x4E : 0x1E, items[i]);
        rig.put(63, 6 + i, 0x1F, "\xBA");
    }
    rig.put(
        15, 16, 0x1F,
        "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
        "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    rig.put(0, 24, 0x30, " Sun 20 Dec 2026                     Free memory 640000 bytes                   ");
}

// Every character with every attribute, somewhere on the screen.
void drawEveryCell(Rig& rig) {
    for (int i = 0; i < cells; ++i) {
        int c = i & 0xFF;
        // Multiplying by 7 makes the first 256 cells use each attribute once. After 256 cells 7 *
        // 256 is 0 again modulo 256, so i / 256 shifts the next pass by one: cell 0 has character
        // 0 with attribute 0, cell 256 has it with attribute 1. No pair occurs twice in the 2000
        // cells.
        int attribute = (i * 7 + i / 256) & 0xFF;
        rig.screen[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(attribute << 8 | c);
    }
}

// The types differ in colour count and in how they erase, so tests that loop over them take the
// presenter through different choices for the same screen.
const char* const termTypes[] = {"xterm-256color", "screen", "tmux-256color", "linux"};

// Passed on to FakeTerminal, so that the model erases just as the presenter was told the terminal
// does.
bool hasBce(const Rig& rig) { return rig.caps.backColourErase; }

TEST(Presenter, KnowsTheTerminalTypes) {
    for (const char* term : termTypes) {
        Rig rig(term);
        EXPECT_TRUE(rig.known) << term;
        EXPECT_NE(rig.caps.cup[0], '\0') << term;
        EXPECT_NE(rig.caps.setaf[0], '\0') << term;
    }
    EXPECT_EQ(Rig("xterm-256color").caps.colours, 256);
    EXPECT_EQ(Rig("linux").caps.colours, 8);
}

TEST(Presenter, FullFrameReproducesTheScreen) {
    for (const char* term : termTypes) {
        SCOPED_TRACE(term);
        Rig rig(term);
        FakeTerminal terminal(80, 25, hasBce(rig));
        // Leaves text on the screen and the cursor on the second row. The first frame must not
        // count on a blank terminal or on a cursor at the top left.
        terminal.feed("junk left by the shell\r\n$ ");
        drawEveryCell(rig);
        std::string bytes = rig.update();
        terminal.feed(bytes);
        EXPECT_TRUE(showsScreen(terminal, rig.screen));
        EXPECT_EQ(terminal.unknown(), "");
        // The bottom right cell is part of the frame, so this also shows that the cursor was moved
        // away from the margin without a wrap.
        EXPECT_EQ(terminal.scrolls(), 0);
    }
}

TEST(Presenter, BlinkingBlanksAreNotLeftToTheErase) {
    for (const char* term : termTypes) {
        SCOPED_TRACE(term);
        Rig rig(term);
        FakeTerminal terminal(80, 25, hasBce(rig));
        // 0xC7 has the blink bit, red as background and light grey as foreground. An erase could
        // give the red but not the blink, so these cells must be written as spaces.
        rig.fill(0xC7, ' ');  // blinking blanks on red fill most of the screen
        rig.put(0, 0, 0x1F, "title");
        terminal.feed(rig.update());
        EXPECT_TRUE(showsScreen(terminal, rig.screen));
    }
}

TEST(Presenter, BrightColoursFollowTheTerminal) {
    // Sixteen colours where the terminal has them, bold on an eight-colour one.
    Rig wide("xterm-256color");
    // PC 4 maps to ANSI 1. With sixteen colours bright red is 90 + 1 = 91; with eight it is 30 + 1
    // = 31 together with bold. The searches below want each code in a sequence of its own:
    // "\033[1;31m" would not match.
    wide.put(0, 0, 0x0C, "R");
    std::string bytes = wide.update();
    EXPECT_EQ(bytes.find("\033[1m"), std::string::npos);
    EXPECT_NE(bytes.find("\033[91m"), std::string::npos) << "PC light red is ANSI bright red";

    Rig console("linux");
    console.put(0, 0, 0x0C, "R");
    bytes = console.update();
    EXPECT_NE(bytes.find("\033[1m"), std::string::npos);
    EXPECT_NE(bytes.find("\033[31m"), std::string::npos);
}

TEST(Presenter, ChangesAfterTheFirstFrameAreSentAlone) {
    for (const char* term : termTypes) {
        SCOPED_TRACE(term);
        Rig rig(term);
        FakeTerminal terminal(80, 25, hasBce(rig));
        drawTypicalScreen(rig);
        terminal.feed(rig.update());
        ASSERT_TRUE(showsScreen(terminal, rig.screen));

        EXPECT_EQ(rig.update(), "") << "nothing changed, nothing sent";

        rig.put(40, 12, 0x1E, "x");
        std::string one = rig.update();
        // At most a cursor move, a colour change and the character.
        EXPECT_LE(one.size(), 24u) << "one cell";
        terminal.feed(one);
        EXPECT_TRUE(showsScreen(terminal, rig.screen));
        rig.put(50, 14, 0x1E, "y");
        one = rig.update();
        // A move such as "\033[15;51H" takes 8 bytes and the character one more, 9 of the 10
        // allowed. A needless colour change would go over the limit.
        EXPECT_LE(one.size(), 10u) << "one cell in the colours in use";
        terminal.feed(one);
        EXPECT_TRUE(showsScreen(terminal, rig.screen));

        // The highlight moves from one menu line to the next.
        for (int c = 16; c < 63; ++c) {
            // Only the attribute byte is replaced and the text kept. Columns 16 to 62 are the
            // inside of the frame, row 7 losing the highlight and row 8 gaining it.
            auto& a = rig.screen[static_cast<std::size_t>(7 * 80 + c)];
            auto& b = rig.screen[static_cast<std::size_t>(8 * 80 + c)];
            a = static_cast<std::uint16_t>(0x1E00 | (a & 0xFF));
            b = static_cast<std::uint16_t>(0x4E00 | (b & 0xFF));
        }
        terminal.feed(rig.update());
        EXPECT_TRUE(showsScreen(terminal, rig.screen));
        EXPECT_EQ(terminal.unknown(), "");
    }
}

TEST(Presenter, TypicalScreenAndClockCostLittle) {
    for (const char* term : termTypes) {
        SCOPED_TRACE(term);
        Rig rig(term);
        FakeTerminal terminal(80, 25, hasBce(rig));
        drawTypicalScreen(rig);
        // With the cursor hidden, the clock update below needs no move back to it. The second half
        // of the test measures that extra cost within the same limit.
        rig.frame.cursorShown = false;
        std::string full = rig.update();
        EXPECT_LE(full.size(), 8192u);
        terminal.feed(full);

        rig.put(69, 0, 0x70, " 1:35 pm ");
        std::string clock = rig.update();
        EXPECT_LE(clock.size(), 64u) << "the clock update";
        terminal.feed(clock);

        // With the cursor in use elsewhere it has to come back after the clock.
        rig.frame.cursorShown = true;
        rig.frame.cursorColumn = 20;
        rig.frame.cursorRow = 20;
        // Showing the cursor is sent as an update of its own, so the clock update measured next
        // holds just the new time and the cursor's return.
        terminal.feed(rig.update());
        rig.put(69, 0, 0x70, "11:36 pm ");
        clock = rig.update();
        EXPECT_LE(clock.size(), 64u) << "the clock update with the cursor shown";
        terminal.feed(clock);
        EXPECT_TRUE(showsScreen(terminal, rig.screen));
        EXPECT_EQ(terminal.cursorColumn(), 20);
        EXPECT_EQ(terminal.cursorRow(), 20);
    }
}

// Many small random changes, as programs make them: after each update the terminal
// shows the screen with the pointer on it, and the cursor where the program has it.
TEST(Presenter, RandomChangesKeepTheTerminalInStep) {
    struct Size {
        int columns, rows;
    };
    for (const char* term : termTypes)
        for (Size size : {Size{80, 25}, Size{81, 26}}) {
            SCOPED_TRACE(std::string(term) + " " + std::to_string(size.columns));
            Rig rig(term);
            rig.frame.terminalColumns = size.columns;
            rig.frame.terminalRows = size.rows;
            FakeTerminal terminal(size.columns, size.rows, hasBce(rig));
            // A fixed seed gives the same changes on each run, so the step number in a failure is
            // enough to find it again.
            unsigned seed = 12345;
            auto next = [&seed](unsigned range) {
                seed = seed * 1103515245u + 12345u;
                // The low bits of such a generator repeat after a few steps, so the upper half is
                // used. The product may overflow, which is well defined for unsigned numbers. The
                // range must not be 0.
                return (seed >> 16) % range;
            };
            for (int step = 0; step < 300; ++step) {
                int changes = 1 + static_cast<int>(next(6));
                for (int k = 0; k < changes; ++k) {
                    int row = static_cast<int>(next(25));
                    int column = static_cast<int>(next(80));
                    // Every tenth step may change runs up to a full row; the others change 1 to 6
                    // cells. A run is cut at column 80 by the loop below and does not go on into
                    // the next row.
                    int length = 1 + static_cast<int>(next(step % 10 == 0 ? 80 : 6));
                    // One change in four takes any attribute, the rest 0x17 or 0x27. Neighbouring
                    // changes thus often share their colours, which gives the presenter runs to
                    // join.
                    int attribute = static_cast<int>(next(4) == 0 ? next(256) : 0x17 + 0x10 * next(2));
                    for (int c = column; c < column + length && c < 80; ++c) {
                        // Blanks are made frequent, so that runs which might be erased instead of
                        // written turn up often.
                        unsigned glyph = next(3) == 0 ? ' ' : next(256);
                        rig.screen[static_cast<std::size_t>(row * 80 + c)] =
                            static_cast<std::uint16_t>(attribute << 8 | glyph);
                    }
                }
                rig.frame.cursorShown = next(4) != 0;
                rig.frame.cursorColumn = static_cast<int>(next(80));
                rig.frame.cursorRow = static_cast<int>(next(25));
                rig.frame.pointerShown = next(3) != 0;
                rig.frame.pointerColumn = static_cast<int>(next(80));
                rig.frame.pointerRow = static_cast<int>(next(25));
                rig.frame.screenMask = 0x77FF;
                rig.frame.cursorMask = 0x7700;
                // Happens at steps 96, 193 and 290. A redraw in the middle of the sequence must
                // leave the presenter's record as correct as small updates do.
                if (step % 97 == 96) dos::presenterInvalidate(rig.presenter.get());
                terminal.feed(rig.update());

                // The pointer is laid over a copy. rig.screen stays free of it, as the presenter
                // has to put it on by itself and take it off again when it moves.
                std::vector<std::uint16_t> expected = rig.screen;
                if (rig.frame.pointerShown) {
                    std::uint16_t& cell = expected[static_cast<std::size_t>(rig.frame.pointerRow * 80 +
                                                                            rig.frame.pointerColumn)];
                    cell = static_cast<std::uint16_t>((cell & 0x77FF) ^ 0x7700);
                }
                // ASSERT ends the test at the first difference, since each later step builds on
                // what the terminal shows now.
                ASSERT_TRUE(showsScreen(terminal, expected)) << "after step " << step;
                ASSERT_EQ(terminal.cursorVisible(), rig.frame.cursorShown) << "after step " << step;
                // A hidden cursor may rest anywhere, so its place is compared only while it is
                // shown.
                if (rig.frame.cursorShown) {
                    ASSERT_EQ(terminal.cursorColumn(), rig.frame.cursorColumn) << "after step " << step;
                    ASSERT_EQ(terminal.cursorRow(), rig.frame.cursorRow) << "after step " << step;
                }
            }
            EXPECT_EQ(terminal.unknown(), "");
            EXPECT_EQ(terminal.scrolls(), 0);
        }
}

TEST(Presenter, InvalidateRedrawsEverything) {
    Rig rig("xterm-256color");
    drawTypicalScreen(rig);
    // These bytes are thrown away: the presenter now takes the screen as drawn, but the terminal
    // made below never received it. Only a full redraw after the invalidate can pass.
    rig.update();
    dos::presenterInvalidate(rig.presenter.get());
    FakeTerminal terminal(80, 25, true);
    terminal.feed("a child program wrote all over the screen");
    terminal.feed(rig.update());
    EXPECT_TRUE(showsScreen(terminal, rig.screen));
}

TEST(Presenter, CursorShownAtTheProgramsCursorAndHiddenWhenParked) {
    Rig rig("xterm-256color");
    FakeTerminal terminal(80, 25, true);
    rig.frame.cursorShown = true;
    // The far corner is a hard place for the cursor: it has to be reached by a move, because
    // writing up to it would leave a wrap due.
    rig.frame.cursorColumn = 79;
    rig.frame.cursorRow = 24;
    rig.put(0, 0, 0x07, "abc");
    terminal.feed(rig.update());
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(terminal.cursorColumn(), 79);
    EXPECT_EQ(terminal.cursorRow(), 24);

    rig.frame.cursorShown = false;
    std::string bytes = rig.update();
    terminal.feed(bytes);
    EXPECT_FALSE(terminal.cursorVisible());
    EXPECT_EQ(rig.update(), "") << "hidden once is enough";

    rig.frame.cursorShown = true;
    rig.frame.cursorColumn = 3;
    rig.frame.cursorRow = 0;
    terminal.feed(rig.update());
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(terminal.cursorColumn(), 3);
}

TEST(Presenter, BellIsSentOnce) {
    Rig rig("screen");
    FakeTerminal terminal(80, 25, false);
    // The first frame goes out beforehand, so the next update has nothing but the bell to send.
    terminal.feed(rig.update());
    rig.frame.bell = true;
    terminal.feed(rig.update());
    // The caller takes the request back itself; the flag is set for one update.
    rig.frame.bell = false;
    terminal.feed(rig.update());
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_TRUE(showsScreen(terminal, rig.screen)) << "the bell wrote nothing";
}

TEST(Presenter, MousePointerIsDrawnWithItsMasksAndTakenAway) {
    Rig rig("xterm-256color");
    FakeTerminal terminal(80, 25, true);
    drawTypicalScreen(rig);
    terminal.feed(rig.update());
    rig.frame.pointerShown = true;
    rig.frame.pointerColumn = 18;
    rig.frame.pointerRow = 6;
    rig.frame.screenMask = 0x77FF;  // the usual text pointer: attribute inverted
    rig.frame.cursorMask = 0x7700;
    terminal.feed(rig.update());
    std::vector<std::uint16_t> withPointer = rig.screen;
    std::uint16_t& under = withPointer[6 * 80 + 18];
    // The AND keeps the character and drops the blink and bright bits, the XOR inverts the colour
    // bits. The cell here is 0x1E46, 'F' in yellow on blue: it becomes 0x1646 and then 0x6146.
    under = static_cast<std::uint16_t>((under & 0x77FF) ^ 0x7700);
    EXPECT_TRUE(showsScreen(terminal, withPointer));

    // The bottom right cell is chosen on purpose, as the pointer has to be drawn there too without
    // scrolling.
    rig.frame.pointerColumn = 79;
    rig.frame.pointerRow = 24;
    terminal.feed(rig.update());
    // Starts again from the plain screen, so the comparison also fails if the first cell is still
    // inverted.
    withPointer = rig.screen;
    std::uint16_t& corner = withPointer[24 * 80 + 79];
    corner = static_cast<std::uint16_t>((corner & 0x77FF) ^ 0x7700);
    EXPECT_TRUE(showsScreen(terminal, withPointer)) << "the old cell is back, the new one drawn";

    rig.frame.pointerShown = false;
    terminal.feed(rig.update());
    EXPECT_TRUE(showsScreen(terminal, rig.screen));

    // A pointer off the screen draws nothing.
    rig.frame.pointerShown = true;
    // 80 is the first column past the edge, as they run from 0 to 79. The pointer was already
    // hidden in the update before, so there is no old cell to put back either.
    rig.frame.pointerColumn = 80;
    rig.frame.pointerRow = 3;
    EXPECT_EQ(rig.update(), "");
}

TEST(Presenter, SmallTerminalGetsAMessageUntilItGrows) {
    Rig rig("xterm-256color");
    drawTypicalScreen(rig);
    rig.frame.terminalColumns = 60;
    rig.frame.terminalRows = 20;
    FakeTerminal small(60, 20, true);
    small.feed(rig.update());
    // Broken between words where the terminal is too narrow for it.
    EXPECT_EQ(small.rowText(0), "Please enlarge the terminal to at least 80 x 25 (now 60 x");
    EXPECT_EQ(small.rowText(1), "20)");
    for (int row = 2; row < 20; ++row) EXPECT_EQ(small.rowText(row), "") << row;
    EXPECT_EQ(small.unknown(), "");

    rig.frame.terminalColumns = 10;
    rig.frame.terminalRows = 3;
    FakeTerminal tiny(10, 3, true);
    tiny.feed(rig.update());
    // "Please enlarge" is 14 characters and does not fit into 10, so the first word stands alone.
    // The three rows are used up long before the message ends.
    EXPECT_EQ(tiny.rowText(0), "Please");
    EXPECT_EQ(tiny.scrolls(), 0) << "what does not fit is left out";
    rig.frame.terminalColumns = 60;
    rig.frame.terminalRows = 20;
    // The size has changed since the last message, so it is sent again, here on top of the one
    // `small` still shows.
    small.feed(rig.update());
    EXPECT_EQ(small.rowText(1), "20)");

    EXPECT_EQ(rig.update(), "") << "the message is up already";
    // The change is not lost by being held back: the frame for the larger terminal at the end must
    // contain it.
    rig.put(0, 0, 0x07, "changed");
    EXPECT_EQ(rig.update(), "") << "no drawing while too small";

    rig.frame.terminalColumns = 80;
    // One row too few is enough for the message, and it names the new size.
    rig.frame.terminalRows = 24;
    std::string bytes = rig.update();
    EXPECT_NE(bytes.find("(now 80 x 24)"), std::string::npos);

    rig.frame.terminalColumns = 100;
    rig.frame.terminalRows = 30;
    FakeTerminal grown(100, 30, true);
    // Old text in the first row has to be covered by the frame that follows the growth.
    grown.feed("Please enlarge the terminal");
    grown.feed(rig.update());
    EXPECT_TRUE(showsScreen(grown, rig.screen));
    // Row 26 lies below the 25 rows of the screen and must be left empty.
    EXPECT_EQ(grown.rowText(26), "");
}

TEST(Presenter, LargerTerminalKeepsTheScreenTopLeft) {
    for (const char* term : termTypes) {
        SCOPED_TRACE(term);
        Rig rig(term);
        rig.frame.terminalColumns = 132;
        rig.frame.terminalRows = 43;
        FakeTerminal terminal(132, 43, hasBce(rig));
        drawEveryCell(rig);
        terminal.feed(rig.update());
        EXPECT_TRUE(showsScreen(terminal, rig.screen));
        // Looks at the area outside the screen: from column 80 on beside it, and whole rows below
        // it.
        for (int row = 0; row < 43; ++row)
            for (int column = row < 25 ? 80 : 0; column < 132; ++column)
                ASSERT_EQ(terminal.at(column, row).glyph, U' ') << column << "," << row;
        drawTypicalScreen(rig);
        terminal.feed(rig.update());
        EXPECT_TRUE(showsScreen(terminal, rig.screen));
    }
}

TEST(Presenter, LastCellLeftAloneWhereWritingItWouldScroll) {
    Rig rig("xterm-256color");
    rig.caps.eatNewlineGlitch = false;  // a terminal that wraps at once
    // The constructor has already set the presenter up with the unchanged capabilities, so it must
    // be set up again before the first update.
    dos::presenterInit(rig.presenter.get(), rig.caps);
    FakeTerminal terminal(80, 25, true, false);
    drawTypicalScreen(rig);
    terminal.feed(rig.update());
    EXPECT_EQ(terminal.scrolls(), 0);
    // The bottom right cell may differ here, so showsScreen would ask too much. The top row is the
    // one a scroll would have pushed out.
    EXPECT_EQ(terminal.rowText(0),
              "  QUILD                                                              12:34 pm");
}

TEST(Presenter, UnknownTerminalTypeGetsPlainAnsi) {
    EXPECT_FALSE(Rig("").known);
    Rig rig("no-such-terminal-type");
    EXPECT_FALSE(rig.known);
    // The model erases to the default background here. Coloured blanks would be reported as wrong
    // if the fallback relied on colour erase.
    FakeTerminal terminal(80, 25, false);
    drawEveryCell(rig);
    terminal.feed(rig.update());
    EXPECT_TRUE(showsScreen(terminal, rig.screen));
    EXPECT_EQ(terminal.unknown(), "");
}

TEST(Presenter, ReleaseResetsColoursAndShowsTheCursor) {
    Rig rig("linux");
    FakeTerminal terminal(80, 25, true);
    rig.put(0, 10, 0x9C, "Goodbye");
    rig.frame.cursorShown = false;
    terminal.feed(rig.update());
    ASSERT_FALSE(terminal.cursorVisible());

    // The release does not go through update(), so the old bytes are cleared and the sink flushed
    // by hand.
    rig.sent.clear();
    dos::presenterRelease(rig.presenter.get(), 7, 10, true, rig.sink.get());
    dos::sinkFlush(rig.sink.get());
    terminal.feed(rig.sent);
    EXPECT_TRUE(terminal.cursorVisible());
    // Released at column 7 of row 10, right after the text, the cursor ends at the start of row
    // 11, so a prompt does not run into "Goodbye".
    EXPECT_EQ(terminal.cursorColumn(), 0);
    EXPECT_EQ(terminal.cursorRow(), 11);
    // The pen cannot be read directly. A character written now takes its colours and shows whether
    // they were reset.
    terminal.feed("$");
    EXPECT_EQ(terminal.at(0, 11).fg, -1) << "the shell writes in its own colours";
    EXPECT_EQ(terminal.at(0, 11).blink, false);
    EXPECT_EQ(terminal.rowText(10), "Goodbye");

    // After giving the terminal away the next update puts colours back first.
    rig.put(7, 10, 0x9C, "!");
    terminal.feed(rig.update());
    EXPECT_EQ(terminal.rowText(10), "Goodbye!");
    EXPECT_TRUE(terminal.at(7, 10).blink);
    // On this eight-colour type light red is colour 1 with bold, not colour 9.
    EXPECT_EQ(terminal.at(7, 10).fg, 1);
    EXPECT_TRUE(terminal.at(7, 10).bold);
}

TEST(Presenter, ReleaseOnTheLastRowScrollsForThePrompt) {
    Rig rig("xterm-256color");
    FakeTerminal terminal(80, 25, true);
    rig.put(0, 24, 0x07, "last line");
    terminal.feed(rig.update());
    rig.sent.clear();
    dos::presenterRelease(rig.presenter.get(), 9, 24, true, rig.sink.get());
    dos::sinkFlush(rig.sink.get());
    terminal.feed(rig.sent);
    // There is no row below the last one, so going to a new line moves everything up: the text
    // from row 24 is now on row 23.
    EXPECT_EQ(terminal.rowText(23), "last line");
    EXPECT_EQ(terminal.cursorRow(), 24);
    EXPECT_EQ(terminal.cursorColumn(), 0);
}

TEST(Presenter, BlankingTheScreenIsOneEraseWhereTheTerminalErasesInColour) {
    Rig rig("xterm-256color");
    ASSERT_TRUE(hasBce(rig));
    FakeTerminal terminal(80, 25, true);
    drawTypicalScreen(rig);
    terminal.feed(rig.update());
    // The blanker: every cell black, a small framed clock somewhere.
    rig.fill(0x07, ' ');
    rig.put(30, 10, 0x1F, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    rig.put(30, 11, 0x1F, "\xB3 09:05 \xB3");
    rig.put(30, 12, 0x1F, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    std::string bytes = rig.update();
    terminal.feed(bytes);
    EXPECT_TRUE(showsScreen(terminal, rig.screen));
    // Writing about 2000 spaces would take that many bytes. The clock's text is 67 bytes in UTF-8,
    // so the limit leaves room for it, its moves and colours and an erase, but not for blanks sent
    // one by one.
    EXPECT_LT(bytes.size(), 300u);
    // and back: the menu again, drawn whole
    drawTypicalScreen(rig);
    terminal.feed(rig.update());
    EXPECT_TRUE(showsScreen(terminal, rig.screen));
}

TEST(Presenter, SinkHandsOnFullBuffers) {
    std::string got;
    auto sink = std::make_unique<dos::ByteSink>();
    sink->deliver = collect;
    sink->context = &got;
    sink->length = 0;
    std::string big(sizeof sink->buffer + 100, 'q');
    dos::sinkPut(sink.get(), big.data(), big.size());
    // The buffer is handed on as soon as it is full; the other 100 bytes wait for the flush.
    EXPECT_EQ(got.size(), sizeof sink->buffer);
    dos::sinkFlush(sink.get());
    EXPECT_EQ(got, big);
}

}  // namespace

// ---- the screen on a real pseudo-terminal and on a pipe ----

namespace {

// Runs the body in a child whose standard output is a pseudo-terminal of the given
// size (or a pipe when columns is 0) and returns every byte the child sent.
template <typename Body>
std::string bytesSentBy(int columns, int rows, const char* term, Body body) {
    // The body runs in the child, where a failed test assertion would not reach the parent. It
    // just produces output, and the checks are made on the bytes returned.
    int readEnd = -1;
    pid_t pid;
    if (columns > 0) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        // The child gets the pseudo-terminal as standard input, output and error, and the parent
        // keeps the other end in readEnd.
        pid = forkpty(&readEnd, nullptr, nullptr, &size);
    } else {
        int fds[2];
        if (pipe(fds) != 0) return "pipe failed";
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
        }
        // Runs in both processes. The child still has the pipe as its standard output; the parent
        // must give up its write end, or read() would never report the end.
        close(fds[1]);
        readEnd = fds[0];
    }
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        // Set after the fork, so the test process keeps its own TERM.
        setenv("TERM", term, 1);
        // The child inherits a copy of the parent's memory, so the layer is put back to its
        // starting state before the body uses it.
        dos::screenReset();
        body();
        // Leaves without exit handlers and without writing stdio buffers copied from the parent,
        // which could otherwise appear among the bytes.
        _exit(0);
    }
    std::string got;
    char buffer[4096];
    // All output is read before the child is waited for. A child with more output than the pipe or
    // terminal holds would block while the parent waited for it.
    for (;;) {
        ssize_t n = read(readEnd, buffer, sizeof buffer);
        if (n <= 0) break;  // a pseudo-terminal ends with EIO once the child is gone
        got.append(buffer, static_cast<std::size_t>(n));
    }
    close(readEnd);
    int status = 0;
    // Collects the ended child so that it does not remain as a zombie.
    waitpid(pid, &status, 0);
    return got;
}

TEST(ScreenOnTerminal, ProgramThatNeverDrewLeavesItsMessageStanding) {
    std::string bytes = bytesSentBy(80, 25, "xterm-256color", [] {
        dos::screenStart(false);
        static const char message[] = "\r\nUnable to open the file\r\n";
        dos::terminalWrite(message, sizeof message - 1);
        dos::screenFinish();
    });
    // Only the message: no clearing, no drawing, no cursor moves.
    EXPECT_NE(bytes.find("Unable to open the file"), std::string::npos) << bytes;
    // Covers the start as well as the finish: even a reset or a cursor sequence from either of
    // them would contain an escape.
    EXPECT_EQ(bytes.find('\033'), std::string::npos) << bytes;
}

TEST(ScreenOnTerminal, FarewellStaysWithTheCursorOnTheNextLine) {
    std::string bytes = bytesSentBy(80, 25, "xterm-256color", [] {
        dos::screenStart(false);
        dos::setTextAttr(0x1F);
        dos::writeText("Searching");
        dos::presentScreen();
        // gotoXY takes column then row, both from 1, so this text lands on what rowText() calls
        // row 2. It is never presented by the body: screenFinish has to draw it.
        dos::gotoXY(1, 3);
        dos::setTextAttr(0x0E);
        dos::writeText("Farewell");
        dos::screenFinish();
        dos::screenFinish();  // a second finish adds nothing
    });
    FakeTerminal terminal(80, 25, true);
    terminal.feed(bytes);
    EXPECT_EQ(terminal.unknown(), "");
    EXPECT_EQ(terminal.rowText(0), "Searching");
    EXPECT_EQ(terminal.rowText(2), "Farewell");
    // Attribute 0x0E is PC colour 6 with the bright bit: 6 maps to 3, and 3 + 8 = 11.
    EXPECT_EQ(terminal.at(0, 2).fg, 11);
    EXPECT_EQ(terminal.cursorRow(), 3);
    EXPECT_EQ(terminal.cursorColumn(), 0);
    EXPECT_TRUE(terminal.cursorVisible());
    terminal.feed("$ ");
    EXPECT_EQ(terminal.at(0, 3).fg, -1) << "colours given back";
    EXPECT_EQ(terminal.at(0, 3).bg, -1);
    EXPECT_EQ(bytes.find("\033[?1049h"), std::string::npos) << "no alternate screen";
}

TEST(ScreenOnTerminal, ChildGetsTheTerminalAtTheCursorAndTheScreenComesBackWhole) {
    std::string bytes = bytesSentBy(80, 25, "xterm-256color", [] {
        dos::screenStart(false);
        dos::setTextAttr(0x1E);
        dos::writeText("\r\n\n    Loading ...");
        dos::terminalHandOver();  // shows what was written, then lets go
        static const char child[] = "child output\r\n";
        dos::terminalWrite(child, sizeof child - 1);
        dos::terminalTakeBack();
        dos::presentScreen();
        _exit(0);  // the layer's own exit path is not under test here
    });
    // Splits the output just before the child's text, so the terminal can be examined in the state
    // the child finds it in.
    std::size_t childAt = bytes.find("child output");
    ASSERT_NE(childAt, std::string::npos);
    FakeTerminal terminal(80, 25, true);
    terminal.feed(bytes.substr(0, childAt));
    EXPECT_EQ(terminal.rowText(2), "    Loading ...");
    EXPECT_EQ(terminal.cursorRow(), 2);
    // Four blanks and the 11 characters of "Loading ..." put the cursor at column 15.
    EXPECT_EQ(terminal.cursorColumn(), 15);
    EXPECT_TRUE(terminal.cursorVisible());
    // This sign lands beside the text, and the child's output follows it on the same row. The
    // redraw has to remove both for the last check of that row to pass.
    terminal.feed("$");
    EXPECT_EQ(terminal.at(15, 2).fg, -1) << "the child starts in the terminal's own colours";

    terminal.feed(bytes.substr(childAt));
    EXPECT_EQ(terminal.rowText(2), "    Loading ...") << "the child's text is gone after the redraw";
    EXPECT_EQ(terminal.at(4, 2).fg, 11);
}

TEST(ScreenOnTerminal, CursorAtColumnOneStaysThere) {
    std::string bytes = bytesSentBy(80, 25, "screen", [] {
        dos::screenStart(false);
        dos::writeText("last words\r\n");
        dos::screenFinish();
    });
    FakeTerminal terminal(80, 25, false);
    terminal.feed(bytes);
    EXPECT_EQ(terminal.rowText(0), "last words");
    // The cursor is already at the start of a line, so the finish adds no further line feed. In
    // the farewell test it stood behind text and was moved down.
    EXPECT_EQ(terminal.cursorRow(), 1);
    EXPECT_EQ(terminal.cursorColumn(), 0);
}

TEST(ScreenOnTerminal, ParkedCursorEndsBelowTheScreen) {
    std::string bytes = bytesSentBy(80, 30, "linux", [] {
        dos::screenStart(false);
        dos::writeText("top");
        // This call takes row then column, both from 0. Row 25 is just below the screen's last
        // row, 24, so the cursor is out of sight; the 30-row terminal has room to put it there at
        // the end.
        dos::setBiosCursor(25, 80);
        dos::screenFinish();
    });
    FakeTerminal terminal(80, 30, true);
    terminal.feed(bytes);
    EXPECT_EQ(terminal.rowText(0), "top");
    EXPECT_EQ(terminal.cursorRow(), 25);
    EXPECT_EQ(terminal.cursorColumn(), 0);
    EXPECT_TRUE(terminal.cursorVisible());
}

TEST(ScreenOnTerminal, SmallTerminalShowsTheMessageAndTheLastScreenAsTextAtTheEnd) {
    std::string bytes = bytesSentBy(70, 20, "xterm-256color", [] {
        dos::screenStart(false);
        dos::writeText("not shown");
        dos::presentScreen();
        dos::screenFinish();
    });
    FakeTerminal terminal(70, 20, true);
    terminal.feed(bytes);
    // Through the screen layer the message asks for 24 rows, where the presenter alone asks for
    // 25. Its 61 characters fit on one row of 70.
    EXPECT_EQ(terminal.rowText(0), "Please enlarge the terminal to at least 80 x 24 (now 70 x 20)");
    EXPECT_EQ(terminal.rowText(1), "not shown") << "printed below the message once the program ended";
    // Finding the same place from the front and from the back means the text occurs exactly once.
    EXPECT_EQ(bytes.find("not shown"), bytes.rfind("not shown")) << "never drawn while running";
}

// A 24-row terminal: the row that holds nothing is left out, the rest shown whole.
TEST(ScreenOnTerminal, TwentyFourRowsLeaveOutARowThatHoldsNothing) {
    std::string bytes = bytesSentBy(80, 24, "xterm-256color", [] {
        dos::screenStart(false);
        dos::writeText("title");
        dos::gotoXY(1, 3);
        dos::writeText("third");
        dos::gotoXY(1, 25);
        dos::writeText("key bar");
        dos::presentScreen();
        // rows 2 and 4 to 24 hold nothing: the lowest of them (24) is left out, and a
        // click on the terminal's last row is on the screen's row 25
        bool mapped = dos::screenRowOfTerminalRow(23) == 24 && dos::screenRowOfTerminalRow(22) == 22;
        dos::gotoXY(1, 1);
        dos::screenFinish();
        static const char verdict[] = "\r\nmapped\r\n";
        // The child reports its result as output, after the finish, so that it stands apart from
        // the drawing.
        if (mapped) dos::terminalWrite(verdict, sizeof verdict - 1);
    });
    FakeTerminal terminal(80, 24, true);
    terminal.feed(bytes);
    EXPECT_EQ(terminal.unknown(), "");
    EXPECT_EQ(terminal.rowText(0), "title");
    EXPECT_EQ(terminal.rowText(2), "third");
    EXPECT_NE(bytes.find("key bar"), std::string::npos);
    EXPECT_EQ(bytes.find("key bar"), bytes.rfind("key bar")) << "all of it was shown: no text at the end";
    EXPECT_NE(bytes.find("mapped"), std::string::npos) << "mouse rows below the left-out row";
}

TEST(ScreenOnTerminal, TwentyFourRowsFullOfTextEndWithTheScreenAsText) {
    std::string bytes = bytesSentBy(80, 24, "xterm-256color", [] {
        dos::screenStart(false);
        // With text on all 25 rows there is none to leave out, so a 24-row terminal cannot show
        // the whole screen.
        for (int row = 1; row <= 25; ++row) {
            dos::gotoXY(1, row);
            dos::screenPrintf("line %02d", row);
        }
        dos::setBiosCursor(25, 80);  // hidden: the view shows rows 1 to 24
        dos::presentScreen();
        dos::screenFinish();
    });
    std::size_t firstDrawn = bytes.find("line 01");
    ASSERT_NE(firstDrawn, std::string::npos);
    EXPECT_EQ(bytes.find("line 25"), bytes.rfind("line 25")) << "row 25 only in the text at the end";
    // Two lines joined by plain line ends mark the text at the end, and searching from the back
    // finds that one. The last check starts there, so it proves that the text runs through to row
    // 25.
    std::size_t dump = bytes.rfind("line 01\r\nline 02\r\n");
    ASSERT_NE(dump, std::string::npos) << bytes;
    EXPECT_GT(dump, firstDrawn);
    EXPECT_NE(bytes.find("line 24\r\nline 25\r\n", dump), std::string::npos);
}

TEST(ScreenOnTerminal, MenuProgramDrawsOnTheAlternateScreenAndGivesTheMainOneBack) {
    std::string bytes = bytesSentBy(80, 25, "xterm-256color", [] {
        // With true the layer uses the alternate screen; the tests that pass false stay on the
        // main one.
        dos::screenStart(true);
        dos::setTextAttr(0x1F);
        dos::clearWindow();
        dos::writeText("menu");
        dos::presentScreen();
        dos::screenFinish();
    });
    FakeTerminal terminal(80, 25, true);
    // Seven characters, so the cursor waits at column 7 of the main screen. It must be back there
    // when the program has ended.
    terminal.feed("shell$ ");
    std::size_t drawn = bytes.find("menu");
    ASSERT_NE(drawn, std::string::npos);
    terminal.feed(bytes.substr(0, drawn));
    EXPECT_TRUE(terminal.onAlternateScreen()) << "entered before drawing";
    terminal.feed(bytes.substr(drawn));
    EXPECT_FALSE(terminal.onAlternateScreen());
    EXPECT_EQ(terminal.rowText(0), "shell$") << "the user's screen as it was";
    EXPECT_EQ(terminal.unknown(), "");
    // Changing screens leaves the model's pen alone, so default colours here mean the program
    // reset them itself.
    terminal.feed("x");
    EXPECT_EQ(terminal.at(7, 0).fg, -1) << "in the terminal's own colours";
    EXPECT_EQ(terminal.at(7, 0).bg, -1);
}

TEST(ScreenOnTerminal, ATerminalThatCannotPlaceTheCursorIsTreatedAsAPipe) {
    std::string bytes = bytesSentBy(80, 25, "dumb", [] {
        dos::screenStart(true);
        dos::setTextAttr(0x1F);
        dos::writeText("result");
        dos::presentScreen();
        dos::screenFinish();
    });
    // Neither the colour nor the presentScreen call leaves a trace: the text comes once, when the
    // program finishes.
    EXPECT_EQ(bytes, "result\r\n") << "the text alone (the terminal adds the return)";
}

TEST(ConsoleOnTerminal, ATerminalWithoutColoursGetsNoEscapes) {
    std::string bytes = bytesSentBy(80, 25, "dumb", [] {
        dos::consoleTextColor(14);
        dos::consoleWrite("in yellow");
        dos::terminalRestore();  // where colours set are taken back
    });
    // Setting the colour and taking it back must both stay silent on such a terminal.
    EXPECT_EQ(bytes, "in yellow");
}

TEST(ScreenOnPipe, NothingWhileRunningThenTheDump) {
    std::string bytes = bytesSentBy(0, 0, "xterm-256color", [] {
        dos::screenStart(false);
        dos::setTextAttr(0x4F);
        dos::writeText("\xDA\xC4\xBF\a");
        dos::presentScreen();
        dos::gotoXY(3, 2);
        dos::writeText("r\x82sum\x82   ");
        dos::presentScreen();
        dos::screenFinish();
        dos::screenFinish();
    });
    // The dump is UTF-8 with plain line feeds. Starting at column 3 gives two leading blanks, the
    // three trailing ones are cut, and the bell is not part of the text. The second finish adds
    // nothing.
    EXPECT_EQ(bytes, "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n  r\xC3\xA9sum\xC3\xA9\n");
}

TEST(ScreenOnPipe, EmptyScreenDumpsNothing) {
    std::string bytes = bytesSentBy(0, 0, "xterm-256color", [] {
        dos::screenStart(false);
        dos::screenFinish();
    });
    // Not even an empty line is written when the screen holds no text.
    EXPECT_EQ(bytes, "");
}

}  // namespace

namespace {

// In a child: the layer reads its own set once a process, and the screen tests' children
// must find it unread.
TEST(PresenterDeathTest, ReadingCapabilitiesLeavesTheLayersTerminalAlone) {
    // In this style GoogleTest starts the test program afresh for the child, so the child does not
    // inherit what earlier tests left in memory.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first answer is copied into a string before the other types are loaded, as the pointer
    // alone would not show a change made to the text behind it. A missing string counts as an
    // empty one, and exit code 0 means that both answers agree.
    EXPECT_EXIT(
        {
            // The layer's own terminfo strings are for the terminal it runs on, whatever
            // type the presenter asked about.
            const char* before = dos::terminfoString("cnorm");
            std::string kept = before != nullptr ? before : "";
            dos::TerminalCaps caps{};
            dos::loadTerminalCaps("linux", &caps);
            dos::loadTerminalCaps("no-such-terminal-type", &caps);
            const char* after = dos::terminfoString("cnorm");
            std::_Exit((after != nullptr ? std::string(after) : std::string()) == kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
