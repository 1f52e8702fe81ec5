#pragma once
// A pseudo-terminal for tests: the test holds the master side and the code
// under test opens the slave by its path, as it would a serial device.
#include <cstdint>
#include <string>
#include <vector>

namespace vt8::test {

class PtyPair {
public:
    PtyPair();  // fails the test (ADD_FAILURE) when no pty can be made
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }
    void closeMaster();

    void write(const std::vector<uint8_t>& bytes) const;
    // Reads from the master until n bytes came or timeoutMs passed without any.
    std::vector<uint8_t> read(size_t n, int timeoutMs = 5000) const;

private:
    int master_ = -1;
    std::string slavePath_;
};

}  // namespace vt8::test
