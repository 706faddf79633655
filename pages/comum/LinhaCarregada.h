#pragma once
// The stored row that an editor loaded, kept as it was then (every column, those the page
// does not show included), so that its save writes over that row only while it is still
// so: a save that finds it changed by another user since, or deleted, writes nothing
// and says so, instead of undoing the other user's change. The page's own writes are
// read back, so they never count as another user's.
//
//   TLinhaCarregada linha{"ASSINANTES", {"ASS_CODIGO"}};
//   linha.Carrega(dm, {codigo});           // before the page reads what it shows
//   ...
//   TZTransaction transacao(dm.conConexao);
//   if (linha.Confere(dm) != TConferencia::Inalterada) ... refuse
//   ... the UPDATE ...
//   linha.Rele(dm, {codigo});              // the page's own write, pending
//   transacao.Commit();
//   linha.Confirma();                      // Descarta() when the transaction was undone
//
// When the commit's answer was lost (the write may be stored or not), Descarta(true)
// remembers that the page's own write may be what changed the row: a later Confere
// then says Incerta rather than Alterada, and the page asks to reopen the record
// instead of blaming another user. Unchanged, the row was not written and saves as usual.
//
// The row is read before what the page shows of it, so a change that lands between
// the two reads makes the save refuse (the page may show the newer values but keeps
// the older row): never the other way round, which would let the save undo it.

#include <optional>
#include <string>
#include <vector>

#include "platform/db/Value.h"

namespace vs {

class TDM;

enum class TConferencia {
    Inalterada,  // the stored row is the one loaded: the save may write
    Alterada,    // another user changed it since it was loaded
    Excluida,    // another user deleted it since it was loaded
    Incerta,     // changed since it was loaded, maybe by the page's own write whose outcome is unknown
};

class TLinhaCarregada {
public:
    // The table and its key columns, fixed by code.
    TLinhaCarregada(std::string tabela, std::vector<std::string> chave);

    // Reads the stored row of key `valores` (in the order of the key columns) and keeps
    // it; false, and nothing kept, when there is none. Raises on a database error.
    bool Carrega(TDM& dm, std::vector<TValue> valores);
    // Nothing loaded (a new row, or the dialog opened for one).
    void Esquece();
    bool Carregada() const { return lida_.has_value(); }

    // Inside the save's transaction: locks the stored row (until the transaction ends)
    // and compares it with the one loaded. Raises outside a transaction, and when
    // nothing was loaded.
    TConferencia Confere(TDM& dm) const;

    // After the page's own write of the row of key `valores`, in the same transaction:
    // reads it back; it becomes the loaded row with Confirma(), once the transaction is
    // committed, and is forgotten by Descarta(), when it was undone or its commit's
    // outcome is unknown (`incerta`: then Confere says Incerta for a changed row, until
    // the next load or committed write).
    void Rele(TDM& dm, std::vector<TValue> valores);
    void Confirma();
    void Descarta(bool incerta = false);
    // The page's own write of the row, not read back, may be stored or not (its answer
    // was lost): as Descarta(true) after a Rele.
    void MarcaIncerta() { incerta_ = true; }

private:
    struct TLida {
        std::vector<TValue> chave;
        std::vector<TValue> colunas;
    };
    std::optional<TLida> Le(TDM& dm, std::vector<TValue> valores, bool travar) const;

    std::string tabela_;
    std::vector<std::string> colunasChave_;
    std::optional<TLida> lida_;
    std::optional<TLida> relida_;
    bool incerta_ = false;
};

}  // namespace vs
