-- Wireshark dissector for the captures `vantor8-cli export LOG --pcap OUT.pcap`
-- writes: link type 250, a serial line with a 12-byte event header (time
-- stamp, event, control lines, footer) in front of each frame. Received
-- frames are receive events, sent frames transmit events, frames that came
-- with a line error framing-error events.
--
-- The capture holds the frame bytes only, so what the log kept beside them
-- (the status, the channel of a frame in direct mode) is worked out again
-- from the bytes as the receiver checks them. Checks that depend on the
-- emulator's state (sequence numbers, the station list) cannot be redone.
--
-- Use:   tshark -X lua_script:vantor8.lua -r capture.pcap
-- or copy this file to ~/.local/lib/wireshark/plugins/ for Wireshark.
-- Fields: vantor8.direction, vantor8.status, vantor8.station, vantor8.type,
-- vantor8.tnr, vantor8.seq, ... (Analyze > Display Filter Expression).

local vantor8 = Proto("vantor8", "Vantor8 8-FW")

local STATUS_SOUND = 40

-- Status texts, as the program shows them; codes it does not name are the
-- line interface's own.
local status_names = {
    [1] = "Line error outside a frame", [2] = "Line interface error 2",
    [3] = "Line interface error 3", [4] = "Line interface error 4",
    [5] = "Bytes without start character", [6] = "Second start character wrong",
    [7] = "Length bytes differ", [8] = "Frame length wrong", [9] = "Line interface error 9",
    [10] = "End character 16h missing", [11] = "Line interface error 11",
    [12] = "Line interface reports error 12", [13] = "Line interface error 13",
    [14] = "Line interface error 14", [15] = "Line interface error 15",
    [16] = "Line interface error 16", [17] = "Line interface error 17",
    [18] = "Line interface error 18", [19] = "Line interface error 19",
    [20] = "Sequence number (Tfk) not acceptable", [21] = "Not sent (link test)",
    [22] = "Tfk in acknowledgement 513 outside 1..30", [23] = "Line interface error 23",
    [24] = "Line error inside the frame", [25] = "Bit count wrong (error 12)",
    [26] = "Bit or byte count wrong", [27] = "Check bits wrong", [28] = "Checksum wrong",
    [29] = "Data kind not plausible", [30] = "Short telegram to all stations in polling traffic",
    [31] = "Station not in the station list", [32] = "Short telegram code not allowed",
    [33] = "Line interface error 33", [34] = "No answer from the line interface",
    [35] = "Answer to cyclic link check missing", [36] = "Line interface error 36",
    [37] = "Repetition", [38] = "Line interface error 38", [39] = "Line interface error 39",
    [40] = "ok", [41] = "Line interface error 41",
    [42] = "Station not in the station list (outstation, polling)",
    [44] = "Tfk far out of order (same as last repetition request)",
    [45] = "Line interface error 45", [46] = "Cyclic link check refused (link test)",
    [47] = "Line interface error 47", [51] = "Bit telegram sent", [52] = "File block accepted",
    [53] = "Line interface parameters", [54] = "Message", [55] = "File block sent",
    [56] = "Impulse sequence sent", [57] = "Line interface error 57",
    [58] = "Line interface error 58", [59] = "Line interface error 59",
    [60] = "Line interface error 60", [61] = "Sender",
    [62] = "Sender 1 (channel 1) or 2 (channel 2)", [63] = "Line interface error 63",
    [64] = "Line interface error 64",
}
for s = 65, 255 do status_names[s] = "Line interface error " .. s end

