#include "platform/LinkOpener.h"

#include "engine/base/Log.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

namespace {

int launches = 0;

#ifdef __EMSCRIPTEN__
// A new tab of the page's browser, with no way back to the game's page. A click's activation
// lasts past the frame that handles it, so pop-up blockers let it through.
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
#endif

// Only the text is lowered, so the prefix must be given in lower case. A text shorter than the
// prefix does not match.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool LinkOpener::isOpenable(const std::string& url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool LinkOpener::open(const std::string& url) {
    if (!isOpenable(url)) {
        engine::log("LinkOpener: refused to open \"%s\"", url.c_str());
        return false;
    }
#ifdef __EMSCRIPTEN__
    openInNewTab(url.c_str());
    ++launches;
    return true;
#else
    // Two forks: the middle process exits at once and is reaped here, so the browser never
    // becomes a zombie of the game and the game never waits for it.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        pid_t opener = fork();
        if (opener == 0) {
            int quiet = ::open("/dev/null", O_RDWR);
            if (quiet >= 0) {
                dup2(quiet, STDIN_FILENO);
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            char program[] = "xdg-open";
            char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
            execvp(program, argv);
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (started) ++launches;
    return started;
#endif
}

int LinkOpener::getLaunchCount() { return launches; }

}  // namespace platform
