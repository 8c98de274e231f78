/*
 * Runs a modal search over a statement supplied by the caller and returns one value of the row the
 * user confirms. Open resets the previous run, shows the dialog, and copies the row out before the
 * query closes. While the dialog is up, FormShow does the first open, the search button rebinds
 * the pattern and reopens, and a title click rewrites the statement's sort. All of these share
 * Query, so its SQL must be set before Open is called.
 */
#include "C_PesquisaGlobal.h"

#include "Abort.h"
#include "BusyCursor.h"
#include "DbGrid.h"
#include "Field.h"
#include "MessageService.h"
#include "SearchCondition.h"
#include "ToggledSort.h"
#include "UiServices.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

namespace korva {

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : SearchDialog({QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"), QString(), QStringLiteral("&Pesquisar")},
                   parent)
    , B_Pesquisa(searchButton())
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setCentredOnScreen(true);
    buildModePanel();
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

void TF_PesquisaGlobal::buildModePanel()
{
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioConteudo = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioIniciado = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    RadioConteudo->setChecked(true);
    // Inserting from index 0 upwards puts the label and the three radio buttons ahead of whatever
    // the panel already holds.
    int at = 0;
    for (QWidget *control : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(RadioConteudo),
                             static_cast<QWidget *>(RadioIniciado), static_cast<QWidget *>(RadioFinalizado)})
        panelLayout()->insertWidget(at++, control);
}

QVariant TF_PesquisaGlobal::Open()
{
    // Cleared first, so after a cancelled run GetResults returns null and not the row of an
    // earlier search.
    Results.clear();
    Query.close();
    DBGrid1->setColumns({});
    attachDatabase();
    // Closes the query on every way out, including an exception. The result and the row's values
    // are copied before this runs.
    const auto closeQuery = qScopeGuard([this] { Query.close(); });
    if (!runModal())
        return QVariant();
    const QVariant result = currentValue(ResultField);
    keepResults();
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // Index 1 reads element 0; an index of 0 or past the last column yields a null QVariant.
    return Results.value(index - 1);
}

void TF_PesquisaGlobal::keepResults()
{
    if (!Query.isActive() || Query.isEmpty())
        return;
    for (int i = 0; i < Query.fieldCount(); ++i)
        Results << Query.field(i).value();
}

// The caller's statement compares with the upper-cased text, wrapped by the mode.
void TF_PesquisaGlobal::bindPattern()
{
    const QString text = SearchCondition::asciiUpper(SearchCondition::trimmed(Word_Search->text()));
    // For the text abc the three modes give %ABC%, ABC% and %ABC.
    QString pattern = u'%' + text + u'%';
    if (RadioIniciado->isChecked())
        pattern = text + u'%';
    else if (RadioFinalizado->isChecked())
        pattern = u'%' + text;
    SearchCondition::bind(Query, pattern);
}

void TF_PesquisaGlobal::FormShow()
{
    Word_Search->clear();
    setSearchPanelShown(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        // Bound after the box is cleared, so the first open uses a pattern without text. With
        // WordSearch off nothing is bound here.
        bindPattern();
    }
    Query.close();
    Query.open();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    const ui::BusyCursor busy;
    bindPattern();
    Query.close();
    Query.open();
    settleSearch(false);
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    const ui::BusyCursor busy;
    // Statement and values are saved before the text is replaced: the values are set again for the
    // new sort, and both are needed to restore the old list if it fails to open.
    const QStringList previous = Query.sql();
    const db::Params values = Query.params();
    const QString fieldName = DBGrid1->column(column).fieldName;
    Query.close();
    Query.sql() = lookup::ToggledSort::statement(Query.sqlText(), fieldName).split(u'\n');
    Query.setParams(values);
    try {
        Query.open();
    } catch (const std::exception &) {
        ui::UiServices::current().messages().show(ui::MessageKind::Error, QStringLiteral("Erro no filtro!"),
                                                   ui::MessageButtons::Ok);
        Query.sql() = previous;
        Query.setParams(values);
        Query.open();
        // Thrown although the old list is open again, so the caller doesn't take the sort as done.
        throw ui::Abort();
    }
}

} // namespace korva