-- Telegram types by type index 0..75: code and name.
local type_names = {
    "DS01 Data A, 36 bit",
    "DS02 Data B, 36 bit",
    "DS03 Indications 9 bit",
    "DS04 Indications 36 bit",
    "DS05 Indications 72 bit",
    "DS6A Indications with time",
    "DS6B Indications with time in ms",
    "DS07 Measured value 8 bit",
    "DS08 Measured values 4 x 8 bit",
    "DS09 Measured values 8 x 8 bit",
    "DS10 Measured values 2 x 11 bit",
    "DS11 Measured values 4 x 11 bit",
    "DS12 Data 72 bit",
    "DS13 Indications with time (int)",
    "DS14 Values 4 x 6 bit with status",
    "DS15 Counter value BCD",
    "DS16 Counter value binary",
    "DS17 Measured values 4 x 11 bit + second",
    "DU01 Command with parity",
    "DU02 Measured value 8 bit, no Tfk",
    "DU03 Measured values 4 x 8 bit, no Tfk",
    "DU04 Measured values 8 x 8 bit, no Tfk",
    "DU05 Indications 9 bit, no Tfk",
    "DU06 Data 16 bit, no Tfk",
    "DU07 Data 36 bit, no Tfk",
    "OS01 Cyclic link check with Tfk",
    "OS02 Org. tel. 515, 36 bit",
    "OS03 Org. tel. 515, 72 bit",
    "OS04 Command feedback (767)",
    "OS05 Org. tel. 768 with Tfk",
    "OS06 Org. tel. 769 with Tfk",
    "OS07 Time 10 ms with Tfk (770)",
    "OS08 Time 10 ms, 36 bit, Tfk (770)",
    "OS09 Date and time with Tfk",
    "OS10 Org. tel. 772 with Tfk",
    "OS11 Org. tel. 773 with Tfk",
    "OS12 Org. tel. 780 with Tfk",
    "OS13 Restart report (781)",
    "OS14 Org. tel. 782 with Tfk",
    "OS15 Org. tel. 1012 with Tfk",
    "OS16 Station list 1016",
    "OS17 Station list 1020",
    "OS18 Org. tel. 1022 with Tfk",
    "OS19 Org. tel. 1023 with Tfk",
    "OS20 Short telegram / other org.",
    "OU01 Cyclic link check (512)",
    "OU02 Ack./repetition request (513)",
    "OU03 Sequence reset (514)",
    "OU04 Org. tel. 519",
    "OU05 Org. tel. 520",
    "OU06 Org. tel. 521",
    "OU07 Org. tel. 522",
    "OU08 Org. tel. 523",
    "OU09 Org. tel. 524",
    "OU10 Org. tel. 525",
    "OU11 Org. tel. 526",
    "OU12 Org. tel. 530",
    "OU13 Org. tel. 531",
    "OU14 Org. tel. 768",
    "OU15 Org. tel. 769",
    "OU16 Time 10 ms (770)",
    "OU17 Time 10 ms, 36 bit (770)",
    "OU18 Date and time",
    "OU19 Org. tel. 36 bit (Lg 5)",
    "OU20 Org. tel. 772",
    "OU21 Org. tel. 773",
    "OU22 Org. tel. 779",
    "OU23 Org. tel. 780",
    "OU24 Restart report, short (781)",
    "OU25 Org. tel. 790",
    "OU26 Org. tel. 791",
    "OU27 Org. tel. 792",
    "OU28 Org. tel. 793",
    "OU29 Org. tel. 794",
    "OU30 Org. tel. 795",
    "OU31 Org. tel. 796",
}

local event_names = {
    [0] = "Status change", [1] = "Transmit", [2] = "Receive", [3] = "Transmit end",
    [4] = "Receive end", [5] = "Capture data lost", [6] = "Capture complete",
    [7] = "Framing error", [8] = "Parity error", [9] = "Break", [10] = "Overrun",
}
local EVENT_TRANSMIT = 1
local function is_line_error(event) return event >= 7 and event <= 10 end

local kind_names = { [0] = "org", [1] = "spo", [2] = "cyc", [3] = "int" }
local short_code_names = { [0] = "General interrogation", [1] = "Station scan" }
for code = 2, 15 do short_code_names[code] = "Data request " .. (code - 1) end
local interface_types = {
    [0] = "Text", [1] = "Parameters", [2] = "Telegram", [3] = "Impulse sequence",
    [5] = "File block accepted", [6] = "Empty report", [7] = "File block",
}

-- Per length class: data bytes, information bits with the station byte,
-- and bytes of a direct-mode telegram after the station byte position.
local data_bytes = { [0] = 2, 1, 2, 2, 5, 5, 9, 9 }
local info_bits = { [0] = 49, 49, 41, 41, 69, 69, 105, 105 }
local direct_bytes = { [0] = 6, 6, 6, 6, 9, 9, 13, 13 }

