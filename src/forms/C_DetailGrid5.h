#pragma once

#include "C_Global_Form5.h"
#include "TSavedObject.h"

#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QToolButton;

namespace korva::db {
class Query;
}
namespace korva::i18n {
class TranslationTable;
}
namespace korva::ui {
class DbGrid;
}

namespace korva::forms {

// The base of every record editor: a modal window that edits one row of its
// caller's query in place. The caller hands its query to every mode call and sees
// the outcome in it; the editor never owns it. Saving and deleting run inside a
// transaction through the query's cached updates. A user without the change right
// sees the row read-only. The window previews every key (Enter moves on, Esc exits).
class TF_DetailGrid5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    using TNotifyEvent = TSavedObject::TNotifyEvent;

    // The answer ExcluiRegistro uses when it does not ask: the row goes only on mrYes.
    enum TModalResult : int { mrNone = 0, mrYes = 6, mrNo = 7 };

    explicit TF_DetailGrid5(QWidget *parent = nullptr);
    ~TF_DetailGrid5() override;

    QAction *Template_Separator1 = nullptr;
    QToolButton *B_Novo = nullptr;
    QToolButton *B_Grava = nullptr;
    QAction *Template_Separator2 = nullptr;
    QToolButton *B_Sair = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Grava1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Sair1 = nullptr;

    // For the detail grids of derived editors; no handlers here, and the shortcuts
    // work only where a derived editor puts the items on a grid.
    QMenu *PopupMenu2 = nullptr;
    QAction *Adiciona1 = nullptr;
    QAction *Modifica1 = nullptr;
    QAction *Exclui1 = nullptr;

    korva::i18n::TranslationTable *siLang_F_DetailGrid5 = nullptr;

    // The caller's query, set by every mode call; never owned.
    korva::db::Query *MainTable = nullptr;
    // Receives the focus at every showing.
    QWidget *FirstTabField = nullptr;
    // Read again by every insert and change call.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs inside the transaction after the changes are applied, before the commit;
    // true when deleting, false when saving.
    std::function<void(bool deleting)> OnCommit;
    // Runs after Cancela has discarded the cached changes (a failed delete included).
    std::function<void()> OnCancel;
    // The window's show handler (FormShow); the read-only display detaches it.
    TNotifyEvent OnShow;

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;

    // Runs FormCreate once. The form factory calls it right after construction; a
    // window built otherwise runs it when it is first shown.
    void created();

    // Mode calls of the query's owner.
    void NovoRegistro(korva::db::Query &MTable);
    void AlteraRegistro(korva::db::Query &MTable);
    // Deletes the current row without showing the window when the answer (asked when
    // Pergunta, else Retorno) is mrYes.
    void ExcluiRegistro(korva::db::Query &MTable, bool Pergunta, TModalResult Retorno);
    void ConsultaRegistro(korva::db::Query &MTable);

    // Operations for derived editors. Every save and discard of the window runs Grava
    // and Cancela, so an editor that extends them calls the base's first.
    void Novo();
    void Altera();
    virtual void Grava();
    virtual void Cancela();
    void ExecutaOnExit();
    void CliqueTitulo(korva::ui::DbGrid *grid, int Column);
    // A detail grid of a derived editor: a title click orders its rows (CliqueTitulo) and,
    // with a button, a double click clicks it while it is enabled.
    void setDetailGrid(korva::ui::DbGrid *grid, QAbstractButton *doubleClickButton = nullptr);

    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();

    virtual void FormCreate();
    // sender: the window at a showing, B_Novo after a save and new.
    virtual void FormShow(QObject *sender);
    // Each time the window becomes active; switches to the read-only display when
    // a change call asked for it.
    virtual void FormActivate();
    // Set canClose to false to keep the window open.
    virtual void FormClose(bool &canClose);
    // Every typed character, before the focused control gets it; set key to a null
    // QChar to swallow it.
    virtual void FormKeyPress(QChar &key);

    // Every way of closing ends here: FormClose may keep the window open.
    void done(int result) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBar();
    void buildPopupMenus();
    void buildTranslations();
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut);
    korva::db::Query &mainTable() const;
    void readRights();
    void undoReadOnlyDisplay();
    void takeOverControls();
    void applyInsertRight();
    void showModal();
    bool askToConfirm(const QString &id);

    bool m_created = false;
};

} // namespace korva::forms
