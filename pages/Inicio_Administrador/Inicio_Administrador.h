#pragma once
// The administrator's start page: the number of active subscribers, the published NCMs
// and their share of the base, the states that have ICMS/IPI rules (filled when the page
// is shown), and the monthly chart of the consultation log, this year against last year
// (built at every full draw of the page).

#include "pages/comum/Padrao.h"
#include "platform/db/ZQuery.h"
#include "platform/web/IWLabel.h"

namespace vs {

class TfrmInicio_Administrador : public TfrmPadrao {
public:
    TfrmInicio_Administrador();

    // Counts this year's and last year's log rows per month and appends the chart script
    // to the page's start-up script. A failure is logged and sends no chart.
    void CarregaDashboard_Evolucao();

private:
    TIWLabel* lblAssinantes = nullptr;
    TIWLabel* lblNCMs = nullptr;
    TIWLabel* lblUFs = nullptr;
    // The chart's own queries, on the session's connection.
    TZQuery qryConsulta1;
    TZQuery qryConsulta2;

    void IWAppFormCreate();
    void frmInicio_AdministradorShow();
    void IWAppFormRefreshForm();
};

}  // namespace vs
