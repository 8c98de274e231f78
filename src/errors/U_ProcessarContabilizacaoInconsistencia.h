#pragma once

#include "C_Form5.h"
#include "DataSource.h"
#include "Query.h"
#include "Report.h"

#include <QString>

class QToolButton;

namespace korva::report {
class Label;
}

namespace korva::ui {
class DbGrid;
}

namespace korva {

// The accounting inconsistencies recorded for the failed accounting run of this
// session. The error dialog creates it per accounting error and releases it after.
class TF_ProcessarContabilizacaoInconsistencia : public korva::forms::TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Texts for the report's header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    korva::db::Query Q_Inconsistencia;
    korva::db::DataSource DS_Inconsistencia;
    korva::ui::DbGrid *cxGrid1 = nullptr;
    QToolButton *B_Imprime = nullptr;
    // The printed list, over Q_Inconsistencia; its header labels take the texts above.
    korva::report::Report Relatorio;
    korva::report::Label *pplbEmpresa = nullptr;
    korva::report::Label *pplbPeriodo = nullptr;

    void FormCreate() override;
    // Shows the report in the preview, from which it is printed.
    virtual void B_ImprimeClick();
    virtual void RelatorioBeforePrint();

private:
    void buildGrid();
    void buildPrintButton();
    void buildReport();
};

// The list of the accounting error being handled; null when none is.
extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;

} // namespace korva
