/*
 * Prints the manual page as roff source in one pass: a fixed title and introduction, a tagged
 * paragraph for each option CLI11 reports, then fixed sections on files, environment and exit
 * status. The version and the option texts go through roff() on the way out, while the fixed
 * strings carry their escapes by hand. A new option therefore needs no change here, but a new
 * folder, variable or exit code does.
 */
#include "platform/ManualPage.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace platform {

namespace {

// Text for roff: backslashes escaped, hyphens as minus signs (what a reader types), and a line
// that would start with a control character made plain.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Roff takes a leading dot or quote as a request; the zero-width \& prevents that. It is added
    // after the loop, which would otherwise escape its backslash.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// The value an option takes as --help names it: the check's name when it has one ("SECONDS",
// "{max,1}"), else the type ("TEXT").
std::string valueName(const CLI::Option& option) {
    // "TEXT:SECONDS" gives "SECONDS", while "TEXT" has no colon and stays whole.
    std::string type = option.get_type_name();
    size_t colon = type.find(':');
    return colon == std::string::npos ? type : type.substr(colon + 1);
}

}  // namespace

void ManualPage::write(const CLI::App& cli, const std::string& version, std::ostream& out) {
    out << ".TH FOWLNET 6 \"\" \"fowlnet " << roff(version) << "\" \"Games\"\n"
        << ".SH NAME\nfowlnet \\- a bird\\-hunting arcade game\n"
        << ".SH SYNOPSIS\n.B fowlnet\n.RI [ options ]\n"
        << ".SH DESCRIPTION\n"
           "Flocks of birds cross the sky; the cannon at the bottom turns toward every click and fires nets.\n"
           "Caught birds pay gold, gold buys weapons and props, and experience raises the level and opens new maps.\n"
           ".PP\n"
           "With a display the game opens a window; without one, or with \\fB\\-\\-headless\\fR, it draws off screen.\n"
        << ".SH OPTIONS\n";
    for (const CLI::Option* option : cli.get_options()) {
        std::string names = option->get_name(false, true);
        // Turns "-h,--help" into "-h, --help". The comma is at 2 and the search resumes at 4, past
        // the comma just written; resuming at 2 would find it again without end.
        for (size_t comma = names.find(','); comma != std::string::npos; comma = names.find(',', comma + 2))
            names.replace(comma, 1, ", ");
        out << ".TP\n.B " << roff(names);
        // A flag takes no value, so its maximum size is 0 and only its names are printed.
        if (option->get_type_size_max() > 0) out << " \\fI" << roff(valueName(*option)) << "\\fR";
        out << "\n" << roff(option->get_description()) << "\n";
    }
    out << ".SH FILES\n"
           ".TP\n.I $XDG_DATA_HOME/fowlnet/\n"
           "The player's record, settings and downloaded pictures (default \\fI~/.local/share/fowlnet/\\fR),\n"
           "unless \\fB\\-\\-data\\-dir\\fR names another folder.\n"
           ".TP\n.I ../share/fowlnet/\n"
           "The game's pictures, sounds and texts, found relative to the executable; then in \\fIfowlnet/\\fR\n"
           "under each folder of \\fB$XDG_DATA_DIRS\\fR (default \\fI/usr/local/share:/usr/share\\fR),\n"
           "unless \\fB\\-\\-resources\\fR names another folder.\n"
           ".SH ENVIRONMENT\n"
           ".TP\n.B LC_ALL, LC_MESSAGES, LANG\n"
           "The language, unless \\fB\\-\\-lang\\fR gives one: English, Chinese, French, Russian, Korean or Japanese.\n"
           ".TP\n.B DISPLAY, WAYLAND_DISPLAY\n"
           "Without either, the game runs headless.\n"
           ".SH EXIT STATUS\n"
           "0 after a clean end; 1 when the game cannot start, another copy holds the data folder or a screenshot\n"
           "cannot be saved; 2 after an unknown or malformed option.\n";
}

}  // namespace platform
