/*
 * Declares the holder of the update offer, whose defaults stay in force until setDataByJsonValue
 * finds its section. The getters hand out copies of the strings.
 */
#pragma once

#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <string>

// The update-offer section of the remote configuration ("update_setting").
class QMUpdateData : public engine::Ref {
public:
    static constexpr const char* SECTION_KEY = "update_setting";

    static QMUpdateData* create();
    bool init() { return true; }

    void setDataByJsonValue(const rapidjson::Value& value);
    // In store review no update is offered.
    void setAppIsInReview(bool inReview);

    [[nodiscard]] virtual bool getIsEnableUpdate() const { return isEnableUpdate; }
    [[nodiscard]] virtual bool getIsForceUpdate() const { return isForceUpdate; }
    [[nodiscard]] virtual std::string getUpdateVersion() const { return updateVersion; }
    [[nodiscard]] virtual std::string getUpdateMsg() const { return updateMsg; }
    [[nodiscard]] virtual std::string getUpdateUrl() const { return updateUrl; }

private:
    // Off by default, so a configuration without the section offers no update.
    bool isEnableUpdate = false;
    bool isForceUpdate = false;
    std::string updateVersion = "1.0.0";
    std::string updateUrl;
    // A literal three-letter text, not an empty string, so testing getUpdateMsg() for emptiness
    // does not detect a missing message.
    std::string updateMsg = "nil";
};
