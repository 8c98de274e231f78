#pragma once

#include "C_DetailGrid5.h"
#include "DataSource.h"
#include "ItemFields.h"
#include "Query.h"
#include "UpdateSql.h"

#include <functional>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidgetItem;

namespace korva::ui {
class DbCheckBox;
class DbEdit;
class DbGrid;
class DbRadioGroup;
} // namespace korva::ui

namespace korva::sheets {

class TF_FichaTecnicaDetalhe;
struct ItemCheckFailure;

// The item editor: one item of the edited sheet (material, group or component), what
// it refers to, its unit, process, consumptions, species and flags, and the materials
// that may substitute it, on the sheet editor's Q_Item. The tree commands open it.
class TF_FichaTecnicaDetalheItem : public korva::forms::TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_FichaTecnicaDetalheItem(TF_FichaTecnicaDetalhe &editor, QWidget *parent = nullptr);
    ~TF_FichaTecnicaDetalheItem() override;

    // "N" while adding items, "A" while modifying one.
    QString operacao;
    // The parent of the item being added (null: top level), or the node being modified.
    QTreeWidgetItem *CurrentNode = nullptr;
    // Read-only for a group that still has members.
    void setTypeChoiceEditable(bool editable);

    korva::ui::DbRadioGroup *KestilDBRadioGroup1 = nullptr;
    QWidget *PanelSequencia = nullptr;
    korva::ui::DbEdit *DBEditSequencia = nullptr;
    QLabel *LabelReferencia = nullptr;
    korva::ui::DbEdit *DBEdit1 = nullptr;
    QToolButton *b_Pesquisa = nullptr;
    korva::ui::DbEdit *DBTextDescricao = nullptr;
    korva::ui::DbEdit *DBEditUnidade = nullptr;
    QToolButton *b_PesquisaUnidade = nullptr;
    korva::ui::DbEdit *DBEditProcesso = nullptr;
    QToolButton *b_PesquisaProcesso = nullptr;
    korva::ui::DbEdit *DBTextProcesso = nullptr;
    korva::ui::DbEdit *DBEditQuantidade = nullptr;
    korva::ui::DbEdit *DBEditConsumoReal = nullptr;
    korva::ui::DbEdit *DBTextUnidadePrevisto = nullptr;
    korva::ui::DbEdit *DBTextUnidadeReal = nullptr;
    QWidget *PanelTipoConsumo = nullptr;
    korva::ui::DbRadioGroup *DBRadioGroupConsumoPrevisto = nullptr;
    korva::ui::DbRadioGroup *DBRadioGroupConsumoReal = nullptr;
    korva::ui::DbRadioGroup *DBRadioGroupEspecie = nullptr;
    QWidget *PanelTipoEmbalagem = nullptr;
    korva::ui::DbRadioGroup *DBRadioGroupTipoEmbalagem = nullptr;
    QWidget *PanelFormaConsumo = nullptr;
    korva::ui::DbRadioGroup *DBRadioGroupFormaConsumo = nullptr;
    korva::ui::DbCheckBox *DBCheckBoxAlteracaoProducao = nullptr;
    korva::ui::DbCheckBox *DBCheckBoxGeraItemSubOp = nullptr;
    QGroupBox *GroupBoxSubstitutos = nullptr;
    korva::ui::DbGrid *DBGridSubstitutos = nullptr;
    QPushButton *b_IncluiSubstituto = nullptr;
    QPushButton *b_ExcluiSubstituto = nullptr;

    korva::db::UpdateSql UPD_Item_substituto;
    korva::db::Query Q_Item_substituto;
    korva::db::DataSource DS_Item_substituto;

    void FormCreate() override;
    void FormShow(QObject *sender) override;
    void B_NovoClick() override;
    // A save the database refused leaves the sheet editor's gravou as it was.
    void Grava() override;

    virtual void KestilDBRadioGrup1Click();
    virtual void b_PesquisaClick();
    virtual void DBEdit1Exit();
    virtual void b_PesquisaUnidadeClick();
    virtual void DBEditUnidadeExit();
    virtual void b_PesquisaProcessoClick();
    virtual void DBEditProcessoExit();
    virtual void DBRadioGroupEspecieClick();
    virtual void DBRadioGroupFormaConsumoClick();
    virtual void DBCheckBoxClick();
    virtual void b_IncluiSubstitutoClick();
    virtual void b_ExcluiSubstitutoClick();

    // Re-reads the substitutes of the current item.
    void LeSubstitutos();
    // Shows a refused check, focuses its field and ends the save silently.
    [[noreturn]] void Recusa(const ItemCheckFailure &failure);

private:
    korva::db::Query &item() const;
    bool editing() const;
    QString tipo() const;
    using Choices = std::initializer_list<std::pair<const char *, const char *>>;
    korva::ui::DbEdit *bound(QWidget *parent, const char *name, ItemFields::Column field);
    korva::ui::DbRadioGroup *choice(QWidget *parent, const char *name, const char *title, ItemFields::Column field,
                                    const Choices &items);
    korva::ui::DbCheckBox *check(QWidget *parent, const char *name, const char *caption, ItemFields::Column field);
    void buildLayout();
    QWidget *buildTypeChoice();
    QWidget *buildSequence();
    void addReferenceRow(QGridLayout &grid);
    void addUnitRow(QGridLayout &grid);
    void addProcessRow(QGridLayout &grid);
    QWidget *buildConsumption();
    QWidget *buildConsumptionKinds(QWidget *parent);
    void addSpecies(QBoxLayout &layout);
    QWidget *buildConsumptionForm();
    QWidget *buildSubstitutes();
    void chooseType();
    void arrangeForType();
    void emptyForType();
    void showConsumptionLabels();
    void writeSubstitutes(const std::function<void()> &change);

    TF_FichaTecnicaDetalhe &m_editor;
    QString m_arrangedType; // the type the form was last arranged for
};

} // namespace korva::sheets