local f = vantor8.fields
f.event = ProtoField.uint8("vantor8.event", "Line event", base.DEC, event_names)
f.direction = ProtoField.string("vantor8.direction", "Direction")
f.sent = ProtoField.bool("vantor8.sent", "Sent")
f.interface = ProtoField.bool("vantor8.interface", "Line interface mode (0 or 1)")
f.status = ProtoField.uint8("vantor8.status", "Status", base.DEC, status_names)
f.sound = ProtoField.bool("vantor8.sound", "Sound")
f.length = ProtoField.uint8("vantor8.frame.length", "Length byte")
f.checksum = ProtoField.uint8("vantor8.frame.checksum", "Checksum", base.HEX)
f.if_type = ProtoField.uint8("vantor8.if.type", "Interface frame type", base.DEC, interface_types)
f.if_dir = ProtoField.uint8("vantor8.if.dir", "Interface direction")
f.if_error = ProtoField.uint8("vantor8.if.error", "Interface error code")
f.if_count = ProtoField.uint8("vantor8.if.count", "Interface count (bits, bytes or values)")
f.station = ProtoField.uint8("vantor8.station", "Station", base.DEC, nil, 0x7F)
f.station_flag = ProtoField.uint8("vantor8.station_flag", "Station flag (Tge)", base.DEC, nil, 0x80)
f.seq = ProtoField.uint8("vantor8.seq", "Sequence number (Tfk)", base.DEC, nil, 0x1F)
f.ack = ProtoField.uint8("vantor8.ack", "Acknowledgement flag (Ueb)", base.DEC, nil, 0x20)
f.kind = ProtoField.uint8("vantor8.kind", "Data kind (Da)", base.DEC, kind_names, 0xC0)
f.tnr = ProtoField.uint16("vantor8.tnr", "Telegram number")
f.length_class = ProtoField.uint8("vantor8.length_class", "Length class (Lg)", base.DEC, nil, 0x1C)
f.sys = ProtoField.uint8("vantor8.sys", "System field (Sys)", base.DEC, nil, 0xE0)
f.short_code = ProtoField.uint8("vantor8.short_code", "Short telegram code", base.DEC, short_code_names)
f.type = ProtoField.string("vantor8.type", "Type")
f.type_name = ProtoField.string("vantor8.type_name", "Type name")
f.data = ProtoField.bytes("vantor8.data", "Data bytes")
f.hd = ProtoField.uint8("vantor8.hd", "Hamming distance")
f.check_bits = ProtoField.uint16("vantor8.check_bits", "Check bits", base.HEX)
f.text = ProtoField.string("vantor8.text", "Text")
f.impulse = ProtoField.uint16("vantor8.impulse", "Impulse value")
f.bytes = ProtoField.bytes("vantor8.bytes", "Bytes")

local defect = ProtoExpert.new("vantor8.defect", "Defective frame", expert.group.MALFORMED, expert.severity.WARN)
vantor8.experts = { defect }

vantor8.prefs.mode = Pref.enum("Protocol mode", 0, "The line's protocol mode; automatic tells them by the frames",
    { { 1, "automatic", 0 }, { 2, "line interface (modes 0 and 1)", 1 }, { 3, "direct (mode 2)", 2 } }, false)
vantor8.prefs.station_byte = Pref.bool("Station byte", true, "Telegrams carry the station byte")
vantor8.prefs.ueb17 = Pref.bool("Types OS18/DS17", false,
    "Length classes 6 and 7 with a sequence number are type 18 (the general option)")

-- Plain arithmetic rather than a bit library: Wireshark's Lua version varies.
local function bit(v, i) return math.floor(v / 2 ^ i) % 2 end
local function bits(v, first, count) return math.floor(v / 2 ^ first) % 2 ^ count end
local function bxor(a, b)
    local r, p = 0, 1
    while a > 0 or b > 0 do
        local x, y = a % 2, b % 2
        if x ~= y then r = r + p end
        a, b, p = (a - x) / 2, (b - y) / 2, p * 2
    end
    return r
