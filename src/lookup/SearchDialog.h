#pragma once

#include "DataSource.h"
#include "Query.h"

#include <QDialog>
#include <QString>
#include <QVariant>

class QAction;
class QBoxLayout;
class QEvent;
class QFrame;
class QLineEdit;
class QMenu;
class QShowEvent;
class QToolBar;
class QToolButton;

namespace korva::ui {
class DbGrid;
}

namespace korva::lookup {

// What the module's search dialogs share: the tool bar (OK, Cancel and the search
// button), the search panel around the search text, the read-only grid over Query,
// the pop-up menus with their keys (F3 searches, Enter confirms, Esc cancels, Enter in
// the search text searches, Down in it goes to the rows), the modal run and the rule
// that settles a search.
// Every handler is an overridable member run inside the handler guard.
class SearchDialog : public QDialog {
    Q_OBJECT

public:
    // The search button and the F3 item, which the variants name and caption apart.
    struct SearchButton {
        QString objectName;
        QString caption;
        QString hint;
        QString menuCaption;
    };

    ~SearchDialog() override;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QFrame *Panel1 = nullptr;
    QLineEdit *Word_Search = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Localizar1 = nullptr;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void Pesquisar1Click();
    // Searches, then gives the grid the focus when the search ended normally.
    virtual void Localizar1Click();
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(int column) = 0;
    virtual void FormShow();
    // One grid column per field of the query.
    virtual void QueryAfterOpen();

protected:
    SearchDialog(const SearchButton &button, QWidget *parent);

    // The variant's search (its B_LocalizaClick or B_PesquisaClick).
    virtual void searchClicked() = 0;

    QToolButton *searchButton() const { return m_searchButton; }
    // Where a variant puts its own controls around the search text.
    QBoxLayout *panelLayout() const { return m_panelLayout; }
    void setSearchPanelShown(bool shown);
    void setCentredOnScreen(bool on) { m_centredOnScreen = on; }

    // The module's session is taken at each call: the dialogs exist before it does.
    void attachDatabase();
    // Shows the dialog through the modal service; true when it closed with OK.
    bool runModal();
    // Field `position` (from 1) of the current row; null when there is none.
    QVariant currentValue(int position) const;
    // After a search: with one row, OK when closeOnSingleRow; with more, the first
    // row becomes current and the action ends silently (ui::Abort).
    void settleSearch(bool closeOnSingleRow);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    db::Query Query;
    db::DataSource DataSource1;

private:
    void buildToolBar(const SearchButton &button);
    void buildPanel();
    void buildGrid();
    void buildMenus(const SearchButton &button);
    void connectHandlers();
    bool isEnter(QEvent *event) const;
    bool enterGrid();
    void fitColumns();

    QToolButton *m_searchButton = nullptr;
    QAction *m_searchButtonAction = nullptr;
    QBoxLayout *m_panelLayout = nullptr;
    bool m_centredOnScreen = false;
};

} // namespace korva::lookup
