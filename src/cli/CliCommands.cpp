// The table of subcommands. A new subcommand is one file with its run function plus one row here.
#include "cli/CliCommand.h"

#include <array>

namespace durarodi {

// Each run function is declared here only so a table row can hold its address. A row's run
// receives that row as self and the words after the subcommand's name, and returns an int, the
// exit status the rows' details describe. runHelp backs `help`, the only row whose details are
// empty.
int runHelp(const CliCommand& self, const Arguments& arguments);
// runPorts backs `ports`. Its details promise a third column for adapters with a stable name under
// /dev/serial/by-id.
int runPorts(const CliCommand& self, const Arguments& arguments);
// runInfo backs `info`. Its whole synopsis, (--port N | --device PATH) [--config FILE] [--fast]
// [--trace FILE], also begins the synopses of download, configure, clock, sms and realtime, so a
// change to those options means editing every one of these strings.
int runInfo(const CliCommand& self, const Arguments& arguments);
// runEmulate backs `emulate`. The fault names listed in its details are help text only, and this
// table does not check them against what the run function accepts.
int runEmulate(const CliCommand& self, const Arguments& arguments);
// runDownload backs `download`. The 130 its details give for Ctrl+C is 128 plus SIGINT's number,
// 2.
int runDownload(const CliCommand& self, const Arguments& arguments);
// runExport backs `export`. Like stats, report and print, it reads an IN.qd record file rather
// than a logger, and all four rows give exit status 64 for bad arguments.
int runExport(const CliCommand& self, const Arguments& arguments);
// runStats backs `stats`. Its default activation energy, 83.144 kJ/mol, is also the one the report
// row states for its excursions page.
int runStats(const CliCommand& self, const Arguments& arguments);
// runConfigure backs `configure`. Its row gives 64 with nothing written when an option or check
// refuses input. The count:N limit of 65535 is the largest 16-bit unsigned value.
int runConfigure(const CliCommand& self, const Arguments& arguments);
// runClock backs `clock`, which takes only the connection options shared with info.
int runClock(const CliCommand& self, const Arguments& arguments);
// runSms backs `sms`. Its interval range of 1 to 1439 minutes stops one minute short of a day
// (24×60 = 1440).
int runSms(const CliCommand& self, const Arguments& arguments);
// runRealtime backs `realtime`. Unlike download, its row gives exit status 0 when stopped by
// Ctrl+C or SIGTERM.
int runRealtime(const CliCommand& self, const Arguments& arguments);
#ifndef DURARODI_CLI_WITHOUT_QT
// runReport backs `report`. Its row says ".pdf" is added to the output name unless the name
// already ends in it.
int runReport(const CliCommand& self, const Arguments& arguments);
// runPrint backs `print`. Its synopsis requires either a print queue or a PDF file as the
// destination.
int runPrint(const CliCommand& self, const Arguments& arguments);
#endif
// runSystem backs `system`, the only row whose port options are optional and the only one with
// exit status 3, used when the logger took the new type but the configuration could not be saved.
int runSystem(const CliCommand& self, const Arguments& arguments);

namespace {

// std::array deduces both element type and count from the initialisers, so rows can be added, or
// dropped without Qt, with no size to keep in step. All fields are string_views of string
// literals, which last for the whole program. The row order is the order cliCommands() returns.
const std::array kCommands{
    CliCommand{"help", "[COMMAND]", "list the subcommands, or explain one", "", runHelp},
    CliCommand{
        "ports", "[--config FILE]", "list the serial ports: COM number, a tab, the device path",
        "Pins from the [Com_Devices] section of the configuration file are included. A device\n"
        "with a stable name under /dev/serial/by-id gets it as a third column: that name "
        "stays\n"
        "the same whichever USB socket the adapter is in, and can be pinned in [Com_Devices].",
        runPorts},
    CliCommand{"info", "(--port N | --device PATH) [--config FILE] [--fast] [--trace FILE]",
               "connect to a logger and print its properties and device information",
               "Exit status 0 when connected, 2 when the logger could not be reached.", runInfo},
    CliCommand{"emulate", "[--state FILE] [--fault NAME[:CODE[:N]]]... [--paced] [--think MS]",
               "serve an emulated logger on a pseudo-terminal until interrupted",
               "Prints the device path as its first line, then serves until SIGINT or SIGTERM.\n"
               "--state FILE  the logger described by a state file (default: the demo logger)\n"
               "--fault RULE  inject a fault, RULE = NAME[:CODE[:N]]; NAME is one of no-answer,\n"
               "              wrong-checksum, error-bit, wrong-echo, pieces, extra-bytes,\n"
               "              oversized-length; CODE limits it to one command code (e.g.\n"
               "              0x02); N to the Nth request of that code (N-M: a range, N+: the\n"
               "              Nth and later)\n"
               "--paced       send answers at the line rate of 115200 baud\n"
               "--think MS    start every answer MS milliseconds after its request (a logger's\n"
               "              thinking time)",
               runEmulate},
    CliCommand{"download",
               "(--port N | --device PATH) [--config FILE] [--fast] [--trace FILE]\n"
               "       -o FILE [--encoding gbk|utf-8]",
               "connect to a logger and download its history into a file",
               "-o FILE       the file to write; its extension picks the format: .qd record file,\n"
               "              .csv or .txt export of all rows\n"
               "--encoding E  gbk (the default) or utf-8: a .csv or .txt export as UTF-8 with a\n"
               "              byte-order mark, for spreadsheets outside a Chinese locale\n"
               "Progress goes to stderr: one updating line on a terminal, one line per step\n"
               "otherwise. A logger without records gives a record file without\n"
               "rows (a .csv or .txt export needs rows). Ctrl+C cancels: no file is written and\n"
               "the exit status is 130 (128 + the signal's number).\n"
               "Exit status 0 when the file is written, 2 when the logger could not be reached,\n"
               "the download failed or the file could not be written.",
               runDownload},
    CliCommand{"export",
               "IN.qd -o FILE [--from TIME] [--to TIME] [--encoding gbk|utf-8] [--config FILE]",
               "convert a record file into a record file, CSV or text export",
               "-o FILE       the file to write, .qd, .csv or .txt as with `download`\n"
               "--from TIME   narrow to the rows from TIME on, \"YYYY-MM-DD hh:mm:ss\" local time\n"
               "--to TIME     narrow to the rows up to TIME; an end left out is the first or\n"
               "              last row\n"
               "--encoding E  gbk (the default) or utf-8 with a byte-order mark, as with\n"
               "              `download`\n"
               "--config FILE read this configuration file instead of the program's\n"
               "A range narrows the rows and statistics as the history window's query does; a\n"
               ".qd output keeps all rows with the narrowed statistics and chart limits.\n"
               "Exit status 0 when written, 2 when IN.qd cannot be read or FILE written, 64 for\n"
               "bad arguments (also a start after the end).",
               runExport},
    CliCommand{"stats",
               "IN.qd [--from TIME] [--to TIME] [--channels N,N...] [--activation-energy KJ]\n"
               "       [--csv] [--config FILE]",
               "excursions outside the alarm band and mean kinetic temperature of a record file",
               "Per channel: rows, valid rows, minimum, maximum, mean, the mean kinetic\n"
               "temperature (℃ and ℉ channels), rows above and below the alarm limits, the time\n"
               "outside them, the number of excursions, the longest one and when the first began.\n"
               "--from TIME   narrow to the rows from TIME on, \"YYYY-MM-DD hh:mm:ss\" local time\n"
               "--to TIME     narrow to the rows up to TIME, as the history window's query does\n"
               "--channels L  only these channels, by number: --channels 1,3 (default: all)\n"
               "--activation-energy KJ  the activation energy in kJ/mol (default: 83.144)\n"
               "--csv         print UTF-8 CSV, one line per channel after the titles line\n"
               "--config FILE read this configuration file instead of the program's\n"
               "Without --csv the figures are printed as readable lines, durations in days,\n"
               "hours, minutes and seconds. Exit status 0 when printed, 2 when IN.qd cannot be\n"
               "read, 64 for bad arguments (also a start after the end).",
               runStats},
    CliCommand{"configure",
               "(--port N | --device PATH) [--config FILE] [--fast] [--trace FILE]\n"
               "       [--user-name TEXT] [--title TEXT] [--refresh fast|sync]\n"
               "       [--interval hh:mm:ss] [--mode manual|auto]\n"
               "       [--start now|TIME] [--stop full|fifo|TIME|count:N]\n"
               "       [--alarm CH:LOWER:UPPER:on|off]...",
               "configure the logger and restart its recording, as the start-recording wizard does",
               "Starts from what the wizard shows for the connected logger (start and stop times\n"
               "at the PC's time now), changes what the options name, runs the wizard's checks,\n"
               "writes the six groups, applies the settings, reconnects and prints the new\n"
               "properties as `info` does.\n"
               "--user-name, --title  at most 15 characters each\n"
               "--refresh     display refresh; sync lifts a shorter interval to 00:00:10\n"
               "--interval    record interval, 00:00:00 to 23:59:59\n"
               "--mode        record mode; --start and --stop apply in automatic mode\n"
               "--start       now, or a timed start \"YYYY-MM-DD hh:mm:ss\" (local time)\n"
               "--stop        full (memory full), fifo (first in, first out), count:N (after N\n"
               "              records, N <= 65535) or a timed stop \"YYYY-MM-DD hh:mm:ss\"\n"
               "--alarm       limits and alarm switch of channel CH (1..8, a channel that is on);\n"
               "              channels not named keep their values\n"
               "The temperature type sent is the configuration's Temperature_Type.\n"
               "Exit status 0 when configured, 64 when an option or a check refuses the input\n"
               "(nothing is written), 2 when the logger fails (the message names the group).",
               runConfigure},
    CliCommand{"clock", "(--port N | --device PATH) [--config FILE] [--fast] [--trace FILE]",
               "set the logger's clock to the PC's local time and apply it",
               "Exit status 0 when set and applied, 2 when the logger fails.", runClock},
    CliCommand{"sms",
               "(--port N | --device PATH) [--config FILE] [--fast] [--trace FILE]\n"
               "       [--numbers A,B,C] [--interval MINUTES]",
               "read, or configure, the alarm SMS numbers and interval",
               "Without options prints the three numbers and the interval in minutes.\n"
               "--numbers A,B,C  up to three numbers (11 digits beginning with 1); an empty entry\n"
               "              keeps its place empty: 13800138000,,13912345678\n"
               "--interval MINUTES  also write the alarm interval, 1 to 1439 minutes\n"
               "Exit status 0 on success, 64 when the numbers or minutes are refused (nothing is\n"
               "written), 2 when the logger fails.",
               runSms},
    CliCommand{
        "realtime",
        "(--port N | --device PATH) [--config FILE] [--fast] [--trace FILE]\n"
        "       [--interval SECONDS] [--count N]",
        "connect to a logger and print its live readings as the real-time window takes them",
        "Prints a header line, then one line per reading: the PC time, one value per\n"
        "recorded channel (\"ERR\" when it has none) and the logger's record count. A\n"
        "reading that fails prints ERR for every channel and no record count; polling goes\n"
        "on. The first reading is taken at once, then one every interval.\n"
        "--interval S  seconds between readings (default: Real_Interval of the configuration)\n"
        "--count N     stop after N readings (default: until Ctrl+C or SIGTERM)\n"
        "Ctrl+C or SIGTERM stops after the reading in progress, with exit status 0.\n"
        "Exit status 2 when the logger could not be reached.",
        runRealtime},
#ifndef DURARODI_CLI_WITHOUT_QT
    CliCommand{"report",
               "IN.qd -o OUT.pdf [--from TIME] [--to TIME] [--channels N,N...] [--config FILE]\n"
               "       [--excursions [--activation-energy KJ]]",
               "write the PDF report of a record file, as \"保存图片\" does",
               "-o FILE       the PDF to write (\".pdf\" is added unless the name ends in it)\n"
               "--from TIME   narrow to the rows from TIME on, \"YYYY-MM-DD hh:mm:ss\" local time\n"
               "--to TIME     narrow to the rows up to TIME, as the history window's query does\n"
               "--channels L  the channels to show, by number: --channels 2,8 (default: all)\n"
               "--excursions  add a page with the shown channels' excursion statistics and mean\n"
               "              kinetic temperature, as `stats` gives them\n"
               "--activation-energy KJ  for that page, in kJ/mol (default: 83.144)\n"
               "--config FILE read this configuration file instead of the program's\n"
               "Two channels a page. Exit status 0 when written, 2 when IN.qd cannot be read or\n"
               "the PDF written, 64 for bad arguments (also a start after the end).",
               runReport},
    CliCommand{"print",
               "IN.qd (--printer NAME | -o OUT.pdf) [--curve] [--data] [--merged] [--from TIME] "
               "[--to TIME] [--pages A-B] [--config FILE]",
               "print a record file's curves and data pages, as \"打印\" does",
               "--printer NAME  send the job to this print queue (CUPS)\n"
               "-o FILE         print into this PDF file instead\n"
               "--curve         the curve page: one chart per channel, two a page\n"
               "--merged        ...or all channels in one chart\n"
               "--data          the data pages, 50 rows a page (at least one of --curve, --data)\n"
               "--from, --to    the time range, \"YYYY-MM-DD hh:mm:ss\" (default: every row)\n"
               "--pages A-B     only these data pages\n"
               "--config FILE   read this configuration file instead of the program's\n"
               "Prints \"打印完毕\" and exits 0 when done; exit status 2 when IN.qd cannot be\n"
               "read, there is nothing to print or the printer fails; 64 for bad arguments.",
               runPrint},
#endif
    CliCommand{
        "system",
        "[--port N | --device PATH] [--config FILE] [--fast] [--trace FILE]\n"
        "       [--interval hh:mm:ss] [--temperature celsius|fahrenheit]",
        "show, or change, the real-time interval and the logger's temperature type",
        "Without --interval or --temperature prints the two settings as \"系统配置\" shows "
        "them.\n"
        "Otherwise does what its \"确　定\" does: an interval of 00:00:00 is refused, a\n"
        "temperature type that differs from the configuration's is sent to the logger and\n"
        "applied (the logger's records are cleared), and Real_Interval and Temperature_Type\n"
        "are saved to the configuration. An unchanged type sends nothing.\n"
        "--interval    real-time interval, 00:00:01 to 23:59:59 (default: as configured)\n"
        "--temperature the logger's temperature type (default: as configured); needs --port\n"
        "              or --device\n"
        "Exit status 0 when saved, 64 for bad arguments or a zero interval (nothing sent or\n"
        "saved), 2 when the logger fails or cannot be reached (nothing saved) or when the\n"
        "configuration cannot be saved, 3 when the logger took the new temperature type but\n"
        "the configuration cannot be saved (it still names the old type).",
        runSystem},
};

}  // namespace

// The span views the static table, so it stays valid for the program's life and nothing is copied.
// It covers 14 rows, or 12 in a build without Qt.
std::span<const CliCommand> cliCommands() {
    return kCommands;
}

const CliCommand* findCliCommand(std::string_view name) {
    // The search goes through the rows in table order and compares names exactly, case and all, so
    // a prefix or a differently cased name finds nothing. No two rows share a name, so the first
    // match is the only one.
    for (const CliCommand& command : kCommands) {
        if (command.name == name)
            return &command;
    }
    // An unknown name gets nullptr, which callers must check before using the row.
    return nullptr;
}

}  // namespace durarodi
