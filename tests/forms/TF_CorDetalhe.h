#pragma once

#include "C_DetailGrid5.h"
#include "DataSource.h"
#include "Query.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace korva::ui {
class DbEdit;
class DbGrid;
} // namespace korva::ui

namespace korva::test {

// A record editor of colours (korva_pcp.cor) as the module's editors are built: edit
// boxes bound to the caller's data source, a side speed button and a push button, a
// classic grid (a detail grid whose double click clicks the speed button) and a suite
// grid over its own detail query of processes, a memo.
class TF_CorDetalhe : public korva::forms::TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_CorDetalhe(korva::db::DataSource *callerSource, QWidget *parent = nullptr);

    korva::ui::DbEdit *edtCodigo;
    korva::ui::DbEdit *edtDescricao;
    QToolButton *b_Pesquisa;
    QPushButton *b_Limpar;
    korva::ui::DbGrid *DBGrid1;
    korva::ui::DbGrid *cxGrid1;
    QPlainTextEdit *memObs;

    korva::db::Query Q_Processo;
    korva::db::DataSource DS_Processo;

    // The sender of every run of the show handler, by objectName.
    QStringList shows;

    void FormShow(QObject *sender) override;
};

} // namespace korva::test
