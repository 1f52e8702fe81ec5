#pragma once
// The small shared option reader of the subcommands: long options with their
// value as the next word or after '=', positional words, and the one-line
// messages for what is wrong. No framework: each command walks its words.
//
//   Options o("export", args);
//   while (o.next()) {
//       if (o.is("--out")) { if (!o.value(out)) return o.status(); }
//       else if (o.positional()) files.push_back(o.word());
//       else return o.unknown();
//   }
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cli/commands.h"

namespace vt8::cli {

class Options {
public:
    Options(const char* command, const Args& args) : command_(command), args_(args) {}

    // Steps to the next word; false after the last.
    bool next();
    const std::string& word() const { return word_; }
    // The word is this option (also in the form --name=value).
    bool is(const char* name) const;
    bool isHelp() const { return is("--help") || is("-h"); }
    // A word that is no option: a file, a hex byte, an action. "-" alone
    // (stdin) and everything after "--" count as positional.
    bool positional() const;

    // The value of the current option; false (message printed) when missing.
    bool value(std::string& out);
    // The current option came as --name=value and nothing took the value.
    bool unusedValue() const { return inlineValue_.has_value(); }
    // A whole number in low..high; false (message printed) when missing or bad.
    bool number(int32_t low, int32_t high, int32_t& out);
    // One of the given words; out is its index. False (message naming the
    // words) when missing or another word.
    bool choice(std::initializer_list<const char*> words, int& out);
    // "on"/"off" (also yes/no, true/false, 1/0).
    bool onOff(bool& out);
    // A catalogue language: "ger" (0) or "usa" (1).
    bool language(int& out);

    // Messages on stderr, "vantor8-cli COMMAND: ...", returning the exit code.
    int unknown();  // the current word is no option of this command
    int fail(const std::string& message, int code = kExitUsage);
    // The code of the last failed value() / number() (always kExitUsage).
    int status() const { return kExitUsage; }

private:
    const char* command_;
    const Args& args_;
    size_t next_ = 0;
    std::string word_;
    std::optional<std::string> inlineValue_;  // from --name=value
    bool afterDashes_ = false;
};

// Prints "vantor8-cli COMMAND: message" on stderr (without COMMAND when it
// is empty) and returns code.
int Fail(const char* command, const std::string& message, int code = kExitFailure);
// The program that messages name, "vantor8-cli" unless another program that
// runs these commands' pieces says otherwise.
void SetProgramName(const char* name);
const char* ProgramName();

// Standard output could not be written: when its reader has closed the pipe
// the program ends quietly (kExitOutputClosed), as Unix tools do; otherwise
// (a full disk) it says so and fails.
int OutputFailed(const char* command);


}  // namespace vt8::cli
