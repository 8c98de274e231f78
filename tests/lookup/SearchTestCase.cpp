#include "SearchTestCase.h"

#include <QLocale>
#include <QTest>

namespace korva::test {

void SearchTestCase::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void SearchTestCase::cleanup()
{
    const QString failures = m_fixture ? m_fixture->modalFailures() : QString();
    m_dialog.reset();
    m_fixture.reset();
    QCOMPARE(failures, QString());
}

} // namespace korva::test
