#pragma once

#include "ScriptedModalService.h"
#include "SearchFixture.h"

#include <QDialog>
#include <QObject>
#include <functional>
#include <memory>

namespace korva::test {

// The base of the search dialogs' test classes: each test function starts one dialog
// on a fresh search fixture; cleanup checks that every scripted showing went as
// planned and destroys the dialog before the database. Numbers are pt_BR's.
class SearchTestCase : public QObject {
    Q_OBJECT

protected:
    template <typename Dialog>
    Dialog &start()
    {
        m_fixture = std::make_unique<SearchFixture>();
        auto dialog = std::make_unique<Dialog>();
        Dialog &made = *dialog;
        m_dialog = std::move(dialog);
        return made;
    }

    SearchFixture &fixture() { return *m_fixture; }

    // The next modal showing runs its real loop; the action gets the window made
    // active, so that its keys reach it, and must close it.
    template <typename Dialog>
    void runModalOf(std::function<void(Dialog &)> action)
    {
        m_fixture->ui().modal().runModal([action](QDialog &shown) {
            userinput::activate(shown);
            action(static_cast<Dialog &>(shown));
        });
    }

private slots:
    void initTestCase();
    void cleanup();

private:
    std::unique_ptr<SearchFixture> m_fixture;
    std::unique_ptr<QDialog> m_dialog;
};

} // namespace korva::test
