#pragma once

#include "C_DetailGrid5.h"
#include "DataSource.h"
#include "ItemEditorSession.h"
#include "ItemTreeOutcome.h"
#include "Query.h"
#include "UpdateSql.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLayout;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;

namespace korva::ui {
class ColumnTree;
class DbEdit;
class DbGrid;
class DbRadioGroup;
class LinkLabel;
class WidgetKeyAction;
} // namespace korva::ui

namespace korva::sheets {

class TF_FichaTecnica;
struct ItemCommandRefusal;
class ItemTreeCommands;
class SheetDocument;
class ItemTreeBuilder;
class ItemQueryRules;
class TF_FichaTecnicaDetalheItem;
class TF_FichaTecnicaDetalheProcesso;

// The sheet editor: the header of the list's current sheet, its item tree, its
// processes and its alternative units. The list creates it once and opens it for a
// new or the current sheet; items, processes and units are written as each is saved,
// the header by the editor's own save, before any row that refers to the sheet.
class TF_FichaTecnicaDetalhe : public korva::forms::TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_FichaTecnicaDetalhe(TF_FichaTecnica &list, QWidget *parent = nullptr);
    ~TF_FichaTecnicaDetalhe() override;

    // Header, bound to the list's MainTable.
    korva::ui::DbEdit *DBEditCodigo;
    korva::ui::DbRadioGroup *DBRadioGroupTipo;
    korva::ui::DbEdit *DBEditDescricao;
    korva::ui::DbEdit *DBEditUnidade;
    QToolButton *b_PesquisaUnidade;
    korva::ui::DbEdit *DBEditFator;
    QPushButton *btnAdicDocumento;
    QPushButton *btnExcDocumento;
    korva::ui::LinkLabel *lblNomeDocumento;

    QTabWidget *PageControl1;
    QWidget *TabItens;
    QWidget *TabProcessos;
    QWidget *TabUnidades;

    korva::ui::ColumnTree *TreeList1;
    QPushButton *b_AdicionaItem;
    QPushButton *b_ModificaItem;
    QPushButton *b_ExcluiItem;

    korva::ui::DbGrid *DBGrid3;
    QPushButton *b_AdicionaProcesso;
    QPushButton *b_ModificaProcesso;
    QPushButton *b_ExcluiProcesso;

    korva::ui::DbGrid *DBGrid2;
    QPushButton *b_ExcluiUnidade;

    korva::db::UpdateSql UPD_Item;
    korva::db::Query Q_Item;
    korva::db::DataSource DS_Item;
    korva::db::UpdateSql UPD_Processo;
    korva::db::Query Q_Processo;
    korva::db::DataSource DS_Processo;
    korva::db::UpdateSql UPD_Unidade;
    korva::db::Query Q_Unidade;
    korva::db::DataSource DS_Unidade;

    std::unique_ptr<TF_FichaTecnicaDetalheProcesso> F_FichaTecnicaDetalheProcesso;
    std::unique_ptr<TF_FichaTecnicaDetalheItem> F_FichaTecnicaDetalheItem;

    QTreeWidgetItem *Popup_CurrentNode = nullptr;
    bool gravou = false;
    int novo_subgrupo = 0;

    // Opens the item editor modally on Q_Item (insert for "N", edit for "A") and
    // writes back its operacao and CurrentNode when it closes. Set where the item
    // editor is created; the item commands refuse to run while it is empty.
    std::function<void(ItemEditorSession &)> openItemEditor;

    // The sheet being edited (the list's current row).
    double idFichaTecnica() const;
    // The builder of TreeList1, which the list's report also uses.
    ItemTreeBuilder &itemTree() const { return *m_tree; }
    TF_FichaTecnica &list() const { return m_list; }

    // Re-reads the item view and returns to the same item (the first row when it is gone).
    void LocalizaRegistro();
    // Saves the header when it is being inserted or changed and puts it back into edit.
    void GravaCabecalho();
    // The save of the header: the document's bytes go with it (see the list's
    // GravaDocumento); the list's mark is cleared once the save is committed.
    void Grava() override;

    void FormCreate() override;
    void FormShow(QObject *sender) override;

    virtual void b_PesquisaUnidadeClick();
    virtual void b_AdicionaItemClick();
    virtual void b_ModificaItemClick();
    virtual void b_ExcluiItemClick();

    // The item tree (kept in line with the database by every item command).
    // Adds the node of the item current in Q_Item, just saved, under ParentNode.
    void IncluiItemTreeView(QTreeWidgetItem *ParentNode);
    // Refreshes the node of the item current in Q_Item, just saved.
    void AlteraItemTreeView(QTreeWidgetItem *node);
    void DeleteOption(QTreeWidgetItem *CurrentNode);
    virtual void TreeList1Change(QTreeWidgetItem *node);
    virtual void TreeList1DragDrop(QTreeWidgetItem *origin, QTreeWidgetItem *destination);
    virtual void b_AdicionaProcessoClick();
    virtual void b_ModificaProcessoClick();
    virtual void b_ExcluiProcessoClick();
    virtual void b_ExcluiUnidadeClick();
    virtual void btnAdicDocumentoClick();
    virtual void btnExcDocumentoClick();
    virtual void lblNomeDocumentoClick();

    // Alternative units.
    virtual void Q_UnidadeBeforeInsert();
    virtual void Q_UnidadeAfterInsert();
    virtual void Q_UnidadeBeforePost();
    virtual void Q_UnidadeAfterPost();
    virtual void DBGrid2ColExit(int column);
    virtual void DBGrid2PesquisaUnidade();
    // Processes.
    virtual void Q_ProcessoAfterInsert();


private:
    QLayout *buildHeader();
    void buildPages();
    QWidget *buildItemsPage();
    QWidget *buildProcessesPage();
    QWidget *buildUnitsPage();
    void prepareQueries();
    void reopenDetails();
    void showDocumentName();
    void checkHeader();
    QWidget *headerControl(const QString &field) const;
    void fillUnitDescription();
    bool unitExists(const QVariant &code) const;
    void writeUnits();
    bool sheetBeingEdited() const;
    void attachItemMenu();
    void runItemEditor(ItemEditorSession &session);
    bool ownsNode(const QTreeWidgetItem *node) const;
    double currentItemId() const;
    // Tells the user why an item command was refused; false when it was not.
    bool refused(const std::optional<ItemCommandRefusal> &refusal) const;
    void tellStopped(const ItemTreeOutcome &outcome) const;

    TF_FichaTecnica &m_list;
    std::unique_ptr<ItemTreeBuilder> m_tree;
    std::unique_ptr<ItemQueryRules> m_itemRules;
    std::unique_ptr<ItemTreeCommands> m_commands;
    std::unique_ptr<SheetDocument> m_document;
};

} // namespace korva::sheets
