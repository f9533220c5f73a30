/*
 * Captures the input that reaches the director's view, tagged with a frame number and a phase, and
 * later hands it back to the view at the same points. Recording appends to entries through an
 * observer; replay walks the same vector from two hooks, the input feed for phase 0 and a frame
 * service for phase 1. These callbacks hold a raw this, so the object must stay in place until the
 * matching stop call. toText writes the line-based text that fromText parses, and the parser
 * refuses entries out of order because the replay cursor only moves forward.
 */
#include "platform/InputRecording.h"

#include "engine/app/Director.h"
#include "engine/io/AtomicFile.h"
#include "platform/DesktopOptions.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* MAGIC = "fowlnet-input 1";

// The digits-only test comes first because strtoull alone would skip leading blanks and accept a
// sign, turning "-1" into a huge number. Twenty characters hold 18446744073709551615, the largest
// 64-bit value; a greater number of twenty digits sets errno and is refused. On failure out keeps
// its old value.
bool parseUnsigned(const std::string& word, uint64_t max, uint64_t& out) {
    if (word.empty() || word.size() > 20 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const unsigned long long value = std::strtoull(word.c_str(), nullptr, 10);
    if (errno != 0 || value > max) return false;
    out = value;
    return true;
}

// Eleven characters are just enough for "-2147483648". The end pointer must reach the end of the
// word, so "12x" fails, and the explicit range test matters where long is wider than int.
bool parseInt(const std::string& word, int& out) {
    if (word.empty() || word.size() > 11) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || end != word.c_str() + word.size() || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// strtof reads "nan" and "inf" as numbers, so the isfinite test is what keeps them out of a
// position.
bool parseFloat(const std::string& word, float& out) {
    if (word.empty() || word.size() > 32) return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

// Entries already present are kept and new ones go after them.
void InputRecording::startRecording() {
    engine::Director* director = engine::Director::getInstance();
    director->getOpenGLView()->setInputObserver([this, director](const engine::View::Input& input) {
        entries.push_back({director->getTotalFrames(), director->isInFrame() ? 1 : 0, input});
    });
}

// With no director there is no view to detach from, so a late stop does nothing.
void InputRecording::stopRecording() {
    if (engine::Director* director = engine::Director::getInstanceIfExists())
        director->getOpenGLView()->setInputObserver({});
}

// The cursor goes back to the first entry, so one recording can be played more than once.
void InputRecording::startReplay() {
    nextEntry = 0;
    engine::Director* director = engine::Director::getInstance();
    director->setInputFeed([this] { feed(0); });
    director->addFrameService(this, [this] { feed(1); });
    // Only the recording plays: the window's own mouse and keys would change the run.
    director->getOpenGLView()->setLiveInputEnabled(false);
}

void InputRecording::stopReplay() {
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->setInputFeed({});
        director->removeFrameService(this);
        director->getOpenGLView()->setLiveInputEnabled(true);
    }
}

// With (frame, phase) entries (5,0), (5,1) and (6,0), feed(0) at frame 5 plays the first and stops
// at the second, feed(1) plays the second, and the third waits for frame 6. An entry whose frame
// has already passed is played at the next call, whatever its phase, so it cannot block those
// behind it.
void InputRecording::feed(int phase) {
    engine::Director* director = engine::Director::getInstance();
    const uint64_t frame = director->getTotalFrames();
    while (nextEntry < entries.size()) {
        const Entry& entry = entries[nextEntry];
        if (entry.frame > frame || (entry.frame == frame && entry.phase > phase)) break;
        // The cursor moves on before the view sees the input, so a feed reached from inside replay
        // would not play this entry again.
        ++nextEntry;
        director->getOpenGLView()->replay(entry.input);
    }
}

std::string InputRecording::toText() const {
    std::string text = std::string(MAGIC) + "\n";
    text += "seed " + std::to_string(seed) + "\n";
    text += "scene " + scene + "\n";
    text += "window " + std::to_string(windowWidth) + "x" + std::to_string(windowHeight) + "\n";
    char line[160];
    for (const Entry& e : entries) {
        // Nine significant digits bring a float back to exactly the same value, which an exact
        // replay needs. Even the widest numbers give a line of under 100 characters, so the buffer
        // does not cut it.
        std::snprintf(line, sizeof line, "%" PRIu64 " %d %d %d %.9g %.9g %d\n", e.frame, e.phase,
                      static_cast<int>(e.input.kind), e.input.id, static_cast<double>(e.input.x),
                      static_cast<double>(e.input.y), e.input.pressed ? 1 : 0);
        text += line;
    }
    return text;
}

std::optional<InputRecording> InputRecording::fromText(const std::string& text, std::string& error) {
    InputRecording recording;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    ++number;
    if (!std::getline(in, line) || line != MAGIC) return fail("not a fowlnet input recording");
    ++number;
    uint64_t seed = 0;
    // The UINT32_MAX limit makes the narrowing cast below lossless.
    if (!std::getline(in, line) || line.rfind("seed ", 0) != 0 || !parseUnsigned(line.substr(5), UINT32_MAX, seed))
        return fail("expected \"seed N\"");
    recording.seed = static_cast<uint32_t>(seed);
    ++number;
    // toText writes an empty scene as "scene" and a blank. The test leaves the blank out, so the
    // line still passes when an editor has trimmed it.
    if (!std::getline(in, line) || line.rfind("scene", 0) != 0) return fail("expected \"scene NAME\"");
    recording.scene = line.size() > 6 ? line.substr(6) : "";
    ++number;
    if (!std::getline(in, line) || line.rfind("window ", 0) != 0) return fail("expected \"window WxH\"");
    // "0x0" when the run had the default window; otherwise a size --window accepts.
    if (line != "window 0x0" && !DesktopOptions::parseWindowSize(line.substr(7), DesktopOptions::MIN_WINDOW_SIDE,
                                                                 recording.windowWidth, recording.windowHeight))
        return fail("expected \"window WxH\" with sides from " + std::to_string(DesktopOptions::MIN_WINDOW_SIDE) +
                    " to " + std::to_string(DesktopOptions::MAX_WINDOW_SIDE) + ", or 0x0");
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but counted, so a reported number matches the line in an editor.
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string frameWord, phaseWord, kindWord, idWord, xWord, yWord, pressedWord, extra;
        words >> frameWord >> phaseWord >> kindWord >> idWord >> xWord >> yWord >> pressedWord;
        // Too few fields leave pressedWord empty, and an eighth one lands in extra.
        if (pressedWord.empty() || (words >> extra)) return fail("expected seven fields");
        Entry entry;
        uint64_t phase = 0, kind = 0, pressed = 0;
        if (!parseUnsigned(frameWord, UINT64_MAX / 2, entry.frame)) return fail("bad frame number");
        if (!parseUnsigned(phaseWord, 1, phase)) return fail("phase must be 0 or 1");
        // Scroll stands for the highest kind: an enumerator with a greater value is refused here
        // until this limit is raised.
        if (!parseUnsigned(kindWord, static_cast<uint64_t>(engine::View::Input::Kind::Scroll), kind))
            return fail("unknown kind of input");
        if (!parseInt(idWord, entry.input.id)) return fail("bad finger or key");
        if (!parseFloat(xWord, entry.input.x) || !parseFloat(yWord, entry.input.y)) return fail("bad position");
        if (!parseUnsigned(pressedWord, 1, pressed)) return fail("pressed must be 0 or 1");
        entry.phase = static_cast<int>(phase);
        entry.input.kind = static_cast<engine::View::Input::Kind>(kind);
        entry.input.pressed = pressed != 0;
        if (!recording.entries.empty()) {
            const Entry& last = recording.entries.back();
            // Several pieces may share a frame and phase. An earlier one behind a later one is
            // refused, because feed stops at the first entry that is not yet due and would play it
            // late.
            if (entry.frame < last.frame || (entry.frame == last.frame && entry.phase < last.phase))
                return fail("input out of order");
        }
        recording.entries.push_back(entry);
    }
    return recording;
}

bool InputRecording::save(const std::string& path, std::string& error) const {
    const std::string text = toText();
    return engine::AtomicFile::write(path, text.data(), text.size(), {}, &error);
}

std::optional<InputRecording> InputRecording::load(const std::string& path, std::string& error) {
    // Only a regular file of a sane size is read.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || static_cast<unsigned long long>(info.st_size) > MAX_FILE_BYTES) {
        error = S_ISREG(info.st_mode) ? "larger than 64 MiB" : "not a regular file";
        return std::nullopt;
    }
    // O_NONBLOCK keeps the open from hanging if the path has become a FIFO since the stat above.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
        // The file may grow after the stat, so the limit is checked again while reading; text
        // passes it by at most one buffer.
        if (text.size() > MAX_FILE_BYTES) break;
    }
    ::close(fd);
    if (text.size() > MAX_FILE_BYTES) {
        error = "larger than 64 MiB";
        return std::nullopt;
    }
    return fromText(text, error);
}

}  // namespace platform
