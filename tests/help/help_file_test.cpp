// Reading the help file: topics, their lines, and what the reader does with lines and
// files that do not fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "tests/support/sandbox.h"

namespace {

// An owning copy of one topic, so that a test can compare it with plain strings after the HelpFile
// it came from is gone.
struct ReadTopic {
    std::string title;
    std::vector<std::string> lines;
};

// What one read yields: the result code, the topics in file order, and the flag that says
// something was left out. A file can be read successfully and still be cut, so tests check the two
// separately.
struct ReadResult {
    HelpFileResult result;
    std::vector<ReadTopic> topics;
    bool cut;
};

// Sends the bytes through a real file, so the reader opens and splits them as it would a user's
// help file. Everything is copied into the result before the heap-held HelpFile is freed on
// return.
ReadResult readBytes(const std::string& bytes) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "QUILDTUP.BIN", bytes);
    auto file = std::make_unique<HelpFile>();
    ReadResult read;
    read.result = readHelpFile((dir / "QUILDTUP.BIN").c_str(), *file);
    read.cut = file->cut;
    for (int t = 0; t < file->topicCount; ++t) {
        const HelpTopic& topic = file->topics[t];
        ReadTopic copy{topic.title, {}};
        // Topics hold no text themselves: each is a run of lineCount lines starting at firstLine
        // in the one array that all topics share.
        for (int i = 0; i < topic.lineCount; ++i) copy.lines.push_back(file->lines[topic.firstLine + i]);
        read.topics.push_back(copy);
    }
    return read;
}

