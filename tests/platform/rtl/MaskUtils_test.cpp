#include "platform/rtl/MaskUtils.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

TEST(FormatMaskText, PlacesTheValueAroundTheLiterals) {
    struct TCase {
        const char* Mask;
        const char* Value;
        const char* Text;
    };
    const TCase cases[] = {
        {"000.000.000-00;0; ", "12345678909", "123.456.789-09"},
        {"00.000.000/0000-00;0; ", "11222333000181", "11.222.333/0001-81"},
        {"(00)0000-0000;0; ", "3133334444", "(31)3333-4444"},
        {"(00)00000-0000;0; ", "31988887777", "(31)98888-7777"},
        {"000.000.000-00;0; ", "1234567890", "123.456.789-0 "},       // ten digits: blank last
        {"000.000.000-00;0; ", "", "   .   .   -  "},
        {"000.000.000-00;0; ", "123456789012345", "123.456.789-01"},  // extra characters dropped
        {"000.000.000-00;0;_", "12345", "123.45_.___-__"},            // the blank field
        {"000-000;0; ", "ab c", "ab -c  "},                           // characters are not checked
        {"000-000;1; ", "123-456", "123-456"},                        // value carries the literals
        {"000-000; ", "123456", "123-456"},                           // (the default)
        {"\\A00;0; ", "12", "A12"},                                   // escaped literal
        {"00/00/0000;0; ", "05032024", "05/03/2024"},
        {"00:00;0; ", "1407", "14:07"},
        {">LLL<lll;0; ", "aBcDeF", "ABCdef"},
        {"!999;0; ", "12", " 12"},                                    // filled from the right
        {"0_0;0; ", "12", "1 2"},
        {"CCC;0; ", "çãõx", "çãõ"},                                   // code points, not bytes
        {"", "123", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMaskText(c.Mask, c.Value), c.Text) << c.Mask << " / " << c.Value;
}

}  // namespace
}  // namespace vs
