#pragma once

#include "C_Global_Form5.h"
#include "DataSource.h"
#include "Params.h"
#include "Query.h"
#include "UpdateSql.h"

#include <QString>
#include <QStringList>
#include <vector>

class QFrame;
class QLabel;
class QToolButton;

namespace korva {
struct FilterCriterion;
struct FilterStatement;
} // namespace korva

namespace korva::ui {
class DbComboBox;
class DbCtrlGrid;
class DbEdit;
class DbNavigator;
} // namespace korva::ui

namespace korva::forms {

// The filter window: criteria rows of connector, field, operator and values over the
// rows of a browse window's main query. Filtro shows it modally; on OK the WHERE
// section of the query's statement is rebuilt from the criteria (every typed value a
// bound parameter), tried, and the query opened again filtered. The browse window
// creates one per filter action, fills Q_Criterio before Filtro and copies it back
// when OK is true afterwards.
class TF_FiltroGlobal2 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr); // needs DataModule_Library
    ~TF_FiltroGlobal2() override;

    // Runs the window over MTable (not owned; open, so that its fields are known).
    void Filtro(korva::db::Query &MTable);

    // The criteria table, its data source and its comment-only update object.
    korva::db::UpdateSql Upd_Criterio;
    korva::db::Query Q_Criterio;
    korva::db::DataSource DS_Criterio;
    korva::db::Query QryTeste; // tries a new statement

    std::vector<korva::db::Param> ParametersValues; // MTable's own parameters, by position
    QString CampoDefault;                           // MTable's first field
    bool OK = false;                                // a confirmed filter was applied

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QFrame *Panel1 = nullptr; // the header
    QLabel *Label1 = nullptr; // "Critério de Seleção"
    QLabel *Label2 = nullptr; // "Campo"
    QLabel *Label3 = nullptr; // "Operador"
    QLabel *Label4 = nullptr; // "Valor"
    korva::ui::DbNavigator *DBNavigator1 = nullptr;
    korva::ui::DbCtrlGrid *DBCtrlGrid1 = nullptr;
    // The controls of the current row's panel.
    korva::ui::DbComboBox *DBComboBox3 = nullptr; // CONECTOR
    korva::ui::DbComboBox *DBComboBox1 = nullptr; // CAMPO
    korva::ui::DbComboBox *DBComboBox2 = nullptr; // OPERADOR
    korva::ui::DbEdit *DBEdit1 = nullptr;         // VALOR1
    korva::ui::DbEdit *DBEdit2 = nullptr;         // VALOR2

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void Q_CriterioAfterInsert(korva::db::Query &DataSet);
    virtual void DBComboBox2Change();
    virtual void DBEdit1Click();
    virtual void DBEdit2Click();

    // The operator words, in the order the list shows them.
    static const QStringList &operadores();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildHeader();
    void buildGrid();
    static void buildCriterionPanel(QWidget &panel);
    void fillFieldList(const korva::db::Query &MTable);
    void saveParameters(korva::db::Query &MTable);
    void keepEditedCriterion();
    std::vector<korva::FilterCriterion> criteria() const;
    void applyFilter(korva::db::Query &MTable, const QStringList &workingCopy);
    bool tryStatement(const korva::FilterStatement &filter, bool anyCriterion);
    void bindValues(korva::db::Query &query, const korva::db::Params &criterionValues) const;
    QString operadorAtual() const;
    void clearValue(const QString &fieldName);
};

} // namespace korva::forms
