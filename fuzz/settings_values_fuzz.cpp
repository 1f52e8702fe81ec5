// The settings file's values as the window takes them: a record that passes
// the reader's checks (tag, length and version are set here) with anything in
// its numbers, flags and colours. Once read, every value lies in its range,
// reading it again changes nothing, and the view's heading, layout, font and
// colours come out of it without a fault.
//
// Input: the record's bytes after its version field, as many as given (the
// rest stays the built-in settings').
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/app/language.h"
#include "core/app/program.h"
#include "core/display/colour_table.h"
#include "core/display/view_area.h"
#include "core/display/view_texts.h"
#include "core/foundation/settings_file.h"
#include "fuzz_support.h"

using namespace vt8;

namespace {

const TextList& Catalogue() {
    static TextList list;
    if (list.empty()) {
        fuzz::QuietHost host;
        Program p;
        p.host = &host;
        p.av.ProgDir = VANTOR8_RUNTIME_DIR "/";
        if (!LoadLanguage(p, 1)) std::abort();
        list = p.av.TxtList;
    }
    return list;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHead = offsetof(T_Einst, res12);
    std::string image = SettingsImage(BuiltInSettings(1));
    std::memcpy(image.data() + kHead, data, std::min(size, image.size() - kHead));
    T_Einst e = BuiltInSettings(1);
    if (!ParseSettingsImage(image, e)) std::abort();  // tag, length and version are right

    Check(e.format >= kMinFormat && e.format <= kMaxFormat);
    Check(e.drausg >= 0 && e.drausg <= 2);
    Check(e.wstate == 0 || e.wstate == 1 || e.wstate == 3);
    Check(e.wwidth >= 0 && e.wheight >= 0);
    Check(e.mruanz >= 0 && e.mruanz <= kMruMax);
    Check(e.farb.groesse >= kMinFontSize && e.farb.groesse <= kMaxFontSize);
    Check(e.farb.leerzl >= 0 && e.farb.leerzl <= kMaxGapPercent);
    Check(e.sprache == 0 || e.sprache == 1);
    // What is written back reads back the same.
    T_Einst again = BuiltInSettings(0);
    Check(ParseSettingsImage(SettingsImage(e), again) && SettingsImage(again) == SettingsImage(e));

    fuzz::QuietHost host;
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.TxtList = Catalogue();
    p->einst = e;
    ViewStatusText(*p);
    ViewArea v;
    LayoutView(p->einst, v, ViewFontSize(p->einst.farb) + 4, 30, 80, 600);
    Check(v.gap >= 0 && v.gap <= 10 * v.h);
    ClearView(*p, v);
    for (int i = 0; i < 3; ++i) DrawViewLine(v, "line");
    StoredRecentFiles(p->einst);
    return 0;
}
