#pragma once

#include "DataSource.h"
#include "Query.h"
#include "SearchCondition.h"
#include "TParametrosPesquisa.h"
#include "UpdateSql.h"

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace korva::ui {
class DbGrid;
}
namespace korva::lookup {
class SearchPanel;
}

namespace korva {

// The search dialog for choices of several rows and for lists with an active flag.
// The caller fills parametrosPesquisa and calls Open; the rows of its SELECT are
// listed, narrowed by the typed word and by "Ativos" / "Inativos", and marked in
// memory only. Every handler is an overridable member run inside the handler guard.
class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT

public:
    // The fixed columns of the grid.
    static constexpr int ColunaSelecionado = 0;
    static constexpr int ColunasDeDados = 9; // cxGrid1DBTableView1Column2 .. Column10
    static constexpr int ColunaAtivo = 10;

    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;
    int Tag = 0; // 1 while the search panel is in use

    // Runs the dialog modally. On OK the chosen texts; on Cancel nothing. An error
    // while preparing the list or reading the choice goes to the caller. The
    // parameters are back to their defaults on every way out.
    std::optional<QStringList> Open();

    QToolBar *ToolBar1 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Localiza = nullptr;
    QFrame *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QFrame *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    ui::DbGrid *cxGrid1 = nullptr;
    QFrame *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Localizar1 = nullptr;

    db::Query Query;
    db::UpdateSql UPD_Query; // comment-only statements: a mark is never written
    db::DataSource DS_Query;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_LocalizaClick();
    virtual void Word_SearchChange();
    virtual void Pesquisar1Click();
    virtual void Localizar1Click();
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void chkAtivosClick();
    virtual void chkInativosClick();
    virtual void b_SelecionarTodosClick();
    virtual void b_DesmarcarTodosClick();
    virtual void b_InverterSelecaoClick();
    virtual void cxGrid1DBTableView1DblClick();
    virtual void FormShow();

    // The colours every cell of a row is drawn with; an invalid background keeps
    // the grid's own.
    virtual void cxGrid1DBTableView1CustomDrawCell(int row, QColor &texto, QColor &fundo) const;

    static QString mensagemSemSituacao();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class Marcacao { Marcar, Desmarcar, Inverter };

    void buildToolBar();
    void buildSearchPanel();
    void buildActivePanel();
    void buildGrid();
    void buildMarkingPanel();
    void buildPopupMenus();
    void connectHandlers();

    void prepare();
    void bindColumns();
    void fitColumns(int entries);
    QStringList result() const;
    void finish();
    void reiniciaParametros();

    bool painelAtivoVisivel() const;
    int resultColumn() const;
    void marcaLinhas(Marcacao marcacao);
    void fechaComOk();

    std::unique_ptr<lookup::SearchPanel> m_panel;
    int m_posSel = 0;     // field index of SEL
    bool m_showing = false;
    int m_showCount = 0;  // tells a close deferred from one showing from the next
};

// The module-wide instance; owned by the module, null outside load .. LibExit.
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;

} // namespace korva