TEST(HelpFile, TopicsAndTheirLines) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ReadTopic> topics;
    };
    // In the tab case "ab" fills columns 0 and 1, so the tab becomes six blanks and "c" lands in
    // column 8. The literals are split after \x01 and \x1a because the letters that follow are hex
    // digits and would join the escape. The NUL case gives its length, 21, since a string built
    // from the bare literal would end at the NUL.
    const Case cases[] = {
        {"remarks before the first topic are not shown",
         "remark\r\n@One\r\nfirst\r\n\r\nsecond\r\n@Two\r\nthird\r\n",
         {{"One", {"first", "", "second"}}, {"Two", {"third"}}}},
        {"LF line ends and a last line without one", "@One\nfirst\nlast", {{"One", {"first", "last"}}}},
        {"@@ is a text line that begins with @", "@One\n@@home\n", {{"One", {"@home"}}}},
        {"blank lines at a topic's end make no page", "@One\ntext\n\n\n@Two\n\n\n", {{"One", {"text"}}, {"Two", {}}}},
        {"tabs to the next eighth column, control characters as blanks",
         "@One\nab\tc\x01" "d\n", {{"One", {"ab      c d"}}}},
        {"a long title is cut to its field", "@" + std::string(40, 'T') + "\nx\n", {{std::string(30, 'T'), {"x"}}}},
        {"a long text line goes on in the next", "@One\n" + std::string(helpLineWidth, 'a') + "bcd\n",
         {{"One", {std::string(helpLineWidth, 'a'), "bcd"}}}},
        {"a line longer than one read is kept whole", "@One\n" + std::string(7 * helpLineWidth + 5, 'x') + "\nend\n",
         {{"One",
           {std::string(helpLineWidth, 'x'), std::string(helpLineWidth, 'x'), std::string(helpLineWidth, 'x'),
            std::string(helpLineWidth, 'x'), std::string(helpLineWidth, 'x'), std::string(helpLineWidth, 'x'),
            std::string(helpLineWidth, 'x'), std::string(5, 'x'), "end"}}}},
        {"Ctrl-Z ends the text", "@One\nshown\n\x1a" "after\n", {{"One", {"shown"}}}},
        {"a NUL byte is a blank: it keeps the rest of its line and the next line apart",
         std::string("@One\nab\0cd\n@Two\nnext\n", 21), {{"One", {"ab cd"}}, {"Two", {"next"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult read = readBytes(c.bytes);
        EXPECT_EQ(read.result, HELP_FILE_READ);
        EXPECT_FALSE(read.cut);
        // This must stop the test on a mismatch, because the loop below indexes both lists by the
        // same t.
        ASSERT_EQ(read.topics.size(), c.topics.size());
        for (std::size_t t = 0; t < c.topics.size(); ++t) {
            EXPECT_EQ(read.topics[t].title, c.topics[t].title);
            EXPECT_EQ(read.topics[t].lines, c.topics[t].lines);
        }
    }
}

TEST(HelpFile, MissingFilesAndFilesWithoutTopics) {
    auto file = std::make_unique<HelpFile>();
    EXPECT_EQ(readHelpFile("/nonexistent/QUILDTUP.BIN", *file), HELP_FILE_MISSING);
    // The last input shows that "@" marks a topic only in the first column; after a blank the line
    // is just a remark.
    for (std::string bytes : {std::string(), std::string("only remarks\r\n"), std::string(" @not a topic\n")}) {
        EXPECT_EQ(readBytes(bytes).result, HELP_FILE_NO_TOPICS) << bytes;
    }
}

// A file with more than the menu holds, or more text than the reader keeps, still
// shows what fits and says that something was left out.
TEST(HelpFile, WhatDoesNotFitIsLeftOut) {
    std::string many;
    // Two topics more than fit. The capacity is 7, as the title expected below shows, so "Topic 8"
    // and "Topic 9" are dropped.
    for (int t = 1; t <= helpTopicCapacity + 2; ++t) many += "@Topic " + std::to_string(t) + "\nline\n";
    ReadResult read = readBytes(many);
    EXPECT_TRUE(read.cut);
    ASSERT_EQ(read.topics.size(), static_cast<std::size_t>(helpTopicCapacity));
    EXPECT_EQ(read.topics.back().title, "Topic 7");
    // The lines of the dropped topics must not be added to the last one kept.
    EXPECT_EQ(read.topics.back().lines, std::vector<std::string>{"line"});

    std::string longText = "@One\n";
    // The line limit covers the whole file, not each topic. The first topic uses it up, so "Two"
    // is still listed but has no lines.
    for (int i = 0; i < helpLineCapacity + 10; ++i) longText += "line " + std::to_string(i) + "\n";
    longText += "@Two\nlate\n";
    read = readBytes(longText);
    EXPECT_TRUE(read.cut);
    ASSERT_EQ(read.topics.size(), 2u);
    EXPECT_EQ(read.topics[0].lines.size(), static_cast<std::size_t>(helpLineCapacity));
    // Numbering starts at 0, so the last line kept is one below the capacity.
    EXPECT_EQ(read.topics[0].lines.back(), "line " + std::to_string(helpLineCapacity - 1));
    EXPECT_TRUE(read.topics[1].lines.empty());
}

// The help file of the diskette: every topic the help utility promises, none empty,
// every line within the frame as written.
TEST(HelpFile, TheSuitesOwnHelpText) {
    std::string source = testing_support::readFile(std::string(QUILD_SOURCE_DIR) + "/diskette/help-topics.txt");
    ASSERT_FALSE(source.empty());
    ReadResult read = readBytes(source);
    ASSERT_EQ(read.result, HELP_FILE_READ);
    // The seven titles below already fill the menu; an eighth topic in the text would set cut and
    // fail here.
    EXPECT_FALSE(read.cut);
    std::vector<std::string> titles;
    for (const ReadTopic& topic : read.topics) {
        titles.push_back(topic.title);
        EXPECT_FALSE(topic.lines.empty()) << topic.title;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"The selector and its keys", "The phone book manager",
                                                "Finding a name with ASKIT", "The setup utility", "DOS Access",
                                                "Installing", "The phone-book file"}));
    // Measures the source itself, since the reader continues an overlong line in the next and its
    // output would hide one. The count is in bytes and takes in everything before the LF,
    // including a topic's "@".
    std::size_t at = 0;
    while (at < source.size()) {
        std::size_t end = source.find('\n', at);
        // A last line without a line end is measured too; at then passes the size and the loop
        // ends.
        if (end == std::string::npos) end = source.size();
        EXPECT_LE(end - at, static_cast<std::size_t>(helpLineWidth)) << source.substr(at, end - at);
        at = end + 1;
    }
}

}  // namespace
