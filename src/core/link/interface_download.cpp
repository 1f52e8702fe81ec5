#include "core/link/interface_download.h"

#include "core/app/program.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/regular_file.h"
#include "core/link/frame_builder.h"

namespace vt8 {

namespace {

constexpr int32_t kNextBlock = 3;

}  // namespace

bool StartDownload(Program& p, const std::string& path) {
    if (!IsInterfaceMode(p.ap.prot) || !p.com1.se.open) return false;
    EndDownload(p);
    // A named pipe would keep the program waiting in the open.
    if (!RegularFileProblem(path).empty()) return false;
    p.download.file.open(path, std::ios::binary);
    if (!p.download.file.is_open()) return false;
    p.download.counter = 0;
    // While the interface is being answered or parameterised, the first block
    // follows its answer.
    if (p.com1.se.pdmstrt == 0) p.com1.se.pdmstrt = kNextBlock;
    return true;
}

void EndDownload(Program& p) {
    if (p.download.file.is_open()) p.download.file.close();
    p.download.file.clear();
}

bool DownloadFileOpen(const Program& p) { return p.download.file.is_open(); }

int ReadDownloadBlock(Program& p, std::span<uint8_t> into) {
    std::ifstream& f = p.download.file;
    if (!f.is_open()) return -1;
    const std::streampos at = f.tellg();
    f.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
    if (f.bad()) {
        // Back to where the block began, so that a retry sends the same bytes.
        f.clear();
        f.seekg(at);
        return -1;
    }
    const auto n = static_cast<int>(f.gcount());
    f.clear();  // a short read at the end sets eof; the block is still good
    return n;
}

}  // namespace vt8
