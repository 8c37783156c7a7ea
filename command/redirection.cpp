/*
 * Runs the commands of a line one after another, each with its own standard input and output.
 * runPipeline cuts the line at "|", takeRedirections strips the file names from each piece, and
 * StandardFilesInPlace swaps the files in around runCommand. A stage's output is closed before the
 * next stage opens it, so the commands never run side by side. A name given with "<" or ">" wins
 * over the pipe on that side.
 */
#include "command/redirection.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "command/command_line.h"
#include "command/devices.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/run_line.h"
#include "command/standard_input.h"
#include "dos/files.h"
#include "dos/printer.h"
#include "dos/process.h"

namespace command {

namespace {

constexpr int maxPipeStages = 16;

bool endsName(char c) { return c == '\0' || isBlank(c) || c == '<' || c == '>' || c == '|'; }

// The standard files of one command while it runs; undone whatever way it ends.
class StandardFilesInPlace {
public:
    // Remembers whatever is in place now, which may itself be a redirection when this line runs
    // inside a redirected command.
    StandardFilesInPlace() : savedOutput_(currentOutput()), savedInput_(currentInput()) {}
    ~StandardFilesInPlace() { release(); }
    // A copy would put the outer files back a second time, and the output target may point at this
    // object's own printed_.
    StandardFilesInPlace(const StandardFilesInPlace&) = delete;
    StandardFilesInPlace& operator=(const StandardFilesInPlace&) = delete;

    bool openInput(const char* path) {
        switch (deviceNamed(path)) {
        case Device::nul:
        case Device::prn:
            // Reading from the printer is treated like reading from NUL: the input is at its end
            // from the start.
            replaceInput(InputSource{InputSource::empty, nullptr});
            return true;
        case Device::con:
            replaceInput(InputSource{});
            return true;
        case Device::none:
            break;
        }
        input_.reset(dos::openFile(path, "rb"));
        if (!input_) return false;
        // The source holds only a borrowed pointer; input_ owns the file and must keep it open
        // until release() has put the outer input back.
        replaceInput(InputSource{InputSource::fromFile, input_.get()});
        return true;
    }

    // false with the report written (to the output outside) when it cannot be made
    bool openOutput(const char* path, bool append) {
        switch (deviceNamed(path)) {
        case Device::nul:
            replaceOutput(OutputTarget{OutputTarget::discard, nullptr, nullptr});
            return true;
        case Device::con:
            replaceOutput(OutputTarget{});
            return true;
        case Device::prn:
            // Asked before the command runs, so that without a printer the command is not started
            // at all.
            if (!dos::printerInstalled()) {
                say(messages::writeFaultPrinter);
                return false;
            }
            printing_ = true;
            replaceOutput(OutputTarget{OutputTarget::printer, nullptr, &printed_});
            return true;
        case Device::none:
            break;
        }
        output_.reset(dos::openFile(path, append ? "ab" : "wb"));
        if (!output_) {
            say(messages::fileCreationError);
            return false;
        }
        replaceOutput(OutputTarget{OutputTarget::toFile, output_.get(), nullptr});
        return true;
    }

