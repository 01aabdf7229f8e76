// Seconds typed by the operator become tenths exactly as typed: these tests hold
// the accepted forms, the refusals, the caller's range, and the round trip with
// the text the windows show.
#include "core/format/decimal_entry.h"
#include "core/format/number_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

using namespace varnel::app;

namespace {

struct Row {
    const char *text;
    std::optional<int> tenths;
};

}  // namespace

TEST(DecimalEntry, FormsOfADuration)
{
    // The range of an effect duration: 0 .. 25.5 s.
    const Row rows[] = {
        {"1.1", 11},
        {"2,5", 25},
        {"2.50", 25},
        {"2.500000000000000000000", 25},
        {"3", 30},
        {"0", 0},
        {"0.0", 0},
        {" 3 ", 30},
        {"\t0.5 ", 5},
        {".5", 5},
        {",5", 5},
        {"5.", 50},
        {"007.5", 75},
        {"0000000000000000000000000000.1", 1},
        {"25.5", 255},
        // Digits finer than a tenth are refused, even where a double would round
        // them away.
        {"2.55", std::nullopt},
        {"2.05", std::nullopt},
        {"0.10000000000000001", std::nullopt},
        {"2.4999999999999999999", std::nullopt},
        // Out of the range.
        {"25.6", std::nullopt},
        {"26", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1000000000000000000000000000000.0", std::nullopt},
        // Not a number of seconds.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {",", std::nullopt},
        {"-1", std::nullopt},
        {"-0", std::nullopt},
        {"+1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2.3", std::nullopt},
        {"1..2", std::nullopt},
        {"1 .5", std::nullopt},
        {"1. 5", std::nullopt},
        {"1 000", std::nullopt},
        {"1a", std::nullopt},
        {"a1", std::nullopt},
        {"1e1", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5s", std::nullopt},
        {"\xD9\xA3", std::nullopt},  // an Arabic-Indic three
        {"1\n", std::nullopt},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string("\"") + r.text + "\"");
        EXPECT_EQ(parseTenths(r.text, 0, 255), r.tenths);
    }
}

TEST(DecimalEntry, TheCallersRangeDecides)
{
    struct RangeRow {
        const char *text;
        int lo;
        int hi;
        std::optional<int> tenths;
    };
    const RangeRow rows[] = {
        {"0.5", 5, 255, 5},
        {"0.4", 5, 255, std::nullopt},
        {"0", 1, 10, std::nullopt},
        {"1", 1, 10, 10},
        {"1.1", 1, 10, std::nullopt},
        // A minus sign only where the range admits values below zero.
        {"-1.5", -100, 100, -15},
        {"-0", -100, 100, 0},
        {" -10 ", -100, 100, -100},
        {"-10.1", -100, 100, std::nullopt},
        {"- 1", -100, 100, std::nullopt},
        {"-", -100, 100, std::nullopt},
        {"--1", -100, 100, std::nullopt},
        {"+1", -100, 100, std::nullopt},
        {"-0", 0, 100, std::nullopt},
        // The ends of int.
        {"214748364.7", 0, INT_MAX, INT_MAX},
        {"214748364.8", 0, INT_MAX, std::nullopt},
        {"-214748364.8", INT_MIN, INT_MAX, INT_MIN},
        {"-214748364.9", INT_MIN, INT_MAX, std::nullopt},
    };
    for (const RangeRow &r : rows) {
        SCOPED_TRACE(std::string("\"") + r.text + "\" in " + std::to_string(r.lo) + ".." + std::to_string(r.hi));
        EXPECT_EQ(parseTenths(r.text, r.lo, r.hi), r.tenths);
    }
}

TEST(DecimalEntry, EveryTenthOfTheRangeInEveryForm)
{
    for (int t = 0; t <= 255; ++t) {
        const std::string whole = std::to_string(t / 10);
        const std::string tenth = std::to_string(t % 10);
        for (const std::string &text : {whole + "." + tenth, whole + "," + tenth, whole + "." + tenth + "00"}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(parseTenths(text, 0, 255), t);
        }
    }
}

TEST(DecimalEntry, WhatTheWindowsShowReadsBackUnchanged)
{
    // A duration shown with the general format and entered again is the same
    // duration, up to 100000 s.
    for (int t = 0; t <= 1000000; ++t) {
        const std::string shown = formatGeneral(t / 10.0);
        const auto back = parseTenths(shown, 0, INT_MAX);
        if (back != t) {
            ADD_FAILURE() << t << " tenths shown as \"" << shown << "\"";
            break;
        }
    }
}
