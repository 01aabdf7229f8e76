// The register descriptions: 269 rows in the documented layout, the documented
// rows word for word, the others built from the register table; a cleared box
// hides its response code (the tabbed EDID rows too); a received code points at
// the first row, in display order, that holds two blanks and the code.
#include "console/register_descriptions.h"

#include "device/registers/register_table.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace varnel;
using namespace varnel::console;

namespace {

int rowOf(std::string_view command, int occurrence = 0)
{
    const auto &rows = descriptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rowCommand(rows[i]) == command && occurrence-- == 0)
            return int(i);
    return -1;
}

TEST(RegisterDescriptions, RowsInTheDocumentedLayout)
{
    const auto &rows = descriptionRows();
    ASSERT_EQ(rows.size(), 269u);
    EXPECT_EQ(rows[0].substr(0, 23), "#            #         ");
    EXPECT_EQ(rows[1], "ADBG         ADBG      pointeur de debogage");
    EXPECT_EQ(rows[rowOf("$")], "$            $         type d'appareil   (VRK610 = 41)");
    EXPECT_EQ(rows[rowOf("PE")], "PE           PE        entrée validée, (nro de l'entrée dans PCHAN)");
    EXPECT_EQ(rows[rowOf("EM")], "EM           EM  \t    Format préférentiel de l'EDID");
    EXPECT_EQ(rows.back().substr(0, 23), "pv           pv        ");
    // Built from the register table: the command column, the response code of
    // the register with that command or response code, and its meaning.
    EXPECT_EQ(rows[3], "?            DEV       " + std::string(registerInfo(Reg::DEV).meaning));
    EXPECT_EQ(rows[rowOf("CN")], "CN           CN        " + std::string(registerInfo(Reg::ICHNM).meaning));
    EXPECT_EQ(rows[rowOf("ER")], "ER           ER  \t    " + std::string(registerInfo(Reg::EDIDRATE).meaning));
    // The projector's rates read as the register holds them, as the menu sends them.
    EXPECT_NE(rows[rowOf("wr")].find("0 9600, 1 2400, 2 1200 baud"), std::string::npos) << rows[rowOf("wr")];
    // A code documented twice: the second row describes the second register answering it.
    EXPECT_NE(rows[rowOf("NULL", 0)], rows[rowOf("NULL", 1)]);
    EXPECT_NE(rows[rowOf("NULL", 1)].find(registerInfo(Reg::XCR).meaning), std::string::npos);
    EXPECT_EQ(rows[rowOf("LO", 0)], rows[rowOf("LO", 1)]);
    // A documented code no register answers keeps its code in both columns.
    EXPECT_EQ(rowResponseCode(rows[rowOf("xI")]), "xI");
    EXPECT_EQ(rowResponseCode(rows[rowOf("AR")]), "AR");
    for (const std::string &row : rows) {
        SCOPED_TRACE(row);
        EXPECT_GT(row.size(), 23u);
        EXPECT_FALSE(rowCommand(row).empty());
        EXPECT_FALSE(rowResponseCode(row).empty());
    }
}

TEST(RegisterDescriptions, ClearedBoxesHideTheirResponseCodes)
{
    struct Case {
        std::vector<const char *> cleared;
        std::set<std::string, std::less<>> hidden;
    };
    const Case cases[] = {
        {{}, {}},
        {{"CN"}, {"CN"}},
        {{"?"}, {"DEV"}},
        {{"ADBG", "cn"}, {"ADBG", "cn"}},
        // The EDID rows carry a tab after their code: they hide it all the same.
        {{"EM", "ER", "ES"}, {"EM", "ER", "ES"}},
        {{"#"}, {"#"}},
    };
    for (const Case &c : cases) {
        CheckedRows checked;
        checked.fill(true);
        for (const char *command : c.cleared)
            checked[std::size_t(rowOf(command))] = false;
        EXPECT_EQ(hiddenCodes(checked), c.hidden);
    }
}

TEST(RegisterDescriptions, DisplayOrderIsAlphabetical)
{
    const auto &order = displayOrder();
    ASSERT_EQ(order.size(), 269u);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 269; ++i)
        ASSERT_EQ(sorted[std::size_t(i)], i);
    const auto &rows = descriptionRows();
    auto before = [&](const char *a, const char *b) {
        const auto pa = std::find(order.begin(), order.end(), rowOf(a));
        const auto pb = std::find(order.begin(), order.end(), rowOf(b));
        return pa < pb;
    };
    EXPECT_TRUE(before("ADBG", "BR"));
    EXPECT_TRUE(before("ac", "AL"));  // case is ignored
    EXPECT_TRUE(before("#", "ADBG"));
    EXPECT_EQ(rows[std::size_t(order.front())].front(), '!');
}

TEST(RegisterDescriptions, ReceivedCodePointsAtItsRow)
{
    const auto &rows = descriptionRows();
    auto commandOfCode = [&](const char *code) {
        const int row = descriptionOfCode(code);
        return row < 0 ? std::string("-") : rowCommand(rows[std::size_t(row)]);
    };
    EXPECT_EQ(commandOfCode("cn"), "cn");
    EXPECT_EQ(commandOfCode("CN"), "CN");
    EXPECT_EQ(commandOfCode("DEV"), "?");
    EXPECT_EQ(commandOfCode("#"), "#");
    EXPECT_EQ(commandOfCode("EM"), "EM");
    EXPECT_EQ(commandOfCode("C"), "CC");  // the first row holding "  C"
    EXPECT_EQ(commandOfCode("QZQ"), "-");
    EXPECT_EQ(commandOfCode(""), "-");
}

}  // namespace
