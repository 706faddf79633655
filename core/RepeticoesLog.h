#pragma once
// Folds repeated log entries. A text is written the first time it comes; the same text
// again within `janela` of that is only counted. The count goes out as one entry, the
// text followed by " (repetida N vezes)", when the text's window ends (a new window then
// starts for it, so a flood gives one entry per window), or sooner, right before any
// other entry is written: whatever stands above a line in the log happened before it.
// A text that is not being counted is written at once, never held back. A few texts are
// followed at a time, so two errors that alternate are both folded; a text whose window
// ended with no repetition is forgotten.
//
// No clock and no file: the caller passes the time and writes, in their order, the
// entries that each call returns. Not thread-safe: the caller holds a lock.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

class TRepeticoesLog {
public:
    using Clock = std::chrono::steady_clock;

    explicit TRepeticoesLog(Clock::duration janela, std::size_t capacidade = 32);

    struct TEntrada {
        std::vector<std::string> linhas;  // to write now: the counts that are due, then the text unless counted
        bool contada = false;             // the text was only counted
    };

    TEntrada Entrada(std::string_view texto, Clock::time_point agora);

    // The counts whose windows have ended by `agora`.
    std::vector<std::string> Vencidas(Clock::time_point agora);

    // Every open count, the texts followed forgotten (the log moves to another file, or
    // the process ends).
    std::vector<std::string> Esvazia();

    // When the earliest open count's window ends; nothing when no count is open.
    std::optional<Clock::time_point> ProximoVencimento() const;

    // Forgets `texto`, whose entry could not be written: it is written again next time.
    void Esquece(std::string_view texto);

private:
    struct TTexto {
        std::string texto;
        Clock::time_point inicio;  // of its window
        std::size_t repetidas = 0;  // within the window, not yet written
    };

    static std::string Resumo(const TTexto& t);
    void DescarregaContagens(std::vector<std::string>& saida);

    Clock::duration janela_;
    std::size_t capacidade_;
    std::vector<TTexto> textos_;  // a handful: searched one by one
};

}  // namespace vs
