#pragma once
// Every catalogue text the program asks for, with the role it plays there.
// A catalogue file is complete when each entry below finds a fitting text;
// catalogue_files_test.cpp checks both shipped languages against this table.
//
// List entries stand for their label; the count text and the items that
// follow it are checked through the label. Numbers missing here are unused.

namespace vt8::test {

enum class Role {
    Text,            // shown as it stands; not empty
    MayBeEmpty,      // must exist, may be empty
    Format,          // detail: argument kinds in order (i integer, f floating, s string)
    List,            // label n, item count n + 1, items from n + 2; detail: the count
    BaudList,        // a List whose items are baud rates in bit/s
    CommaText,       // items separated by commas or blanks; detail: how many
    Count,           // an integer the program reads; detail: its value
    Chars,           // characters taken one by one; detail: how many at least
    FileName,        // part of a file name or an extension
    Filter,          // file dialog filter: description|pattern pairs
    GridColumn,      // status grid column: width in pixels[,heading]
    TypeCodes,       // two rows of four two-letter type codes
    FontSizes,       // font sizes, each starting a block of 6 characters; detail: how many
    TypeName,        // name of type n - 50; characters 2..5 are its type code
    TypeDefinition,  // default row of type n - 300
};

// Texts first..last all play the same role.
struct CatalogueEntry {
    int first;
    int last;
    Role role;
    const char* detail;
};

inline constexpr CatalogueEntry kCatalogueInventory[] = {
    // characters, bit characters, header field marks of the decoded line
    {0, 0, Role::MayBeEmpty, ""},
    {1, 1, Role::Text, ""},
    {25, 25, Role::Chars, "1"},
    {27, 27, Role::Chars, "2"},
    {28, 28, Role::Chars, "5"},
    {29, 29, Role::Chars, "6"},
    {30, 33, Role::Text, ""},
    {35, 38, Role::Text, ""},
    {45, 46, Role::Text, ""},
    // telegram type list, type names (characters 2..5 are the type code)
    {48, 48, Role::Text, ""},
    {49, 49, Role::Count, "77"},
    {50, 126, Role::TypeName, ""},
    // free payload types 77..79
    {127, 129, Role::Text, ""},
    // send telegram and send list editors: labels, hints, table status texts
    {140, 140, Role::Text, ""},
    {142, 143, Role::Text, ""},
    {145, 148, Role::Text, ""},
    {149, 149, Role::List, "4"},
    {155, 159, Role::Text, ""},
    {161, 172, Role::Text, ""},
    {174, 176, Role::Text, ""},
    // column heading of the views
    {178, 178, Role::Text, ""},
    // general parameters dialog
    {180, 180, Role::Text, ""},
    {182, 182, Role::List, "5"},
    {194, 195, Role::Text, ""},
    {197, 198, Role::Text, ""},
    {200, 201, Role::Text, ""},
    {203, 203, Role::List, "2"},
    {208, 208, Role::Text, ""},
    // decoded lines, trigger fields, short telegram codes and the data request list
    {210, 210, Role::Text, ""},
    {212, 212, Role::List, "2"},
    {217, 217, Role::List, "2"},
    {222, 222, Role::List, "2"},
    {227, 227, Role::Text, ""},
    {230, 231, Role::Text, ""},
    {233, 233, Role::List, "4"},
    {240, 247, Role::Text, ""},
    {249, 249, Role::Text, ""},
    {251, 267, Role::Text, ""},
    // type picker, impulse records, type codes, shift list
    {269, 269, Role::Text, ""},
    {271, 271, Role::Text, ""},
    {273, 273, Role::Text, ""},
    {275, 275, Role::List, "2"},
    {280, 280, Role::Format, "f"},
    {281, 281, Role::Format, "f"},
    {282, 282, Role::Format, "f"},
    {283, 283, Role::Format, "f"},
    {284, 284, Role::Format, "f"},
    {286, 287, Role::Text, ""},
    {290, 290, Role::TypeCodes, ""},
    {292, 292, Role::List, "3"},
    // type definition strings: data kind (1), Lg (3..4), tel. no. (6..10), B1..B9 from 14
    {300, 379, Role::TypeDefinition, ""},
    // view status text, log heading block, print page heading
    {405, 405, Role::Text, ""},
    {407, 415, Role::Text, ""},
    {421, 422, Role::Text, ""},
    {425, 425, Role::Text, ""},
    {427, 429, Role::Text, ""},
    // status texts 432 + status (48 and 49 take the port number)
    {432, 479, Role::Text, ""},
    {480, 480, Role::Format, "i"},
    {481, 481, Role::Format, "i"},
    {482, 492, Role::Text, ""},
    // sender field, port record counts, caption, menus of the main window
    {493, 496, Role::Text, ""},
    {497, 497, Role::Format, "sff"},
    {499, 499, Role::Text, ""},
    {502, 502, Role::Text, ""},
    {504, 510, Role::Text, ""},
    {514, 518, Role::Text, ""},
    {523, 543, Role::Text, ""},
    {548, 558, Role::Text, ""},
    // emulator and port dialogs; decoded telegram formats 570..583
    {559, 560, Role::Text, ""},
    {562, 569, Role::Text, ""},
    {570, 570, Role::Format, "iii"},
    {572, 572, Role::Text, ""},
    {573, 573, Role::Format, "iiii"},
    {574, 574, Role::Text, ""},
    {575, 575, Role::Format, "iiiiii"},
    {576, 576, Role::Format, "if"},
    {578, 578, Role::Format, "iiii"},
    {579, 579, Role::Text, ""},
    {581, 581, Role::Format, "ii"},
    {583, 583, Role::Format, "iiiiii"},
    {585, 585, Role::Text, ""},
    {600, 601, Role::Text, ""},
    {603, 604, Role::Text, ""},
    {609, 609, Role::List, "2"},
    {619, 622, Role::Text, ""},
    {626, 627, Role::Text, ""},
    {629, 632, Role::Text, ""},
    // port dialogs, baud list, common buttons, filter menu and dialog
    {652, 653, Role::Text, ""},
    {655, 655, Role::BaudList, "14"},
    {671, 671, Role::List, "0"},
    {673, 679, Role::Text, ""},
    {683, 687, Role::Text, ""},
    {689, 693, Role::Text, ""},
    {694, 694, Role::List, "3"},
    {699, 699, Role::List, "3"},
    {704, 712, Role::Text, ""},
    // line interface parameters, filter files, editor fields, triggers, notices
    {717, 717, Role::List, "0"},
    {720, 721, Role::Text, ""},
    {723, 723, Role::List, "11"},
    {737, 737, Role::List, "3"},
    {744, 744, Role::List, "2"},
    {749, 749, Role::List, "2"},
    {754, 755, Role::Text, ""},
    {757, 758, Role::Text, ""},
    {760, 761, Role::Text, ""},
    {763, 764, Role::Text, ""},
    {765, 765, Role::Filter, ""},
    {766, 766, Role::FileName, ""},
    {794, 795, Role::Text, ""},
    {801, 803, Role::Text, ""},
    {820, 820, Role::Format, "s"},
    {823, 823, Role::Text, ""},
    {826, 826, Role::Text, ""},
    {830, 833, Role::Text, ""},
    {851, 854, Role::Text, ""},
    {856, 856, Role::List, "5"},
    {864, 868, Role::Text, ""},
    {870, 870, Role::Text, ""},
    {874, 874, Role::Text, ""},
    {876, 876, Role::Text, ""},
    {878, 878, Role::CommaText, "2"},
    {879, 879, Role::CommaText, "4"},
    {880, 880, Role::CommaText, "4"},
    // channel function, line settings, modem lines, languages, status grid of the interface modes
    {884, 884, Role::List, "3"},
    {891, 891, Role::List, "5"},
    {899, 899, Role::List, "4"},
    {906, 906, Role::List, "2"},
    {917, 921, Role::Text, ""},
    {922, 922, Role::CommaText, "3"},
    {927, 928, Role::Text, ""},
    {934, 935, Role::Text, ""},
    {940, 942, Role::Text, ""},
    {943, 953, Role::GridColumn, ""},
    // programming device and station parameters
    {957, 966, Role::Text, ""},
    {970, 970, Role::Filter, ""},
    {971, 971, Role::Filter, ""},
    {976, 976, Role::Text, ""},
    {978, 983, Role::Text, ""},
    {984, 984, Role::Format, "s"},
    {985, 988, Role::Text, ""},
    {990, 990, Role::Format, "is"},
    {991, 991, Role::Format, "is"},
    {993, 993, Role::Format, "is"},
    {994, 995, Role::Text, ""},
    {996, 996, Role::Format, "iii"},
    {997, 997, Role::Text, ""},
    {1001, 1001, Role::Text, ""},
    {1003, 1003, Role::Format, "iii"},
    {1004, 1008, Role::Text, ""},
    {1010, 1015, Role::Text, ""},
    {1016, 1016, Role::Format, "is"},
    {1017, 1017, Role::Format, "is"},
    {1018, 1022, Role::Text, ""},
    {1025, 1025, Role::Text, ""},
    {1028, 1028, Role::Text, ""},
    {1030, 1040, Role::Text, ""},
    {1041, 1041, Role::List, "3"},
    {1046, 1047, Role::Text, ""},
    {1048, 1048, Role::List, "2"},
    {1052, 1058, Role::Text, ""},
    {1060, 1060, Role::Text, ""},
    {1063, 1067, Role::Text, ""},
    // colour dialog, port record details, file names, status bar, export heading, directions
    {1080, 1081, Role::Text, ""},
    {1082, 1082, Role::FontSizes, "9"},
    {1083, 1093, Role::Text, ""},
    {1095, 1113, Role::Text, ""},
    {1123, 1128, Role::Text, ""},
    {1131, 1132, Role::FileName, ""},
    {1134, 1134, Role::Format, "s"},
    {1137, 1137, Role::Text, ""},
    {1139, 1140, Role::Text, ""},
    {1142, 1143, Role::Text, ""},
    {1145, 1146, Role::Text, ""},
    {1148, 1149, Role::Text, ""},
    {1151, 1152, Role::Text, ""},
    {1154, 1157, Role::Text, ""},
    {1159, 1161, Role::Text, ""},
    {1163, 1163, Role::Text, ""},
    {1165, 1165, Role::Text, ""},
    {1170, 1171, Role::Text, ""},
    {1172, 1172, Role::Chars, "1"},
    {1173, 1173, Role::Text, ""},
    {1175, 1179, Role::Text, ""},
    {1181, 1182, Role::Text, ""},
    // editor captions, log and send definition files, notices, options
    {1187, 1192, Role::Text, ""},
    {1194, 1196, Role::Text, ""},
    {1197, 1197, Role::FileName, ""},
    {1198, 1198, Role::Filter, ""},
    {1199, 1200, Role::FileName, ""},
    {1201, 1204, Role::Text, ""},
    {1205, 1205, Role::Format, "s"},
    {1206, 1207, Role::Text, ""},
    {1208, 1208, Role::Format, "i"},
    {1209, 1209, Role::Text, ""},
    {1212, 1213, Role::Text, ""},
    {1215, 1219, Role::Text, ""},
    {1220, 1220, Role::FileName, ""},
    {1221, 1221, Role::Filter, ""},
    {1222, 1223, Role::FileName, ""},
    {1231, 1231, Role::Text, ""},
    {1232, 1232, Role::Count, "14"},
    {1233, 1246, Role::Text, ""},
    // terminal, list table, direct-mode status grid, link test, print dialog, about window, RTS functions
    {1252, 1252, Role::Text, ""},
    {1271, 1277, Role::Text, ""},
    {1279, 1281, Role::Text, ""},
    {1282, 1292, Role::GridColumn, ""},
    {1294, 1295, Role::Text, ""},
    {1296, 1296, Role::Count, "9"},
    {1297, 1305, Role::Text, ""},
    {1310, 1310, Role::Text, ""},
    {1312, 1313, Role::Text, ""},
    {1314, 1314, Role::CommaText, "3"},
    {1315, 1320, Role::Text, ""},
    {1323, 1326, Role::Text, ""},
    {1328, 1328, Role::Text, ""},
    {1337, 1337, Role::List, "8"},
    // file menu, element text files, telegram and list files
    {1350, 1361, Role::Text, ""},
    {1365, 1366, Role::Text, ""},
    {1367, 1367, Role::FileName, ""},
    {1368, 1368, Role::Filter, ""},
    {1370, 1371, Role::FileName, ""},
    {1372, 1372, Role::Format, "si"},
    {1373, 1373, Role::Text, ""},
    {1377, 1378, Role::Text, ""},
    {1379, 1379, Role::Filter, ""},
    {1380, 1383, Role::Text, ""},
};

}  // namespace vt8::test
