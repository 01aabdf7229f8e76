// The general number format of seconds and frequencies: the cases below hold the
// shortest text, the rounding to significant digits (half away from zero, on the
// decimal digits) and the notation of the values the windows show.
#include "core/format/number_format.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

using namespace varnel::app;

TEST(NumberFormat, Cases)
{
    struct Row {
        double value;
        int digits;
        const char *text;
    };
    const Row rows[] = {
        // Shortest text, no trailing zeros or point.
        {2.0, kGeneralDigits, "2"},
        {1.5, kGeneralDigits, "1.5"},
        {0.1, kGeneralDigits, "0.1"},
        {59.94, kGeneralDigits, "59.94"},
        {100, kGeneralDigits, "100"},
        {100000, kGeneralDigits, "100000"},
        {0.05, kGeneralDigits, "0.05"},
        {25.5, kGeneralDigits, "25.5"},
        {0, kGeneralDigits, "0"},
        {-0.0, kGeneralDigits, "0"},
        {-1.5, kGeneralDigits, "-1.5"},
        {1.0 / 3, kGeneralDigits, "0.333333333333333"},
        {2.0 / 3, kGeneralDigits, "0.666666666666667"},
        // Arithmetic noise goes.
        {0.1 + 0.2, kGeneralDigits, "0.3"},
        {0.1 * 3, kGeneralDigits, "0.3"},
        {1.1 * 1.1, kGeneralDigits, "1.21"},
        // Significant digits.
        {12.34, 3, "12.3"},
        {0.05, 3, "0.05"},
        {60000.0 / 1001, 4, "59.94"},
        {60000.0 / 1001, 2, "60"},
        {123456, 3, "123000"},
        {0.000123456, 2, "0.00012"},
        // Half away from zero, on the digits as written: 2.345 and 1.005 are a
        // little less in binary, 0.125 and 2.5 are exact halves.
        {2.345, 3, "2.35"},
        {1.005, 3, "1.01"},
        {0.125, 2, "0.13"},
        {0.375, 2, "0.38"},
        {2.5, 1, "3"},
        {-2.5, 1, "-3"},
        {3.5, 1, "4"},
        {2.449, 2, "2.4"},
        // A carry through every digit.
        {9.995, 3, "10"},
        {99999.95, 6, "100000"},
        {0.0999, 2, "0.1"},
        {-9.96, 2, "-10"},
        // Digits outside 1..17 are brought into it.
        {2.345, 0, "2"},
        {2.345, -4, "2"},
        {0.1, 40, "0.1"},
        // Notation: plain from 1e-5 to below 1e15, exponent outside.
        {0.00001, kGeneralDigits, "0.00001"},
        {0.0000099, kGeneralDigits, "9.9e-06"},
        {123456789012345.0, kGeneralDigits, "123456789012345"},
        {1e15, kGeneralDigits, "1e+15"},
        {1.5e20, kGeneralDigits, "1.5e+20"},
        {-2.5e-300, kGeneralDigits, "-2.5e-300"},
        {999999999999999.9, kGeneralDigits, "1e+15"},
        {std::numeric_limits<double>::infinity(), kGeneralDigits, "inf"},
        {-std::numeric_limits<double>::infinity(), kGeneralDigits, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), kGeneralDigits, "nan"},
    };
    for (const Row &r : rows) {
        std::ostringstream label;
        label << std::setprecision(17) << r.value << " with " << r.digits << " digits";
        SCOPED_TRACE(label.str());
        EXPECT_EQ(formatGeneral(r.value, r.digits), r.text);
    }
}

TEST(NumberFormat, HundredthsAreWrittenAsTyped)
{
    // Frequencies and durations with up to two decimals, up to 1000, against
    // their text built from integers.
    for (int h = 0; h <= 100000; ++h) {
        std::string expected = std::to_string(h / 100);
        if (h % 100 != 0) {
            const int cents = h % 100;
            expected += "." + std::to_string(cents / 10) + (cents % 10 ? std::to_string(cents % 10) : "");
        }
        if (formatGeneral(h / 100.0) != expected) {
            ADD_FAILURE() << h << " hundredths: \"" << formatGeneral(h / 100.0) << "\", expected \"" << expected << "\"";
            break;
        }
    }
}
