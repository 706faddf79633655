#include "pages/comum/LinhaCarregada.h"

#include <utility>

#include "core/DataModule.h"
#include "platform/db/DatabaseError.h"

namespace vs {

TLinhaCarregada::TLinhaCarregada(std::string tabela, std::vector<std::string> chave)
    : tabela_(std::move(tabela)), colunasChave_(std::move(chave))
{
}

std::optional<TLinhaCarregada::TLida> TLinhaCarregada::Le(TDM& dm, std::vector<TValue> valores, bool travar) const
{
    auto colunas = dm.LeLinha(tabela_, colunasChave_, valores, travar);
    if (!colunas)
        return std::nullopt;
    return TLida{std::move(valores), std::move(*colunas)};
}

bool TLinhaCarregada::Carrega(TDM& dm, std::vector<TValue> valores)
{
    relida_.reset();
    incerta_ = false;
    lida_ = Le(dm, std::move(valores), false);
    return lida_.has_value();
}

void TLinhaCarregada::Esquece()
{
    lida_.reset();
    relida_.reset();
    incerta_ = false;
}

// Without the transaction the lock would end with the statement, and another save could
// slip in between the comparison and the write.
TConferencia TLinhaCarregada::Confere(TDM& dm) const
{
    if (!dm.conConexao.InTransaction())
        throw EDatabaseError("the row of " + tabela_ + " must be compared inside the save's transaction");
    if (!lida_)
        throw EDatabaseError("no row of " + tabela_ + " was loaded to compare");
    const auto atual = dm.LeLinha(tabela_, colunasChave_, lida_->chave, true);
    if (!atual)
        return TConferencia::Excluida;
    if (*atual == lida_->colunas)
        return TConferencia::Inalterada;
    return incerta_ ? TConferencia::Incerta : TConferencia::Alterada;
}

void TLinhaCarregada::Rele(TDM& dm, std::vector<TValue> valores)
{
    relida_ = Le(dm, std::move(valores), false);
}

void TLinhaCarregada::Confirma()
{
    if (relida_) {
        lida_ = std::move(relida_);
        incerta_ = false;
    }
    relida_.reset();
}

// Only a row written in the lost commit (read back) may have been changed by it.
void TLinhaCarregada::Descarta(bool incerta)
{
    if (incerta && relida_)
        incerta_ = true;
    relida_.reset();
}

}  // namespace vs
