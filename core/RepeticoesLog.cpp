/*
 * Folds repeats by keeping the texts it follows in a short vector, each with its window's start
 * and its unwritten count. Entrada handles each new entry, Vencidas serves the timer and Esvazia
 * serves a change of file. Entrada and Esvazia share DescarregaContagens, which puts the open
 * counts out ahead of anything else.
 */
#include "core/RepeticoesLog.h"

#include <algorithm>

namespace vs {

// A capacity of 0 becomes 1, so the eviction in Entrada always leaves room.
TRepeticoesLog::TRepeticoesLog(Clock::duration janela, std::size_t capacidade)
    : janela_(janela), capacidade_(std::max<std::size_t>(capacidade, 1))
{
}

// A count of 1 gives "x (repetida 1 vez)"; a count of 3 gives "x (repetida 3 vezes)".
std::string TRepeticoesLog::Resumo(const TTexto& t)
{
    return t.texto + (t.repetidas == 1 ? " (repetida 1 vez)" : " (repetida " + std::to_string(t.repetidas) + " vezes)");
}

TRepeticoesLog::TEntrada TRepeticoesLog::Entrada(std::string_view texto, Clock::time_point agora)
{
    TEntrada saida{Vencidas(agora), false};
    const auto seguido = std::find_if(textos_.begin(), textos_.end(), [&](const TTexto& t) { return t.texto == texto; });
    if (seguido != textos_.end()) {
        ++seguido->repetidas;
        saida.contada = true;
        return saida;
    }
    // With a 5 s window: A at 0 s is written and A at 2 s is counted. B at 3 s then returns "A
    // (repetida 1 vez)" followed by B. All counts are now 0, so the text evicted below loses none.
    DescarregaContagens(saida.linhas);
    saida.linhas.emplace_back(texto);
    if (textos_.size() >= capacidade_)
        textos_.erase(std::min_element(textos_.begin(), textos_.end(),
                                       [](const TTexto& a, const TTexto& b) { return a.inicio < b.inicio; }));
    textos_.push_back(TTexto{std::string(texto), agora, 0});
    return saida;
}

// A window that ended with no repetition forgets its text. A window that ended with a count writes
// the count and starts a new window at agora.
std::vector<std::string> TRepeticoesLog::Vencidas(Clock::time_point agora)
{
    std::vector<std::string> saida;
    for (auto t = textos_.begin(); t != textos_.end();) {
        if (agora - t->inicio < janela_) {
            ++t;
        } else if (t->repetidas == 0) {
            t = textos_.erase(t);
        } else {
            saida.push_back(Resumo(*t));
            t->repetidas = 0;
            t->inicio = agora;
            ++t;
        }
    }
    return saida;
}

std::vector<std::string> TRepeticoesLog::Esvazia()
{
    std::vector<std::string> saida;
    DescarregaContagens(saida);
    textos_.clear();
    return saida;
}

std::optional<TRepeticoesLog::Clock::time_point> TRepeticoesLog::ProximoVencimento() const
{
    std::optional<Clock::time_point> proximo;
    for (const TTexto& t : textos_)
        if (t.repetidas > 0 && (!proximo || t.inicio + janela_ < *proximo))
            proximo = t.inicio + janela_;
    return proximo;
}

void TRepeticoesLog::Esquece(std::string_view texto)
{
    std::erase_if(textos_, [&](const TTexto& t) { return t.texto == texto; });
}

void TRepeticoesLog::DescarregaContagens(std::vector<std::string>& saida)
{
    for (TTexto& t : textos_)
        if (t.repetidas > 0) {
            saida.push_back(Resumo(t));
            t.repetidas = 0;
        }
}

}  // namespace vs
