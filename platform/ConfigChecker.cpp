/*
 * Runs a configuration document through the same apply step the game uses and reports the outcome
 * as text and an exit code. The file is read up to a size cap, then a scratch settings folder is
 * put in place for the length of the run. While the document is applied, a listener prints each
 * note and counts it by kind. Those counts decide the closing line and the result.
 */
#include "platform/ConfigChecker.h"

#include "ccgamelibs/QMBtnAdManager.h"
#include "ccgamelibs/QMChannelData.h"
#include "ccgamelibs/QMCommentData.h"
#include "ccgamelibs/QMConfigDocument.h"
#include "ccgamelibs/QMConfigReader.h"
#include "ccgamelibs/QMDialogAdManager.h"
#include "ccgamelibs/QMInterstitialManager.h"
#include "ccgamelibs/QMShareData.h"
#include "ccgamelibs/QMUpdateData.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace platform {

namespace {

// The ad managers read their stored rotation from the settings store: a scratch one here.
class ScratchStore {
public:
    ScratchStore() {
        // mkdtemp replaces the six X characters inside pattern itself, so afterwards pattern holds
        // the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "fowlnet-check-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern + "/";
        previous = engine::FileUtils::getInstance()->getWritablePath();
        engine::UserDefault::destroyInstance();
        if (!folder.empty()) engine::FileUtils::getInstance()->setWritablePath(folder);
    }
    // The managers go and the pool is drained while the scratch path is still set; only then is
    // the previous path restored and the folder deleted. The error_code overload keeps a failed
    // delete from throwing out of a destructor.
    ~ScratchStore() {
        QMBtnAdManager::releaseInstance();
        QMDialogAdManager::releaseInstance();
        QMInterstitialManager::releaseInstance();
        QMChannelData::releaseInstance();
        engine::AutoreleasePool::getInstance()->clear();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(previous);
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    // A copy would restore the path and delete the same folder a second time.
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

private:
    std::string folder;
    std::string previous;
};

// At most one byte past the cap is read: enough to tell that the file is too large.
bool readCapped(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    text.resize(QMConfigDocument::MAX_DOCUMENT_BYTES + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eof and fail but not bad, so gcount gives the true
    // length: a 10-byte file leaves 10 bytes of text.
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace

int ConfigChecker::run(const std::string& path, const Settings& settings, std::ostream& out) {
    std::string text;
    std::string error;
    // For a folder the read is skipped, so error stays empty and selects the folder message.
    if (std::filesystem::is_directory(path) || !readCapped(path, text, error)) {
        out << "error   " << (error.empty() ? path + " is a folder" : error) << "\n";
        return 1;
    }
    out << "checking " << path << " as version " << settings.appVersion << " on channel \"" << settings.channelId
        << "\"\n";

    ScratchStore store;
    int ignored = 0;
    int warned = 0;
    int taken = 0;
    QMConfigReader::setListener([&](const QMConfigReader::Note& note) {
        const char* label = "note   ";
        if (note.kind == QMConfigReader::Note::Kind::Taken) {
            label = "take   ";
            ++taken;
        } else if (note.kind == QMConfigReader::Note::Kind::Ignored) {
            label = "ignore ";
            ++ignored;
        } else if (note.kind == QMConfigReader::Note::Kind::Warning) {
            label = "warn   ";
            ++warned;
        }
        out << label << " " << (note.path.empty() ? "(document)" : note.path) << ": " << note.text << "\n";
    });
    QMCommentData* comment = QMCommentData::create();
    QMShareData* share = QMShareData::create();
    QMUpdateData* update = QMUpdateData::create();
    QMConfigDocument::Result result =
        QMConfigDocument::apply(text, {comment, share, update}, settings.appVersion, settings.channelId);
    // The listener holds references to this function's locals, so it is removed before any return
    // below.
    QMConfigReader::setListener({});

    if (!result.applied) {
        out << "error   " << result.error << ": the game ignores the whole document and keeps its defaults\n";
        return 1;
    }
    if (ignored == 0 && warned == 0) {
        out << "clean: the game takes all " << taken << " values\n";
        return 0;
    }
    // With 1 ignored, 3 taken and 2 warnings this prints "1 value is ignored, 3 taken, 2
    // warnings"; warnings alone also lead to 1.
    out << ignored << (ignored == 1 ? " value is" : " values are") << " ignored, " << taken << " taken";
    if (warned > 0) out << ", " << warned << (warned == 1 ? " warning" : " warnings");
    out << "\n";
    return 1;
}

}  // namespace platform
