#pragma once

#include "C_Global_Form5.h"
#include "Query.h"
#include "UpdateSql.h"

class QAction;
class QMenu;
class QToolButton;

namespace korva::db {
class DataSource;
}
namespace korva::i18n {
class TranslationTable;
}
namespace korva::ui {
class DbGrid;
}

namespace korva::forms {

class TF_FiltroGlobal2;

// The base of every list window: the standard actions in a tool bar and in the
// window's menu, one main query with cached updates, the user's rights, ordering by
// a clicked title and the filter's criteria. A derived screen gives the statements,
// the grid and the handlers of new, change and delete. Handlers are overridable
// members run inside the handler guard; a derived one calls the base's first.
class TF_EntryGrid5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    // Runs the base's FormDestroy; a derived screen that extends FormDestroy calls its
    // own from its destructor.
    ~TF_EntryGrid5() override;

    QAction *Template_Separator1 = nullptr;
    QToolButton *B_Novo = nullptr;
    QToolButton *B_Altera = nullptr;
    QToolButton *B_Exclui = nullptr;
    QAction *Template_Separator2 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Pesquisa_Principal = nullptr; // hidden; a derived screen may show it with a handler of its own
    QToolButton *B_Filtro = nullptr;
    QToolButton *B_Print = nullptr;
    QAction *Template_Separator3 = nullptr;
    QToolButton *B_Sair = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Altera1 = nullptr;
    QAction *Exclui1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Filtro1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *N2 = nullptr;
    QAction *Sair1 = nullptr;

    korva::db::UpdateSql UPD_MainTable;
    korva::db::Query MainTable;
    korva::db::DataSource *DS_MainTable = nullptr;
    korva::db::UpdateSql Upd_Criterio;
    korva::db::Query Q_Criterio_Filtro2;
    // The filter window while a filter action runs; null otherwise.
    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;

    // Read at every showing; true = the user may not insert / change / delete.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // The grid whose columns the listing prints; a derived screen sets one of them,
    // directly or through setMainGrid.
    korva::ui::DbGrid *Grid = nullptr;
    korva::ui::DbGrid *cxGridTV = nullptr;
    korva::ui::DbGrid *cxGridBandTV = nullptr;

    korva::i18n::TranslationTable *siLang_F_EntryGrid5 = nullptr;

    // Runs FormCreate once. The form factory calls it right after construction; a
    // window built otherwise runs it when it is first shown.
    void created();

    // Enables the actions for the rights and the main query's rows.
    void Ativa_Desativa_Botoes();
    // Orders the rows of a classic grid by the column whose title was clicked.
    void CliqueTitulo(korva::ui::DbGrid *grid, int Column);
    // Orders the rows of a grid view by the column whose title was clicked, alternating
    // the direction with the view's sort indicator.
    void CliqueTituloCxGrid(korva::ui::DbGrid *pGrid, int Column);
    // The grid over DS_MainTable, wired once here: a title click orders the rows
    // (CliqueTitulo for a classic grid, CliqueTituloCxGrid for a grid view), a double
    // click runs MainGridDblClick, and the grid becomes the one the listing prints
    // (Grid, cxGridTV or cxGridBandTV by its kind and view).
    void setMainGrid(korva::ui::DbGrid *grid);

    virtual void B_NovoClick();
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    // A double click on the main grid: B_Altera's click while it is enabled.
    virtual void MainGridDblClick();

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose();
    virtual void FormDestroy();
    // A character delivered to the window itself (the window does not preview its
    // controls' keys); set key to a null QChar to swallow it.
    virtual void FormKeyPress(QChar &key);

    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

    // Every way of closing ends here: FormClose, then the window closes.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildToolBar();
    void buildPopupMenu();
    void buildTranslations();
    void prepareData();
    QAction *addMenuItem(const QString &name, const QString &caption, const QKeySequence &shortcut,
                         QToolButton *button);

    bool m_created = false;
};

} // namespace korva::forms
