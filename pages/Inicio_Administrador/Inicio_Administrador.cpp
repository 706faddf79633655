/*
 * Wires the administrator start page: the constructor binds the three labels and registers three
 * event handlers, creation points the page's two own queries at the session connection, showing
 * fills the labels, and each full redraw builds the monthly chart. The labels are read with the
 * data module's qryConsulta1 and qryConsulta2, while the chart uses the page's own queries of the
 * same names. IWAppFormCreate must therefore run before CarregaDashboard_Evolucao, or the chart's
 * queries have no connection.
 */
#include "pages/Inicio_Administrador/Inicio_Administrador.h"

#include "core/Log.h"
#include "core/UserSession.h"
#include "pages/Inicio_Administrador/EvolucaoConsultas.h"
#include "pages/Inicio_Administrador/NumerosInicio.h"
#include "platform/rtl/DateTime.h"

#include <exception>

namespace vs {

TfrmInicio_Administrador::TfrmInicio_Administrador() : TfrmPadrao("TfrmInicio_Administrador")
{
    BindComponent("lblAssinantes", lblAssinantes);
    BindComponent("lblNCMs", lblNCMs);
    BindComponent("lblUFs", lblUFs);
    RegisterHandler("IWAppFormCreate", &TfrmInicio_Administrador::IWAppFormCreate);
    RegisterHandler("frmInicio_AdministradorShow", &TfrmInicio_Administrador::frmInicio_AdministradorShow);
    RegisterHandler("IWAppFormRefreshForm", &TfrmInicio_Administrador::IWAppFormRefreshForm);
}

void TfrmInicio_Administrador::IWAppFormCreate()
{
    TZConnection* conexao = &UserSession()->DM->conConexao;
    qryConsulta1.Connection = conexao;
    qryConsulta2.Connection = conexao;
}

void TfrmInicio_Administrador::frmInicio_AdministradorShow()
{
    TDM& dm = *UserSession()->DM;
    const TNumerosInicio numeros = CarregaNumerosInicio(dm.qryConsulta1, dm.qryConsulta2);
    lblAssinantes->SetCaption(numeros.Assinantes);
    lblNCMs->SetCaption(numeros.NCMs);
    lblUFs->SetCaption(numeros.UFs);
}

void TfrmInicio_Administrador::IWAppFormRefreshForm()
{
    CarregaDashboard_Evolucao();
}

void TfrmInicio_Administrador::CarregaDashboard_Evolucao()
{
    try {
        // Both years' counts are read before any script is added, so a failure in either count
        // adds no partial chart to the start-up script.
        const int ano = YearOf(Date());
        const TContagemMensal esteAno = ContaConsultasDoAno(qryConsulta1, ano);
        // The year before the current one, read with the second query so that the first one's
        // result is left untouched.
        const TContagemMensal anoAnterior = ContaConsultasDoAno(qryConsulta2, ano - 1);
        AddToInitProc(MontaScriptEvolucao(ano, esteAno, anoAnterior));
    } catch (const std::exception& e) {
        // qryConsulta1 is closed on each path out, whether the counts succeed, fail with a
        // std::exception or fail with anything else.
        qryConsulta1.Close();
        GravaLog(std::string("CarregaDashboard_Evolucao: ") + e.what());
        return;
    } catch (...) {
        qryConsulta1.Close();
        GravaLog("CarregaDashboard_Evolucao: erro desconhecido");
        return;
    }
    qryConsulta1.Close();
}

}  // namespace vs
