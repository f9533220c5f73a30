/*
 * Fills one dialog ad from its JSON element, reading the message through the reader's local-string
 * call and the link through its plain-string call.
 */
#include "ccgamelibs/QMDialogAdData.h"

#include "ccgamelibs/QMConfigReader.h"

#include <rapidjson/document.h>

QMDialogAdData* QMDialogAdData::create() { return engine::createAutoreleased<QMDialogAdData>(); }

void QMDialogAdData::setDataByJsonValue(const rapidjson::Value& value) {
    QMConfigReader::readLocalString(value, "ad_msg", adMsg);
    QMConfigReader::readString(value, "ad_url", adUrl);
    QMConfigReader::noteUnknownKeys(value, {"ad_msg", "ad_url"}, "ad_msg");
}
