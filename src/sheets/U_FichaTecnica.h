#pragma once

#include "C_EntryGrid5.h"
#include "DocumentStorage.h"
#include "ItemSelectionRows.h"
#include "ItemTreeOutcome.h"
#include "Query.h"
#include "RelatorioFichaTecnica.h"
#include "Report.h"

#include <QImage>
#include <QList>
#include <functional>
#include <memory>

class QFrame;
class QProgressBar;
class QToolButton;

namespace korva::ui {
class DbGrid;
}

namespace korva::sheets {

class SelectionMarks;
class TF_FichaTecnicaDetalhe;

// The list of technical sheets, the module's main window: every sheet with its code,
// description, unit, factor and type and a print mark per row. New, change and delete
// go through the sheet editor the list creates with itself and keeps.
class TF_FichaTecnica : public korva::forms::TF_EntryGrid5 {
    Q_OBJECT

public:
    explicit TF_FichaTecnica(QWidget *parent = nullptr);
    ~TF_FichaTecnica() override;

    static QStringList mainTableSql();

    QToolButton *btnManutencao = nullptr;
    QFrame *cxGrid1 = nullptr;
    korva::ui::DbGrid *DBTVFichaTecnica = nullptr;
    QFrame *Panel6 = nullptr;
    QProgressBar *ProgressBarSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;

    // The attached document of the current sheet changed and its bytes are to be
    // stored (or cleared) by the next save of the editor.
    bool FAlterouImagem = false;

    std::unique_ptr<TF_FichaTecnicaDetalhe> F_FichaTecnicaDetalhe;

    // The technical-sheet report: the marked sheets (selection rows of key 1), the
    // products of the current one and its exploded items (selection rows of key 2).
    korva::db::Query Q_Relatorio;
    korva::db::Query Q_RelatorioProdutos;
    korva::db::Query Q_RelatorioItens;
    korva::report::Report ppReport1;
    RelatorioFichaTecnica Relatorio;

    // Writes the selection rows of key 2 for the items of that sheet, rebuilding the
    // editor's item tree for it.
    void FiltraItensTreeView(double vIdFichaTecnica);

    // Reads the current sheet's document when FAlterouImagem is set; the editor runs
    // it before its save's transaction starts.
    DocumentStorage::Pending LeDocumento() const;
    // Stores or clears the current sheet's document bytes read by LeDocumento; the
    // editor runs it inside its save's transaction, after the sheet row is written.
    void GravaDocumento(const DocumentStorage::Pending &documento);

    void FormCreate() override;
    void FormDestroy() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    virtual void B_Pesquisa_PrincipalClick();
    virtual void btnManutencaoClick();
    virtual void b_SelecionarTodosClick();
    virtual void b_DesmarcarTodosClick();
    virtual void b_InverterSelecaoClick();
    virtual void Q_RelatorioAfterOpen();
    virtual void ppReport1BeforePrint();
    virtual void ppDetailBand1BeforePrint();
    virtual void ppDetailBand3BeforePrint();
    virtual void ppGroupHeaderBand2BeforePrint();
    virtual void ppSummaryBandItensBeforePrint();

    virtual void MainTableAfterInsert();
    virtual void MainTableBeforePost();
    void MainTableAfterOpen() override;
    void MainTableAfterPost() override;

private:
    void buildToolBarChanges();
    void buildGrid();
    void buildMarkPanel();
    void walkMarks(const std::function<void(SelectionMarks &)> &change);
    void buildReport();
    int marcarParaImpressao();
    int insereFichasMarcadas();
    void preparaFicha();
    void recusaExclusaoDeComponente();

    // The items of the sheet prepared last, and which sheet the opening of the main
    // data prepared before its detail band prints.
    ItemSelectionRows m_itensRelatorio;
    ItemTreeOutcome m_arvoreRelatorio; // of that sheet's tree: whether the size guard cut it
    double m_fichaPreparadaNaAbertura = 0;
    QList<QImage> m_icones;
};

// The newest list window; the sheet editor and the other sheet windows reach their
// list through it.
extern TF_FichaTecnica *F_FichaTecnica;

} // namespace korva::sheets
