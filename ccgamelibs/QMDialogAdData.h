#pragma once

#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <string>

// One house dialog ad: a text and the link the dialog offers. Needs no picture.
class QMDialogAdData : public engine::Ref {
public:
    static QMDialogAdData* create();
    bool init() { return true; }

    void setDataByJsonValue(const rapidjson::Value& value);

    [[nodiscard]] virtual std::string getAdMsg() const { return adMsg; }
    [[nodiscard]] virtual std::string getAdUrl() const { return adUrl; }

private:
    std::string adMsg;
    std::string adUrl;
};
