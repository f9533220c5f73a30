#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace platform {

// Writes fowlnet's manual page (roff, section 6) from a command line's option table, so the
// page lists exactly the options, value names and help texts that --help shows.
class ManualPage {
public:
    static void write(const CLI::App& cli, const std::string& version, std::ostream& out);
};

}  // namespace platform
