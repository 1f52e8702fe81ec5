#include "core/app/stored_parameters.h"

#include <algorithm>

#include "core/app/general_field_rules.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/record_defaults.h"
#include "core/link/channel.h"
#include "core/link/channel_field_rules.h"
#include "core/link/line_choice.h"
#include "core/log/filter.h"
#include "core/log/log_format.h"

namespace vt8 {

namespace {

constexpr int32_t kMaxPortNumber = 5000;  // what the port box of the dialogs accepts
constexpr int32_t kMaxMs = 65535;
constexpr int32_t kMaxStations = 15;
constexpr int kMaxStation = 127;

// Fields are compared and replaced as whatever integer type they are stored in.
class Checker {
public:
    template <typename T>
    void operator()(T& field, int64_t lo, int64_t hi, T builtIn) {
        if (field < lo || field > hi) {
            field = builtIn;
            replaced_ = true;
        }
    }
    // The range an editor's rule gives the field.
    template <typename T>
    void operator()(T& field, const FieldRule& rule, T builtIn) {
        (*this)(field, rule.low, rule.high, builtIn);
    }
    template <typename T>
    void replace(T& field, const T& builtIn) {
        field = builtIn;
        replaced_ = true;
    }
    bool replaced() const { return replaced_; }

private:
    bool replaced_ = false;
};

// A channel opened with no station serves the first entry, so that one is
// checked as well.
bool StationsValid(const T_StatNr& st) {
    if (st.anz < 0 || st.anz > kMaxStations) return false;
    for (int i = 0; i < std::max(st.anz, 1); ++i)
        if (st.a[i] < 1 || st.a[i] > kMaxStation) return false;
    return true;
}

}  // namespace

bool MakeSafe(T_AllgPar& ap) {
    T_AllgPar d;
    SetDefaults(d);
    Checker check;
    check(ap.prot, kModePcm, kModeDirect, d.prot);  // 3 and 4 belong to a tool window and are never stored
    check(ap.vka, 0, 1, d.vka);
    check(ap.daabg, 0, 1, d.daabg);
    check(ap.ueb17, 0, 1, d.ueb17);
    check(ap.mwbits8, kRuleFullScale8, d.mwbits8);
    check(ap.mwbits11, kRuleFullScale11, d.mwbits11);
    check(ap.maxlog, 0, kMaxLogMb, d.maxlog);
    return check.replaced();
}

bool MakeSafe(T_BetriebsPar& bp, int channel, const TextList& txt) {
    T_BetriebsPar d;
    SetDefaults(d);
    if (channel == 2) d.st.a[0] = 2;
    Checker check;
    check(bp.pgi, 0, 1, d.pgi);
    check(bp.pdmpgi, 0, 1, d.pdmpgi);
    check(bp.cnr, 0, kMaxPortNumber, d.cnr);
    if (BaudFromList(txt, bp.BaudI) == 0) check.replace(bp.BaudI, d.BaudI);
    check(bp.fkt, 0, 2, d.fkt);
    check(bp.zykpt, kRuleCycle, d.zykpt);
    check(bp.zykchk, kRuleCycle, d.zykchk);
    check(bp.listnr, 0, 14, d.listnr);
    check(bp.pari, 0, 4, d.pari);
    check(bp.data, 5, 8, d.data);
    check(bp.stop, 1, 2, d.stop);
    check(bp.spik, 0, 1, d.spik);
    // The dialog's columns (sender, receiver 1, receiver 2) of pdm groups 0..2.
    constexpr int kColumnOfGroup[3] = {1, 0, 2};
    for (int g = 0; g < 3; ++g) {
        const int column = kColumnOfGroup[g];
        int32_t* v = bp.pdm[g];
        const int32_t* dv = d.pdm[g];
        check(v[0], kRulePdmBaud[column], dv[0]);
        check(v[1], 0, 10, dv[1]);          // modulation index
        check(v[2], 0, 2, dv[2]);           // Hamming index
        check(v[3], kRulePdmLockTime[column], dv[3]);
        check(v[4], 0, 1, dv[4]);           // lock-time flank
        check(v[5], kRulePdmTolerance[1], dv[5]);  // the sender's, unused, within the receivers' range
        check(v[6], kRulePdmDf[1], dv[6]);
    }
    for (int i = 0; i < 4; ++i) check(bp.stvh[i], 0, 1, d.stvh[i]);
    check(bp.spzt, kRuleDirectLockTime, d.spzt);
    check(bp.tv, 0, kMaxMs, d.tv);
    check(bp.tn, 0, kMaxMs, d.tn);
    check(bp.sverz, 0, kMaxMs, d.sverz);
    check(bp.rts, 0, 7, d.rts);
    if ((bp.paend & ~0xE0) != 0) check.replace(bp.paend, d.paend);  // DCD, DSR, CTS only
    if (!StationsValid(bp.st)) check.replace(bp.st, d.st);
    return check.replaced();
}

void TakeStoredParameters(Program& p) {
    MakeSafe(p.ap);
    MakeSafe(p.com1.bp, 1, p.av.TxtList);
    MakeSafe(p.com2.bp, 2, p.av.TxtList);
    for (T_ComVar* c : {&p.com1, &p.com2}) {
        c->bp.baud = BaudFromList(p.av.TxtList, c->bp.BaudI);
        InitChannel(p, *c);
    }
    NormaliseFilter(p.ap.aflt);
    NormaliseFilter(p.ap.lflt);
}

}  // namespace vt8
