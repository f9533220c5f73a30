/*
 * Turns document text into settings in a fixed order: size check, parse, top level, the channel's
 * own member, then the review switches. Later steps overwrite earlier ones, so the order decides
 * which value wins. The records belong to the caller and may be null, while the channel data and
 * the ad managers are reached through their singletons. The helpers that note members only report
 * to a QMConfigReader listener and change no setting.
 */
#include "ccgamelibs/QMConfigDocument.h"

#include "ccgamelibs/QMBtnAdManager.h"
#include "ccgamelibs/QMChannelData.h"
#include "ccgamelibs/QMCommentData.h"
#include "ccgamelibs/QMConfigReader.h"
#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMDialogAdManager.h"
#include "ccgamelibs/QMInterstitialManager.h"
#include "ccgamelibs/QMShareData.h"
#include "ccgamelibs/QMUpdateData.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace {

using Kind = QMConfigReader::Note::Kind;

// Used only to tell sections from other members in the notes. A new section must be added both
// here and in applyObject, or the notes would misreport it although it is applied.
constexpr const char* SECTIONS[] = {QMCommentData::SECTION_KEY,        QMShareData::SECTION_KEY,
                                    QMUpdateData::SECTION_KEY,         QMChannelData::SECTION_KEY,
                                    QMDialogAdManager::SECTION_KEY,    QMBtnAdManager::SECTION_KEY,
                                    QMInterstitialManager::SECTION_KEY};

bool isSection(const std::string& name) {
    for (const char* s : SECTIONS) {
        if (name == s) return true;
    }
    return false;
}

// Runs once for the top level and again for a channel override. In the channel data the second
// pass replaces only the keys it carries: ad_show_type 1 at the top and 2 in the override ends as
// 2, while a more_game_url given only at the top stays.
void applyObject(const rapidjson::Value& object, const QMConfigDocument::Records& records) {
    if (records.comment) records.comment->setDataByJsonValue(object);
    if (records.share) records.share->setDataByJsonValue(object);
    if (records.update) records.update->setDataByJsonValue(object);
    QMChannelData::getInstance()->setDataByJsonValue(object);
    QMDialogAdManager::getInstance()->setDataByJsonValue(object);
    QMBtnAdManager::getInstance()->setDataByJsonValue(object);
    QMInterstitialManager::getInstance()->setDataByJsonValue(object);
}

// For the checker: top-level members that are neither sections nor channel overrides, and
// overrides that this channel does not apply.
void noteOtherMembers(const rapidjson::Value& root, const std::string& channelId) {
    if (!QMConfigReader::hasListener()) return;
    for (auto it = root.MemberBegin(); it != root.MemberEnd(); ++it) {
        // Built with its length, so that a name holding a NUL character is compared whole.
        std::string name(it->name.GetString(), it->name.GetStringLength());
        if (isSection(name) || name == channelId) continue;
        std::string shown = QMConfigUtils::printableText(name);
        if (it->value.IsObject()) {
            QMConfigReader::note(
                Kind::Info, shown,
                "a channel override, not applied on channel \"" + QMConfigUtils::printableText(channelId) + "\"");
        } else {
            QMConfigReader::note(Kind::Ignored, shown,
                                 QMConfigReader::describe(it->value) + " is neither a section nor a channel override");
        }
    }
}

void noteOverrideMembers(const rapidjson::Value& override) {
    if (!QMConfigReader::hasListener()) return;
    for (auto it = override.MemberBegin(); it != override.MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        if (!isSection(name))
            QMConfigReader::note(Kind::Ignored, QMConfigUtils::printableText(name), "unknown section");
    }
}

}  // namespace

QMConfigDocument::Result QMConfigDocument::apply(const std::string& text, const Records& records,
                                                 const std::string& appVersion, const std::string& channelId) {
    Result result;
    // The limit is inclusive: 262144 bytes pass, 262145 are refused before any parsing.
    if (text.size() > MAX_DOCUMENT_BYTES) {
        result.error = "the document is larger than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes";
        return result;
    }
    rapidjson::Document document;
    // Iterative: deep nesting must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        result.error = std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                       " at offset " + std::to_string(document.GetErrorOffset());
        return result;
    }
    if (!document.IsObject()) {
        result.error = "the document is " + QMConfigReader::describe(document) + ", not an object";
        return result;
    }
    result.applied = true;

    // Settings change from here on, so every refusal has to return above this line.
    applyObject(document, records);
    noteOtherMembers(document, channelId);
    // Looked up read-only: both iterators then have one type, which C++20's reversed comparison
    // operators need to pick one comparison unambiguously.
    const rapidjson::Value& root = document;
    auto channel = root.FindMember(channelId.c_str());
    // JSON allows a member with an empty name, so an empty channel id must not count as a match.
    if (!channelId.empty() && channel != root.MemberEnd()) {
        // Prefixes the notes made inside with the channel, as in
        // google.channel_setting.ad_show_type.
        QMConfigReader::Scope scope(QMConfigUtils::printableText(channelId));
        if (channel->value.IsObject()) {
            applyObject(channel->value, records);
            noteOverrideMembers(channel->value);
        } else {
            QMConfigReader::note(
                Kind::Ignored, "",
                QMConfigReader::describe(channel->value) + " is not an object: the channel override is skipped");
        }
    }

    QMChannelData* channelData = QMChannelData::getInstance();
    // Compared only after both passes, because the override may name its own in_review_version.
    // When no document has given one, the field holds its default 1.0.0, so a running version
    // 1.0.0 counts as in review.
    if (QMConfigUtils::compareVersions(channelData->getInReviewVersion(), appVersion) == 0) {
        result.inReview = true;
        if (records.comment) records.comment->setAppIsInReview(true);
        if (records.share) records.share->setAppIsInReview(true);
        if (records.update) records.update->setAppIsInReview(true);
        channelData->setAppIsInReview(true);
        QMDialogAdManager::getInstance()->setAppIsInReview(true);
        QMBtnAdManager::getInstance()->setAppIsInReview(true);
        QMInterstitialManager::getInstance()->setAppIsInReview(true);
        QMConfigReader::note(Kind::Info, "",
                             "version " + QMConfigUtils::printableText(appVersion) +
                                 " is in review: review, share and update prompts, house ads and the share and "
                                 "more-games buttons are off");
    }
    // Independent of the version test, so both blocks can run for one document. Update prompts and
    // the ad managers are not touched here, and inReview stays as the version test left it.
    if (channelId == REVIEW_CHANNEL) {
        if (records.comment) records.comment->setAppIsInReview(true);
        if (records.share) records.share->setAppIsInReview(true);
        channelData->setAppIsInReview(true);
        QMConfigReader::note(
            Kind::Info, "",
            "channel \"google\": review and share prompts and the share and more-games buttons are off");
    }
    return result;
}