end

-- The type index 0..75 of a telegram header, or -1.
local function type_index(da, sl, tnr, tfk, ueb17)
    local k = 0
    if da == 0 and tfk == 0 then
        local t = ({
            [0] = { [512] = 1, [519] = 4, [520] = 5, [768] = 14, [769] = 15, [770] = 16, [780] = 23 },
            [2] = { [513] = 2, [514] = 3, [519] = 4, [521] = 6, [524] = 9, [525] = 10, [526] = 11,
                    [530] = 12, [531] = 13, [772] = 20, [779] = 22, [781] = 24 },
            [4] = { [522] = 7, [523] = 8, [770] = 17, [773] = 21 },
        })[sl]
        if t then k = t[tnr] or 0 end
        if sl == 0 and tnr >= 790 and tnr <= 796 then k = tnr - 765 end
        if sl == 5 then k = 19 elseif sl == 6 then k = 18 end
        return 44 + k
    elseif da == 0 then
        if sl == 5 then return 5 end
        if sl == 6 and tnr < 512 then return 6 end
        local t = ({
            [0] = { [512] = 1, [768] = 5, [769] = 6, [770] = 7 },
            [2] = { [772] = 10, [1022] = 18, [1023] = 19 },
            [4] = { [515] = 2, [767] = 4, [770] = 8, [773] = 11, [781] = 13, [1012] = 15, [1016] = 16, [1020] = 17 },
            [6] = { [515] = 3, [770] = 9, [780] = 12, [782] = 14 },
        })[sl]
        if t then k = t[tnr] or 0 end
        return 24 + k
    elseif tfk == 0 then
        k = ({ [0] = tnr < 256 and 1 or 6, [2] = 5, [3] = 2, [4] = 7, [5] = 3, [7] = 4 })[sl] or 0
        return 17 + k
    end
    if sl == 2 then k = 3
    elseif sl == 3 then k = 8
    elseif sl == 4 then
        if tnr < 512 then k = 4
        elseif tnr == 1016 and da == 3 then return 40
        elseif tnr == 1020 and da == 3 then return 41
        else k = 11 end
    elseif sl == 5 then k = tnr < 512 and 6 or 9
    elseif sl == 6 then k = tnr < 512 and 5 or (ueb17 and 18 or 12)
    elseif sl == 7 then k = ueb17 and 18 or 10 end
    return k - 1
end

-- The check word over the first n bits (least significant bit of each byte
-- first) for Hamming distance 2, 4 or 6.
local function check_word(bit_at, n, hd)
    local w, col = 0, (hd == 4 and 738 or 45620)
    if hd == 2 then w = 3 end
    for i = 0, n - 1 do
        if bit_at(i) == 1 then
            if hd == 2 then w = bxor(w, i % 2 == 0 and 1 or 2) else w = bxor(w, col) end
        end
        if hd == 4 then
            col = bit(col, 1) == 1 and bxor(math.floor(col / 2), 685) or math.floor(col / 2)
        elseif hd == 6 then
            col = bit(col, 0) == 1 and bxor(math.floor(col / 2), 42837) or math.floor(col / 2)
        end
    end
    return w
end

local hd_of_check_bits = { [2] = 2, [10] = 4, [16] = 6 }

-- Which mode a frame looks like: "interface", "direct" or nil when it does
-- not tell.
local function frame_mode(b, n, ofs)
    if n >= 1 and b(0) == 0x10 then return n == 5 and "direct" or nil end
    if n < 8 or b(0) ~= 0x68 then return nil end
    local typ, ger, dlg = b(4), b(5), b(7)
    -- The interface header's count: bits of a telegram, 16-bit values of
    -- impulses, bytes of anything else.
    local interface
    if typ == 2 then
        interface = ger >= 1 and ger <= 3 and dlg % 2 == 1 and n == 8 + math.ceil(dlg / 8) + 2
    elseif typ == 3 then
        interface = n == 10 + 2 * dlg
    else
        interface = interface_types[typ] ~= nil and n == 10 + dlg
    end
    local direct = n == 8 or n - 6 - ofs == direct_bytes[bits(b(4 + ofs + 3), 2, 3)]
    if interface and not direct then return "interface" end
    if direct and not interface then return "direct" end
    return nil
