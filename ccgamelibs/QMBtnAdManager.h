#pragma once

#include "ccgamelibs/QMAdRotation.h"
#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QMBtnAdData;
class QMBtnAdNode;

// The house button ads ("qm_btn_ad") and the nodes that show them. The rotation starts at
// the first ready ad every run and is not stored. One per process.
class QMBtnAdManager : public engine::Ref {
public:
    static constexpr const char* SECTION_KEY = "qm_btn_ad";

    static QMBtnAdManager* getInstance();
    [[nodiscard]] static QMBtnAdManager* getInstanceIfExists();
    // Empties the ad list, lets go of the nodes and destroys the manager.
    static void releaseInstance();

    void cleanUp();
    void setDataByJsonValue(const rapidjson::Value& value);
    void setAppIsInReview(bool inReview);

    // Both pictures of every ad, in order, while the ads are enabled.
    [[nodiscard]] std::vector<std::string> getAllAdImgUrl() const;
    // After a document is applied and after each picture saved: moves to the first ready ad
    // when the current one is not ready, or to an earlier ad that has just become ready, and
    // redraws the nodes.
    void checkAdReadyStatus();
    void updateBtnAdNodes();
    [[nodiscard]] QMBtnAdData* getBtnAdDataByIndex(int index) const;
    // Moves on to the next ad when it is ready (its pictures on disk); otherwise stays.
    void btnAdClicked();
    void addBtnAdNode(QMBtnAdNode* node);
    void removeBtnAdNode(QMBtnAdNode* node);

    [[nodiscard]] virtual bool getIsAdEnable() const { return rotation.isEnabled(); }
    [[nodiscard]] virtual int32_t getAdIndex() const { return rotation.getIndex(); }
    [[nodiscard]] size_t getAdCount() const { return rotation.getAds().size(); }
    [[nodiscard]] size_t getNodeCount() const { return nodes.size(); }

    ~QMBtnAdManager() override;

private:
    QMBtnAdManager();

    // Not stored: every run starts at the first ready ad.
    QMAdRotation<QMBtnAdData> rotation;
    engine::RefVector<QMBtnAdNode> nodes;  // while in a running scene
};
