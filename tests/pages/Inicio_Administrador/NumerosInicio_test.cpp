// The published share of the administrator start page.

#include "pages/Inicio_Administrador/NumerosInicio.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

TEST(PercentualPublicado, RoundsToNineDecimalsThenTruncates)
{
    struct Caso { std::int64_t publicados, total, percentual; };
    // 2/3 is 66.67 and becomes 66, 35/41 is 85.37 and becomes 85, and 29/100 stays 29 despite
    // floating-point error.
    for (const Caso c : {Caso{29, 100, 29}, Caso{57, 100, 57}, Caso{2, 3, 66}, Caso{1, 3, 33}, Caso{3, 4, 75},
                         Caso{0, 7, 0}, Caso{7, 7, 100}, Caso{35, 41, 85}})
        EXPECT_EQ(PercentualPublicado(c.publicados, c.total), c.percentual) << c.publicados << "/" << c.total;
}

TEST(PercentualPublicado, EmptyBaseGivesZero)
{
    // A zero total returns 0 instead of dividing.
    EXPECT_EQ(PercentualPublicado(0, 0), 0);
}

}  // namespace
}  // namespace vs