end

local mode_of_frame = {}     -- frame number -> "interface" or "direct", from the first pass
local last_mode = "direct"

-- The status the receiver gives the frame's bytes (framing only).
local function framing_status(b, n, line_error)
    local first = b(0)
    if n == 0 or (first ~= 0x68 and first ~= 0x10) then return line_error and 1 or 5 end
    if first == 0x10 then
        if n ~= 5 then return 8 end
        if b(4) ~= 0x16 then return 10 end
        if (b(1) + b(2)) % 256 ~= b(3) then return 27 end
        return STATUS_SOUND
    end
    local s
    if n ~= b(1) + 6 then s = 8
    elseif b(1) ~= b(2) then s = 7
    elseif b(0) ~= b(3) then s = 6
    elseif b(n - 1) ~= 0x16 then s = 10
    else
        local sum = 0
        for i = 4, n - 3 do sum = (sum + b(i)) % 256 end
        s = sum == b(n - 2) and STATUS_SOUND or 28
    end
    -- A line error shows on a frame that was otherwise complete.
    if line_error and (s == 28 or s == STATUS_SOUND) then return 24 end
    return s
end

-- Modes 0 and 1: bit count and check bits of a telegram frame.
local function interface_telegram_status(r, b, n, status)
    local ninf, c
    if r.short then
        ninf, c = 11, 2
    else
        ninf = info_bits[r.sl] - (r.ofs == 0 and 0 or 8)
        c = r.dlg - ninf
    end
    r.hd = hd_of_check_bits[c]
    local held = math.max(0, n - 2 - 8)
    if r.dlg % 2 ~= 1 or not r.hd or (r.short and r.dlg ~= 13) or held * 8 < r.dlg then
        r.hd = nil
        return status == 12 and 25 or 26
    end
    if status == 12 then return status end
    local function bit_at(i) return bit(b(8 + math.floor(i / 8)), i % 8) end
    local w = check_word(bit_at, ninf, r.hd)
    r.check_word, r.check_count = 0, c
    for k = 0, c - 1 do
        local got = bit_at(ninf + k)
        r.check_word = r.check_word * 2 + got
        if got ~= bit(w, c - 1 - k) then return 27 end
    end
    return status
end

-- Station (global station with a code) and data kind checks of a sound telegram.
local function plausibility_status(r, status)
    if status ~= STATUS_SOUND then return status end
    if r.short then return (r.address == 0 and r.code ~= 0) and 32 or status end
    if r.seq == 0 and (r.da == 2 or r.da == 3) then return 29 end
    return status
end

