// Reading a request of the table plug-in into one value, without a database.

#include "pages/comum/TabelaServidor.h"

#include "platform/rtl/Errors.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

// Builds a complete request with draw 4, the search " a b " and two order entries (column `coluna`
// descending, then column 0 ascending), so each case varies only start, length and the first order
// column.
TNameValueList Campos(const std::string& start, const std::string& length, const std::string& coluna = "1")
{
    return TNameValueList({{"draw", "4"}, {"start", start}, {"length", length}, {"search[value]", " a b "},
                           {"order[0][column]", coluna}, {"order[0][dir]", "desc"},
                           {"order[1][column]", "0"}, {"order[1][dir]", "asc"}});
}

TEST(LePedidoTabelaTest, ReadsEveryFieldOnce)
{
    // With the second argument true the first order entry is read, giving column 1 and descending;
    // the second entry is ignored.
    const TPedidoTabela pedido = LePedidoTabela(Campos("20", "10"), true);
    EXPECT_EQ(pedido.Draw, 4);
    EXPECT_EQ(pedido.Inicio, 20);
    EXPECT_EQ(pedido.Quantidade, 10);
    EXPECT_EQ(pedido.Pesquisa, " a b ");  // as sent: the pattern is made later
    EXPECT_EQ(pedido.ColunaOrdem, 1);
    EXPECT_TRUE(pedido.Descendente);

    // Absent fields fall back to draw 0, an empty search, no order column and ascending order.
    const TPedidoTabela vazio = LePedidoTabela(TNameValueList({{"start", "0"}, {"length", "1"}}), false);
    EXPECT_EQ(vazio.Draw, 0);
    EXPECT_EQ(vazio.Pesquisa, "");
    EXPECT_FALSE(vazio.ColunaOrdem.has_value());
    EXPECT_FALSE(vazio.Descendente);
}

TEST(LePedidoTabelaTest, PageLimits)
{
    struct Caso {
        std::string start, length;
        std::int64_t inicio, quantidade;
    };
    // A length of 2000000000 is capped at kMaximoLinhasPagina; a negative start or a negative
    // length gives an empty page at 0; a zero length keeps start 7 and returns no rows.
    const std::vector<Caso> casos = {
        {"0", "2000000000", 0, kMaximoLinhasPagina}, {"-1", "10", 0, 0}, {"5", "-1", 0, 0}, {"7", "0", 7, 0}};
    for (const auto& caso : casos) {
        const TPedidoTabela pedido = LePedidoTabela(Campos(caso.start, caso.length), true);
        EXPECT_EQ(pedido.Inicio, caso.inicio) << caso.start << " " << caso.length;
        EXPECT_EQ(pedido.Quantidade, caso.quantidade) << caso.start << " " << caso.length;
    }
}

TEST(LePedidoTabelaTest, NumberFieldsMustBeWholeNumbers)
{
    // Each throws EConvertError: a non-numeric start, a fractional length, an empty or
    // exponent-form column, and a start of 9999999999.
    for (const auto& campos : {Campos("x", "10"), Campos("0", "1.5"), Campos("0", "10", ""),
                               Campos("0", "10", "1e3"), Campos("9999999999", "10")})
        EXPECT_THROW(LePedidoTabela(campos, true), EConvertError);
    // Under a fixed order the column is neither read nor checked.
    EXPECT_FALSE(LePedidoTabela(Campos("0", "10", "abc"), false).ColunaOrdem.has_value());
}

}  // namespace
}  // namespace vs
