/*
 * Turns the current row of a notification query into a TNotificacao. Columns are copied by name,
 * and the registration time becomes "dd/mm/yyyy hh:mm" text, or the empty text when that column is
 * null.
 */
#include "pages/comum/Notificacao.h"

#include "platform/rtl/DateTime.h"

namespace vs {
namespace {

std::string DataHora(const TZField& campo)
{
    return campo.IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy hh:mm", campo.AsDateTime());
}

}  // namespace

TNotificacao LeNotificacao(const TZQuery& query)
{
    TNotificacao notificacao;
    notificacao.Sequencia = query.FieldByName("NTF_SEQUENCIA").AsInteger();
    notificacao.DataHora = DataHora(query.FieldByName("NTF_DATAREGISTRO"));
    notificacao.Titulo = query.FieldByName("NTF_TITULO").AsString();
    notificacao.Texto = query.FieldByName("NTF_TEXTO").AsString();
    notificacao.Icone = query.FieldByName("NTF_ICONE").AsString();
    notificacao.Tipo = query.FieldByName("NTF_TIPO").AsString();
    // Any status other than 0 counts as read.
    notificacao.Lida = query.FieldByName("NTF_STATUS").AsInteger() != 0;
    return notificacao;
}

}  // namespace vs