-- Reads the telegram header at user byte u (the station byte's place).
local function read_header(r, b, n, u)
    local hdr = r.interface and 8 or 4
    if r.fixed then
        r.short, r.station_at = true, 1
    elseif n == hdr + 4 then
        r.short, r.station_at = true, hdr
    end
    if r.short then
        local s0, s1 = b(r.station_at), b(r.station_at + 1)
        -- A short telegram always addresses a station; the program files it
        -- under that station only when telegrams carry the station byte.
        r.address = s0 % 128
        if r.ofs == 0 then r.station = r.address end
        r.code = bit(s0, 7) + 2 * (s1 % 8)
        return
    end
    r.u = u
    if r.ofs == 0 then r.station = b(u) % 128 end
    local h1, h3 = b(u + 1), b(u + 3)
    r.seq, r.ack, r.da = h1 % 32, bit(h1, 5), bits(h1, 6, 2)
    r.tnr = b(u + 2) + 256 * (h3 % 4)
    r.sl, r.sys = bits(h3, 2, 3), bits(h3, 5, 3)
end

-- Everything known about one frame. b(i) reads payload byte i (0 beyond n).
local function analyse(b, n, event, number)
    local r = { event = event, sent = event == EVENT_TRANSMIT, line_error = is_line_error(event) }
    r.ofs = vantor8.prefs.station_byte and 0 or -1
    local mode = ({ [1] = "interface", [2] = "direct" })[vantor8.prefs.mode]
    if not mode then
        mode = mode_of_frame[number]
        if not mode then
            mode = frame_mode(b, n, r.ofs) or last_mode
            last_mode = mode
            mode_of_frame[number] = mode
        end
    end
    r.interface = mode == "interface"
    local first = n > 0 and b(0) or -1
    r.fixed = first == 0x10
    r.variable = first == 0x68
    r.framed = r.fixed or r.variable
    local status = framing_status(b, n, r.line_error)

    if r.interface then
        r.dir = r.sent and "S1" or "E1"
        if r.variable and n >= 8 then
            r.typ, r.ger, r.error, r.dlg = b(4), b(5), b(6), b(7)
            if status == STATUS_SOUND and not r.sent and r.ger >= 1 and r.ger <= 3 then
                r.dir = ({ "E1", "S1", "E2" })[r.ger]
            end
        end
        r.telegram = r.typ == 2
        if r.telegram then read_header(r, b, n, 8 + r.ofs) end
        if status == STATUS_SOUND and r.typ then
            if r.error ~= 0 then status = r.error end
            if r.telegram and r.sent then
                -- The program logs what it builds as sound; what it sends with
                -- a wrong bit count or wrong check bits is a bit telegram.
                if interface_telegram_status(r, b, n, status) ~= STATUS_SOUND then status = 51 end
            elseif r.telegram then
                status = plausibility_status(r, interface_telegram_status(r, b, n, status))
            elseif r.sent then
                status = ({ [1] = 53, [3] = 56, [7] = 55 })[r.typ] or status
            elseif r.typ == 0 then
                status = 54
            elseif r.typ == 1 and status == STATUS_SOUND then
                status = 53
            elseif r.typ == 5 and status == STATUS_SOUND then
                status = 52
            end
        end
    else
        r.dir = r.sent and "S" or "E"
        r.telegram = r.framed and n >= 5
        if r.telegram then read_header(r, b, n, 4 + r.ofs) end
        if r.sent and not r.framed then
            status = 51
        elseif status == STATUS_SOUND and r.telegram and not r.sent then
            if not r.short and n - 6 - r.ofs ~= direct_bytes[r.sl] then
                status = 26
            else
                status = plausibility_status(r, status)
            end
        end
    end
    r.status = status
    -- Types are named for telegrams the receiver could read, as the log view does.
    if r.telegram and not r.short and status > 26 then
        local i = type_index(r.da, r.sl, r.tnr, r.seq, vantor8.prefs.ueb17)
        if i >= 0 then r.type_index = i end
    end
    return r
end

local function type_code(i) return type_names[i + 1]:sub(1, 4) end

local function info_text(r, n)
    if n == 0 then return "Line event: " .. (event_names[r.event] or tostring(r.event)) end
    local s = r.dir .. "  "
    if r.telegram and r.short and r.address then
        if r.station then s = s .. string.format("station %d  ", r.station) end
        s = s .. string.format("short %d %s", r.code, short_code_names[r.code])
        -- A general interrogation of one station asks it for its pending data.
        if r.code == 0 and r.address ~= 0 then s = s .. " (reply: data pending)" end
        s = s .. "  "
    elseif r.telegram and r.tnr then
        if r.station then s = s .. string.format("station %d  ", r.station) end
        s = s .. string.format("tel %d  %s  Tfk %d  Lg %d  ", r.tnr, kind_names[r.da], r.seq, r.sl)
    elseif r.typ then
        s = s .. (interface_types[r.typ] or ("interface frame " .. r.typ)) .. "  "
    end
    s = s .. (status_names[r.status] or ("status " .. r.status))
    if r.type_index then s = s .. "  " .. type_names[r.type_index + 1] end
    if r.text then s = s .. ": " .. r.text end
    if not r.framed then s = s .. string.format("  (%d bytes)", n) end
    return s
end

local EVENT_HEADER = 12
local rtacser = Dissector.get("rtacser")

function vantor8.dissector(tvb, pinfo, tree)
    local total = tvb:len()
    if total < EVENT_HEADER then
        local t = tree:add(vantor8, tvb(), "Vantor8 8-FW (event header cut short)")
        t:add_proto_expert_info(defect, "The serial event header needs 12 bytes")
        return total
    end
    -- The event header as Wireshark's own serial-line dissector shows it.
    rtacser:call(tvb(0, EVENT_HEADER):tvb(), pinfo, tree)
    local n = total - EVENT_HEADER
    local payload = n > 0 and tvb(EVENT_HEADER, n) or nil
    local function b(i)
        if i < 0 or i >= n then return 0 end
        return payload(i, 1):uint()
    end
    local function range(at, count)
        if payload and at >= 0 and count > 0 and at + count <= n then return payload(at, count) end
        return nil
    end
    local event = tvb(8, 1):uint()
    local r = analyse(b, n, event, pinfo.number)

    pinfo.cols.protocol = "Vantor8"
    local t = tree:add(vantor8, payload or tvb(), "Vantor8 8-FW")
    t:add(f.event, tvb(8, 1))
    if n == 0 then
        pinfo.cols.info = info_text(r, n)
        return total
    end
    t:add(f.direction, r.dir)
    t:add(f.sent, r.sent)
    t:add(f.interface, r.interface)
    t:add(f.status, r.status)
    t:add(f.sound, r.status == STATUS_SOUND)
    if r.status ~= STATUS_SOUND and r.status < 41 then
        t:add_proto_expert_info(defect, status_names[r.status] or ("status " .. r.status))
    end
    if r.variable and n >= 4 then t:add(f.length, payload(1, 1)) end
    if r.typ then
        local h = t:add(payload(4, 4), "Interface header")
        h:add(f.if_type, payload(4, 1))
        h:add(f.if_dir, payload(5, 1))
        h:add(f.if_error, payload(6, 1))
        h:add(f.if_count, payload(7, 1))
    end
    if r.telegram and r.short and r.address then
        local at = r.station_at
        if range(at, 2) then
            if r.station then t:add(f.station, range(at, 1)) end
            t:add(f.short_code, range(at, 2), r.code)
        end
    elseif r.telegram and r.tnr then
        local u = r.u
        if r.station and range(u, 1) then
            t:add(f.station, range(u, 1))
            t:add(f.station_flag, range(u, 1))
        end
        if range(u + 1, 3) then
            t:add(f.kind, range(u + 1, 1))
            t:add(f.ack, range(u + 1, 1))
            t:add(f.seq, range(u + 1, 1))
            t:add(f.tnr, range(u + 2, 2), r.tnr)
            t:add(f.length_class, range(u + 3, 1))
            t:add(f.sys, range(u + 3, 1))
        end
        if r.type_index then
            t:add(f.type, type_code(r.type_index))
            t:add(f.type_name, type_names[r.type_index + 1])
        end
        -- The data bytes the length class names, as far as the frame holds them.
        local count = math.min(data_bytes[r.sl], n - 2 - (u + 4))
        if count > 0 and range(u + 4, count) then t:add(f.data, range(u + 4, count)) end
    end
    if r.hd then
        t:add(f.hd, r.hd)
        if r.check_word then t:add(f.check_bits, r.check_word) end
    end
    if r.typ == 0 and r.status == 54 then
        local len = math.min(b(8), math.max(0, n - 2 - 9))
        if len > 0 then
            r.text = range(9, len):string()
            t:add(f.text, range(9, len))
        end
    elseif r.typ == 3 then
        for i = 0, math.min(r.dlg, math.floor((n - 10) / 2)) - 1 do
            t:add_le(f.impulse, payload(8 + 2 * i, 2))
        end
    end
    if not r.framed then t:add(f.bytes, payload) end
    if r.variable and n >= 6 and n == b(1) + 6 then t:add(f.checksum, payload(n - 2, 1)) end
    pinfo.cols.info = info_text(r, n)
    return total
end

function vantor8.init()
    mode_of_frame = {}
    last_mode = "direct"
end

DissectorTable.get("wtap_encap"):add(wtap_encaps.RTAC_SERIAL, vantor8)
