// The options a command takes by what it has, besides its fields' and its
// own: the format of its result, and the outputs that follow the calculation
// (a report, the loan information, a PDF, the schedule as CSV, a chart). The
// frame (cli/command_frame.h) gives each command those it has; every unit
// looks an option up by its kind here.
#pragma once

#include <array>
#include <string_view>

#include "cli/cli_common.h"

namespace accrua::cli {

// --format text|json, common to every subcommand.
inline constexpr std::array<std::string_view, 2> kFormatWords{"text", "json"};
inline constexpr OptionKind kFormatOption{
    .name = "format",
    .words = kFormatWords,
    .help =
        "text: the \"Name: text\" lines (the default); json: one JSON object on one line, with the messages "
        "and the fault in it instead of on standard error (docs/cli-json.md)"};

inline constexpr std::array<std::string_view, 2> kReportWords{"preview", "printer"};
inline constexpr OptionKind kReportOption{
    .name = "report",
    .words = kReportWords,
    .help =
        "then print an empty line and the command's report as plain text, as the preview or the printer lays "
        "it out (only when the command ends with results)"};
inline constexpr OptionKind kPurposeOption{
    .name = "purpose",
    .value = "TEXT",
    .help =
        "the loan's purpose in the report and the chart, in capitals as the loan information's purpose field "
        "makes it (default GENERAL); goes with --report, --pdf or --chart"};
inline constexpr OptionKind kDateOption{
    .name = "date",
    .value = "mm/dd/yyyy",
    .help =
        "the date of the loan, as the loan information's date field holds it (default today): the report's "
        "and the chart's payment dates follow it, and --csv and the JSON schedule get a Date column; goes "
        "with --report, --pdf, --chart, --csv or --format json --schedule"};

inline constexpr OptionKind kPdfOption{
    .name = "pdf",
    .value = "FILE",
    .file = true,
    .help =
        "also write the report into a PDF file as the printer prints it (only when the command ends with "
        "results)"};
inline constexpr std::array<std::string_view, 2> kPaperWords{"a4", "letter"};
inline constexpr OptionKind kPaperOption{
    .name = "paper", .words = kPaperWords, .help = "the PDF's paper (default a4); goes with --pdf"};

inline constexpr OptionKind kCsvOption{
    .name = "csv",
    .value = "FILE|-",
    .file = true,
    .help =
        "also write the schedule alone as CSV with a header line, its amounts with two decimals as the report "
        "prints them, into FILE, or to standard output for - (then without the fields); a loan with --date "
        "gets each payment's date"};

inline constexpr OptionKind kChartOption{
    .name = "chart",
    .value = "FILE.svg|FILE.png",
    .file = true,
    .help =
        "also draw the schedule into an SVG or PNG file, by the name's ending: the balance (and a loan's "
        "interest and principal paid so far) over the months or periods, labelled by month under three "
        "years, the amounts grouped (120,000.00) and on a logarithmic axis when they span more than four "
        "powers of ten"};
inline constexpr OptionKind kChartSizeOption{
    .name = "chart-size",
    .value = "WxH",
    .help = "the chart's size in pixels, from 400x300 to 4000x4000 (default 1000x600); goes with --chart"};

}  // namespace accrua::cli