    // Closes what was opened and puts the outer files back; false when the output
    // did not all arrive.
    bool release() {
        // The outer files go back first: the targets in place point at what is closed below, and a
        // printer fault must be reported to the outer output. A second call, as the destructor
        // makes after an explicit release(), finds nothing left to close or print.
        replaceOutput(savedOutput_);
        replaceInput(savedInput_);
        bool ok = true;
        // Buffered text may reach the disk only at the close, so a full disk can first show here.
        if (output_) ok = dos::closeFile(output_.release()) == 0;
        input_.reset();
        if (printing_) {
            // Cleared before printing so that the destructor's call does not print the text again.
            printing_ = false;
            if (!printed_.empty() && !dos::printText(printed_.data(), printed_.size())) {
                say(messages::writeFaultPrinter);
                ok = false;
            }
        }
        return ok;
    }

private:
    OutputTarget savedOutput_;
    InputSource savedInput_;
    dos::FileHandle output_;
    dos::FileHandle input_;
    bool printing_ = false;
    std::string printed_;
};

// The temporary file between two commands of a pipe, removed when done with.
struct PipeFile {
    char path[pathSize] = "";
    ~PipeFile() {
        // An empty path means there is no file to remove. This covers the early returns of
        // runPipeline, which otherwise deletes the file itself and empties the path.
        if (path[0] != '\0') dos::deleteFile(path);
    }
};

}  // namespace

bool hasRedirection(const char* line) { return std::strpbrk(line, "<>|") != nullptr; }

// The command must be a buffer of lineSize, since the shortened text is written back into it.
// "SORT <A >>B" leaves SORT, with input "A", output "B" and append set. Names are only collected
// here, so of ">A >B" just B is ever created.
void takeRedirections(char* command, Redirections* out) {
    out->input[0] = out->output[0] = '\0';
    out->append = false;
    out->missingName = false;
    std::string kept;
    for (const char* at = command; *at != '\0';) {
        if (*at != '<' && *at != '>') {
            kept.push_back(*at++);
            continue;
        }
        bool isInput = *at == '<';
        bool append = !isInput && at[1] == '>';
        at += append ? 2 : 1;
        while (isBlank(*at)) ++at;
        const char* name = at;
        while (!endsName(*at)) ++at;
        // Once set, this stays set, even if a later "<" or ">" does have a name.
        if (at == name) {
            out->missingName = true;
        }
        char* into = isInput ? out->input : out->output;
        std::snprintf(into, pathSize, "%.*s", static_cast<int>(at - name), name);
        // The mode follows the last output name: ">>A >B" overwrites B.
        if (!isInput) out->append = append;
        kept.push_back(' ');
    }
    std::snprintf(command, lineSize, "%s", kept.c_str());
    trimLine(command);
}

// The status is that of the last command; a failing command in the middle does not stop those
// after it, but a file that cannot be opened or made does.
int runPipeline(const char* line, Session* session) {
    char stages[maxPipeStages][lineSize];
    int stageCount = 0;
    for (const char* at = line;;) {
        const char* bar = std::strchr(at, '|');
        std::size_t length = bar != nullptr ? static_cast<std::size_t>(bar - at) : std::strlen(at);
        // Tested before the copy, so a seventeenth stage is refused without writing past the array
        // and before anything has run.
        if (stageCount == maxPipeStages) {
            say(messages::syntaxError);
            return 1;
        }
        std::snprintf(stages[stageCount], lineSize, "%.*s", static_cast<int>(length < lineSize ? length : lineSize - 1),
                      at);
        ++stageCount;
        if (bar == nullptr) break;
        at = bar + 1;
    }
    // Only a real pipe is checked, and on a trimmed copy.
    for (int i = 0; i < stageCount && stageCount > 1; ++i) {
        char stage[lineSize];
        std::snprintf(stage, sizeof stage, "%s", stages[i]);
        trimLine(stage);
        if (stage[0] == '\0') {
            say(messages::syntaxError);  // nothing runs when a side of a pipe is missing
            return 1;
        }
    }
    PipeFile pipes[2];
    int status = 0;
    for (int i = 0; i < stageCount; ++i) {
        Redirections redirections{};
        takeRedirections(stages[i], &redirections);
        if (redirections.missingName) {
            say(messages::syntaxError);
            return 1;
        }
        // The two slots swap roles at each stage: stage 0 writes pipes[1], stage 1 reads it and
        // writes pipes[0], stage 2 reads that. It works because a slot is emptied once its reader
        // is done.
        PipeFile& fromBefore = pipes[i % 2];
        PipeFile& toNext = pipes[(i + 1) % 2];
        // Declared inside the loop, so on an early return its files are closed before the pipe
        // files are deleted.
        StandardFilesInPlace files;
        // Both are empty for a first stage without "<", and for B in "A >X | B", as A filled no
        // pipe file; the outer input then stays in place.
        const char* inputPath = redirections.input[0] != '\0' ? redirections.input : fromBefore.path;
        if (inputPath[0] != '\0' && !files.openInput(inputPath)) {
            say(messages::fileNotFound);
            return 1;
        }
        if (redirections.output[0] != '\0') {
            if (!files.openOutput(redirections.output, redirections.append)) return 1;
        } else if (i + 1 < stageCount) {
            if (!dos::makeTemporaryFile(toNext.path, sizeof toNext.path) || !files.openOutput(toNext.path, false)) {
                toNext.path[0] = '\0';
                say(messages::fileCreationError);
                return 1;
            }
        }
        status = runCommand(stages[i], session);
        // Must come before the deletion below, which removes the file this stage was reading. Lost
        // output turns even a successful command into status 1.
        if (!files.release()) status = 1;
        if (fromBefore.path[0] != '\0') {
            dos::deleteFile(fromBefore.path);
            fromBefore.path[0] = '\0';
        }
    }
    return status;
}

}  // namespace command
