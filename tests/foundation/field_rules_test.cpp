// The checker of the entry field rules, with the catalogue the program ships:
// what each kind of field takes, the value read, and the error text of a
// refusal in both languages.
#include "core/foundation/field_rules.h"

#include <gtest/gtest.h>

#include "core/foundation/text_format.h"

namespace vt8 {
namespace {

// Each test starts with the catalogue for language 1 loaded into av.TxtList, and with station
// limits 1 to 127, broadcast number 0, prefix '$' and bit characters '0' and '1'.
class FieldRules : public ::testing::Test {
protected:
    FieldRules() {
        Load(1);
        av.globst = 0;
        av.mskst = 127;
        av.khex = '$';
        av.bitz[0] = '0';
        av.bitz[1] = '1';
    }
    void Load(int language) {
        // Language 0 loads the .ger catalogue and any other value loads .usa. The assertion stops
        // the test if the file cannot be read.
        const std::string file = std::string(VANTOR8_SOURCE_DIR) + "/catalogue/Vt8Text." + (language ? "usa" : "ger");
        ASSERT_TRUE(LoadCatalogueFile(file, av.TxtList).ok);
    }
    T_AllgVar av;
};

// The two numbers after the kind are the lowest and highest allowed values. For Tenths they count
// tenths, so kModulation allows 2.2 to 3.0 as stored values 22 to 30. Stations and Text rules have
// 0, 0.
constexpr FieldRule kMinutes{"sfMin", EntryKind::Integer, 0, 257, 3};
constexpr FieldRule kBaud{"sfBaud", EntryKind::Integer, 25, 2400, 4};
constexpr FieldRule kModulation{"sfMv", EntryKind::Tenths, 22, 30, 3};
constexpr FieldRule kTime{"sfKUeb", EntryKind::Tenths, 1, 256, 4};
constexpr FieldRule kByte{"sfB1", EntryKind::Byte, 0, 255, 8};
constexpr FieldRule kStatus{"sfSByte", EntryKind::Binary, 0, 255, 8};
constexpr FieldRule kStations{"sfStNr", EntryKind::Stations, 0, 0, 80};
constexpr FieldRule kName{"sfBez", EntryKind::Text, 0, 0, 27};

TEST_F(FieldRules, EachKindTakesWhatItsFieldMayHoldAndNothingElse) {
    struct Case {
        const FieldRule& rule;
        const char* text;
        bool ok;
        int32_t value;
    };
    // Tenths accept '.' or ',', and a whole number such as "3" means 3.0. More than one decimal is
    // refused. Byte accepts decimal, a '$' value, or a bit string, and an empty text counts as 0.
    // Binary takes only bit characters and refuses an empty text or more than eight bits. For
    // Stations the value is the number of stations read.
    const Case cases[] = {
        {kMinutes, "0", true, 0},         {kMinutes, "257", true, 257},    {kMinutes, " 12 ", true, 12},
        {kMinutes, "258", false, 0},      {kMinutes, "-1", false, 0},      {kMinutes, "xyz", false, 0},
        {kMinutes, "", false, 0},         {kMinutes, "$10", true, 16},     {kBaud, "24", false, 0},
        {kBaud, "2400", true, 2400},      {kModulation, "2.2", true, 22},  {kModulation, "3,0", true, 30},
        {kModulation, "3", true, 30},     {kModulation, "2.1", false, 0},  {kModulation, "3.04", false, 0},
        {kModulation, "two", false, 0},   {kTime, "25.6", true, 256},      {kTime, "0.1", true, 1},
        {kTime, "0", false, 0},           {kTime, "25.7", false, 0},       {kByte, "255", true, 255},
        {kByte, "256", false, 0},         {kByte, "xyz", false, 0},        {kByte, "", true, 0},
        {kByte, "10110011", true, 0xB3},  {kByte, "$FF", true, 255},       {kByte, "I.I", true, 5},
        {kStatus, "101", true, 5},        {kStatus, "102", false, 0},      {kStatus, "", false, 0},
        {kStatus, "100000000", false, 0}, {kStations, "3 5", true, 2},     {kStations, "3 0 5", false, 0},
        {kStations, "3 200", false, 0},   {kStations, "$7F", true, 1},     {kName, "any text", true, 0},
    };
    for (const Case& c : cases) {
        const EntryCheck r = CheckEntry(av, c.rule, c.text);
        EXPECT_EQ(r.ok, c.ok) << c.rule.name << " \"" << c.text << "\"";
        if (c.ok) {
            EXPECT_EQ(r.value, c.value) << c.rule.name << " \"" << c.text << "\"";
        }
        // An error text is produced exactly when the entry is refused.
        EXPECT_EQ(r.error.empty(), c.ok) << c.rule.name << " \"" << c.text << "\"";
    }
    // The overload that gets only the text list has no station limits, so it refuses a station
    // entry even when the entry is valid.
    EXPECT_FALSE(CheckEntry(av.TxtList, kStations, "3").ok) << "stations need the program's limits";
}

TEST_F(FieldRules, ARefusalSaysWhatTheFieldTakesInTheWindowsLanguage) {
    // The message is built from the rule's range, and Tenths bounds are written with a decimal
    // point.
    EXPECT_EQ(CheckEntry(av, kMinutes, "258").error, "Value not allowed. Please enter a value from 0 to 257.");
    EXPECT_EQ(CheckEntry(av, kModulation, "2.1").error, "Value not allowed. Please enter a value from 2.2 to 3.0.");
    EXPECT_EQ(CheckEntry(av, kStations, "0").error,
              "Value not allowed. Please enter up to 15 station numbers from 1 to 127, separated by blanks.");
    // For Byte and Binary fields, CheckEntry gives the same error text that EntryError builds from
    // the rule alone.
    for (const FieldRule* r : {&kByte, &kStatus})
        EXPECT_EQ(CheckEntry(av, *r, "2x").error, EntryError(av.TxtList, *r));
    // After the German catalogue is loaded, the same refusals give the German texts.
    Load(0);
    EXPECT_EQ(CheckEntry(av, kBaud, "2401").error, "Wert nicht zulässig. Bitte einen Wert von 25 bis 2400 eingeben.");
    EXPECT_EQ(CheckEntry(av, kStatus, "102").error, "Wert nicht zulässig. Bitte 1 bis 8 Bits (0 oder 1) eingeben.");
}

TEST_F(FieldRules, StoredValuesAreShownAsTheFieldWritesThem) {
    // RuleText turns a stored value back into field text: tenths with a point, Byte as eight bits,
    // and integers in decimal.
    EXPECT_EQ(RuleText(av, kModulation, 22), "2.2");
    EXPECT_EQ(RuleText(av, kTime, 256), "25.6");
    EXPECT_EQ(RuleText(av, kByte, 0xB3), "10110011");
    EXPECT_EQ(RuleText(av, kMinutes, 17), "17");
    for (int32_t v : {22, 30}) EXPECT_TRUE(RuleAllows(kModulation, v));
    for (int32_t v : {21, 31}) EXPECT_FALSE(RuleAllows(kModulation, v));
    for (int32_t v : {0, 255}) EXPECT_TRUE(RuleAllows(kByte, v));
    EXPECT_FALSE(RuleAllows(kByte, 256));
    constexpr FieldRule table[] = {kMinutes, kByte};
    // FindRule finds a rule by name and returns a pointer into the table, or nullptr if no rule
    // has that name.
    EXPECT_EQ(FindRule(table, "sfB1"), &table[1]);
    EXPECT_EQ(FindRule(table, "sfB2"), nullptr);
}

}  // namespace
}  // namespace vt8
