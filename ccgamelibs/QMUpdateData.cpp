/*
 * Fills the update settings from one section of a JSON value and lets the caller switch both
 * update flags off. Since setDataByJsonValue can set the flags again, setAppIsInReview has to come
 * after it to have a lasting effect.
 */
#include "ccgamelibs/QMUpdateData.h"

#include "ccgamelibs/QMConfigReader.h"

#include <rapidjson/document.h>

QMUpdateData* QMUpdateData::create() { return engine::createAutoreleased<QMUpdateData>(); }

void QMUpdateData::setDataByJsonValue(const rapidjson::Value& value) {
    const rapidjson::Value* section = QMConfigReader::section(value, SECTION_KEY);
    if (!section) return;
    QMConfigReader::Scope scope(SECTION_KEY);
    QMConfigReader::readBool(*section, "is_update_enable", isEnableUpdate);
    QMConfigReader::readBool(*section, "is_force_update", isForceUpdate);
    QMConfigReader::readString(*section, "update_version", updateVersion);
    QMConfigReader::readString(*section, "update_url", updateUrl);
    QMConfigReader::readLocalString(*section, "update_msg", updateMsg);
    QMConfigReader::noteUnknownKeys(
        *section, {"is_update_enable", "is_force_update", "update_version", "update_url", "update_msg"}, "update_msg");
}

void QMUpdateData::setAppIsInReview(bool inReview) {
    // False leaves the flags as they were read; it never turns updates back on.
    if (!inReview) return;
    isEnableUpdate = false;
    isForceUpdate = false;
}
