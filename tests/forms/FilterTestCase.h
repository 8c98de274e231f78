#pragma once

#include "FilterFixture.h"
#include "ScriptedModalService.h"
#include "ScriptedUiServices.h"

#include <QObject>
#include <QString>
#include <memory>

namespace korva::forms {
class TF_FiltroGlobal2;
}

namespace korva::test {

// The base of the filter window's test classes: each test function starts on a fresh
// FilterFixture under scripted window services, with a new filter window; cleanup
// destroys the window first and the services last. Dates and numbers are pt_BR's.
class FilterTestCase : public QObject {
    Q_OBJECT

public:
    FilterTestCase();
    ~FilterTestCase() override;

protected:
    // The section markers and the title click's order line of MainTable's statement.
    static const QString WhereMarker;
    static const QString OrderMarker;
    static const QString OrderLine;
    // The filter's refusals of a date and of a number it cannot read.
    static const QString InvalidDate;
    static const QString BadCriterion;

    // Rows a test class adds to the fixture's own before the window is made.
    virtual void addRows(FilterFixture &data);
    // Runs Filtro over MainTable with the user's part scripted; returns OK.
    bool runFilter(korva::ui::ScriptedModalService::Action action);

    std::unique_ptr<korva::ui::ScriptedUiServices> m_ui;
    std::unique_ptr<FilterFixture> m_data;
    std::unique_ptr<korva::forms::TF_FiltroGlobal2> m_window;

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

} // namespace korva::test
