/*
 * Reads one command's argument words in order and prints its one-line error messages. next() steps
 * over the shared argument list and splits a "--name=value" word into the option name and a
 * pending inline value. value() takes that pending value first and otherwise consumes the
 * following word. The typed readers number, choice, onOff and language all go through value(), so
 * each must be called right after is() matched the current option. Every message goes through
 * Fail, which puts the program name and the command in front of it.
 */
#include "cli/options.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/foundation/conversions.h"
#include "core/foundation/shown_text.h"

namespace vt8::cli {

bool Options::next() {
    // A pending inline value belongs only to the word it came with; clearing it here keeps an
    // unused "--x=v" from being taken by the next option.
    inlineValue_.reset();
    if (next_ >= args_.size()) return false;
    word_ = args_[next_++];
    // After the first "--", the recursion skips it and afterDashes_ stays set, so "-- -- a" yields
    // "--" and then "a", both positional.
    if (!afterDashes_ && word_ == "--") {
        afterDashes_ = true;
        return next();
    }
    // Only long options are split at '=': "--format=3" becomes the word "--format" with "3"
    // pending, while "-x=1", "a=b" and any word after "--" stay whole.
    if (!afterDashes_ && word_.starts_with("--")) {
        const size_t eq = word_.find('=');
        if (eq != std::string::npos) {
            inlineValue_ = word_.substr(eq + 1);
            word_.resize(eq);
        }
    }
    return true;
}

bool Options::is(const char* name) const { return !afterDashes_ && word_ == name; }

// A word with a leading dash counts as an option word, so "-5" goes to unknown() unless it comes
// after "--".
bool Options::positional() const { return afterDashes_ || word_ == "-" || !word_.starts_with("-"); }

// Without an inline value, the next word is consumed whatever it looks like: "--log --json" takes
// "--json" as the file.
bool Options::value(std::string& out) {
    if (inlineValue_) {
        out = *inlineValue_;
        inlineValue_.reset();
        return true;
    }
    if (next_ >= args_.size()) {
        fail("option " + word_ + " needs a value");
        return false;
    }
    out = args_[next_++];
    return true;
}

bool Options::number(int32_t low, int32_t high, int32_t& out) {
    const std::string name = word_;
    std::string text;
    if (!value(text)) return false;
    // Example: "--format 9" with 2..8 prints "--format: '9' is not a number in 2..8".
    const auto n = NumberInRange(text, low, high);
    if (!n) {
        fail(name + ": '" + text + "' is not a number in " + std::to_string(low) + ".." + std::to_string(high));
        return false;
    }
    out = *n;
    return true;
}

bool Options::choice(std::initializer_list<const char*> words, int& out) {
    const std::string name = word_;
    std::string text;
    if (!value(text)) return false;
    std::string allowed;
    int i = 0;
    // The index counts every word, and allowed collects all of them only when none matched:
    // choice({"a","b"}) given "c" prints "is not one of a, b".
    for (const char* w : words) {
        if (text == w) {
            out = i;
            return true;
        }
        allowed += (i++ ? ", " : "") + std::string(w);
    }
    fail(name + ": '" + text + "' is not one of " + allowed);
    return false;
}

bool Options::onOff(bool& out) {
    const std::string name = word_;
    std::string text;
    if (!value(text)) return false;
    // The comparison is exact and case-sensitive, so "ON" is rejected.
    if (text == "on" || text == "yes" || text == "true" || text == "1") out = true;
    else if (text == "off" || text == "no" || text == "false" || text == "0") out = false;
    else {
        fail(name + ": '" + text + "' is neither on nor off");
        return false;
    }
    return true;
}

bool Options::language(int& out) {
    const std::string name = word_;
    std::string text;
    if (!value(text)) return false;
    if (text == "ger" || text == "usa") {
        out = text == "ger" ? 0 : 1;
        return true;
    }
    fail(name + ": unknown language '" + text + "' (ger or usa)");
    return false;
}

int Options::unknown() {
    // The wording depends only on whether the word looks positional.
    if (positional()) return fail("unexpected argument '" + word_ + "' (try --help)");
    return fail("unknown option '" + word_ + "' (try --help)");
}

int Options::fail(const std::string& message, int code) {
    return Fail(command_, message, code);
}

int OutputFailed(const char* command) {
    struct stat st {};
    pollfd out{STDOUT_FILENO, 0, 0};
    // The write end of a pipe whose reader is gone polls as an error.
    const bool readerGone = ::fstat(STDOUT_FILENO, &st) == 0 && S_ISFIFO(st.st_mode) && ::poll(&out, 1, 0) == 1 &&
                            (out.revents & POLLERR) != 0;
    if (readerGone) return kExitOutputClosed;
    return Fail(command, "writing the output failed");
}

namespace {
// Only the pointer is kept, so a name given to SetProgramName must outlive every later message.
const char* programName = "vantor8-cli";
}  // namespace

void SetProgramName(const char* name) { programName = name; }
const char* ProgramName() { return programName; }

int Fail(const char* command, const std::string& message, int code) {
    // A null or empty command leaves just "programname: message".
    const bool named = command != nullptr && *command != '\0';
    std::fprintf(stderr, "%s%s%s: %s\n", programName, named ? " " : "", named ? command : "",
                 ShownName(message, 400).c_str());
    return code;
}

}  // namespace vt8::cli
