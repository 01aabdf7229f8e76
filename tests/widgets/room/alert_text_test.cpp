// The alert panel's text: while the device stores its settings "WAIT STORING
// SETTINGS" wins and other texts are only remembered; the remembered text comes
// back when storing ends, except a storing text, which becomes "...".
#include "widgets/room/alert_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varnel::app;

namespace {

/// One step: "S1" and "S0" are STORE reports, anything else is shown.
struct Case {
    const char *name;
    std::vector<std::string> steps;
    std::string shown;      // on the panel at the end
    std::string remembered; // text() at the end
};

class AlertTextTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(AlertTextTest, StoringWinsAndTheRememberedTextComesBack)
{
    AlertText alert;
    std::vector<std::string> panel;
    alert.changed = [&panel](const QString &t) { panel.push_back(t.toStdString()); };
    for (const std::string &step : GetParam().steps) {
        if (step == "S1")
            alert.setStoring(true);
        else if (step == "S0")
            alert.setStoring(false);
        else
            alert.show(QString::fromStdString(step));
    }
    EXPECT_EQ(alert.shown().toStdString(), GetParam().shown);
    EXPECT_EQ(alert.text().toStdString(), GetParam().remembered);
    if (!panel.empty()) {
        EXPECT_EQ(panel.back(), GetParam().shown) << "the panel follows every change";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlertTextTest,
    ::testing::Values(
        Case{"plain", {"Out of range : Use reduced blankings"}, "Out of range : Use reduced blankings",
             "Out of range : Use reduced blankings"},
        Case{"storing hides a hint", {"Logo 1", "S1"}, "WAIT STORING SETTINGS", "Logo 1"},
        Case{"hint during storing is remembered", {"Logo 1", "S1", "Logo 2"}, "WAIT STORING SETTINGS", "Logo 2"},
        Case{"restored after storing", {"Logo 1", "S1", "Logo 2", "S0"}, "Logo 2", "Logo 2"},
        Case{"a repeated report keeps the text", {"Logo 1", "S1", "S1", "S0"}, "Logo 1", "Logo 1"},
        Case{"a remembered storing text becomes idle", {"WAIT STORING SETTINGS", "S1", "S0"}, "...", "..."},
        Case{"lower case too", {"wait storing settings", "S1", "S0"}, "...", "..."},
        Case{"end without start changes nothing", {"Logo 1", "S0"}, "Logo 1", "Logo 1"},
        Case{"empty at start", {}, "", ""}),
    [](const ::testing::TestParamInfo<Case> &info) {
        std::string n = info.param.name;
        for (char &c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });
