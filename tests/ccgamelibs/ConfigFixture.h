#pragma once

#include "ccgamelibs/QMBtnAdData.h"
#include "ccgamelibs/QMBtnAdManager.h"
#include "ccgamelibs/QMChannelData.h"
#include "ccgamelibs/QMCommentData.h"
#include "ccgamelibs/QMConfigDocument.h"
#include "ccgamelibs/QMConfigManager.h"
#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMDialogAdData.h"
#include "ccgamelibs/QMDialogAdManager.h"
#include "ccgamelibs/QMInterstitialData.h"
#include "ccgamelibs/QMInterstitialManager.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMShareData.h"
#include "ccgamelibs/QMUpdateData.h"
#include "tests/support/ConfigTestServer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <functional>
#include <map>
#include <string>

// A sandboxed store, the engine harness and the test server; the phone side answers the app
// version and records every dialog and link.
class ConfigFixture : public testsupport::EngineTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Sets the phone side's app version.
    static void setAppVersion(const std::string& version);
    // Serves `document` at a fresh path and has the manager fetch it; waits until the document
    // and every picture it asked for have been handled.
    QMConfigManager* fetch(const std::string& document, const std::string& channel = "quillmoss");
    // Steps frames (so responses are delivered) until nothing is under way. No deadline of its
    // own: every transfer ends by the client's time-outs, and the test run's time-out bounds it.
    static void settle();
    // Writes a picture into the picture folder as if it had been downloaded.
    static void putPicture(const std::string& name, const std::string& bytes);
    // Every file below the sandbox with its contents, the picture folder left out.
    [[nodiscard]] std::map<std::string, std::string> snapshotOutsidePictures() const;
    [[nodiscard]] std::map<std::string, std::string> pictureFolder() const;

    SettingsSandbox sandbox;
    static ConfigTestServer* server;
    int documentNumber = 0;
};

// Expectations that every record stands at its default.
void expectDefaultRecords(QMConfigManager* manager);
