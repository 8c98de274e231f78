/*
 * Holds the texts the filter tests compare with and makes new services, data and window for each
 * test function. runFilter queues the user's part before it calls Filtro, because the window is
 * shown and answered within that call.
 */
#include "FilterTestCase.h"

#include "C_FiltroGlobal2.h"

#include <QLocale>

namespace korva::test {

const QString FilterTestCase::WhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString FilterTestCase::OrderMarker = QStringLiteral("/* Clausula ORDER BY */");
const QString FilterTestCase::OrderLine = QStringLiteral("ORDER BY \"CHAVE\" DESC");
const QString FilterTestCase::InvalidDate = QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA");
const QString FilterTestCase::BadCriterion = QStringLiteral("Erro no Critério de Seleção!");

// Defined here, where the filter window's class is complete: the header only declares it, and the
// unique_ptr member needs the whole type to destroy it.
FilterTestCase::FilterTestCase() = default;

FilterTestCase::~FilterTestCase() = default;

void FilterTestCase::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void FilterTestCase::init()
{
    m_ui = std::make_unique<korva::ui::ScriptedUiServices>();
    m_data = std::make_unique<FilterFixture>();
    addRows(*m_data);
    m_window = std::make_unique<korva::forms::TF_FiltroGlobal2>();
}

void FilterTestCase::cleanup()
{
    m_window.reset();
    m_data.reset();
    m_ui.reset();
}

void FilterTestCase::addRows(FilterFixture &)
{
}

bool FilterTestCase::runFilter(korva::ui::ScriptedModalService::Action action)
{
    m_ui->modal().respond(QDialog::Rejected, std::move(action));
    m_window->Filtro(m_data->MainTable);
    return m_window->OK;
}

} // namespace korva::test
