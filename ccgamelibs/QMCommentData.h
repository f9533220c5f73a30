#pragma once

#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

// The review-prompt section of the remote configuration ("comment_setting").
class QMCommentData : public engine::Ref {
public:
    static constexpr const char* SECTION_KEY = "comment_setting";

    static QMCommentData* create();
    bool init() { return true; }

    // Applies the section of `value` (the document's top level or a channel override) when present.
    void setDataByJsonValue(const rapidjson::Value& value);
    // In store review no prompt is asked for.
    void setAppIsInReview(bool inReview);

    [[nodiscard]] virtual bool getIsCommentEnable() const { return isCommentEnable; }
    [[nodiscard]] virtual int32_t getBaseGameCount() const { return baseGameCount; }
    [[nodiscard]] virtual int32_t getCommentIntervalCount() const { return commentIntervalCount; }
    [[nodiscard]] virtual int32_t getCommentReward() const { return commentReward; }
    [[nodiscard]] virtual std::string getCommentKey() const { return commentKey; }
    [[nodiscard]] virtual std::string getCommentInfo() const { return commentInfo; }

private:
    bool isCommentEnable = false;
    int32_t baseGameCount = 100;
    int32_t commentIntervalCount = 100;
    int32_t commentReward = 0;
    std::string commentKey = "null";
    std::string commentInfo = "null";
};
