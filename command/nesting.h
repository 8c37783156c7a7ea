// Interpreters and batch files running one inside the other, counted together and
// across the interpreters started as programs, so that a batch file that starts
// itself again, directly or through "COMMAND /C", ends with a message instead of
// exhausting the stack.
#pragma once

namespace command {

constexpr int maxNesting = 32;

// Enters one more level; false, with the message written, when that is too deep.
bool enterNesting();
void leaveNesting();

// One level for as long as the object lives; entered() says whether it was allowed.
class NestingLevel {
public:
    NestingLevel() : entered_(enterNesting()) {}
    ~NestingLevel() {
        if (entered_) leaveNesting();
    }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    bool entered() const { return entered_; }

private:
    bool entered_;
};

// At start: the levels of the interpreters this one runs inside, which they handed
// on in the environment; the variable is then taken out of it.
void takeInheritedNesting();

// Around a program run: the variable that hands the level on, set for the child only.
class NestingForChild {
public:
    NestingForChild();
    ~NestingForChild();
    NestingForChild(const NestingForChild&) = delete;
    NestingForChild& operator=(const NestingForChild&) = delete;
};

}  // namespace command
